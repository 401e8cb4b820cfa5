#pragma once
// CHelpBrowser: the page view of the help viewer, a text browser over the local HTML
// pages. A page that is not there shows a page of its own that names the missing file,
// so a pupil never stares at an empty pane; links from it lead back to the start page.

#include <QTextBrowser>

namespace tovik {

class CHelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHelpBrowser(QWidget* parent = nullptr);

    // The text shown in place of a page file that does not exist.
    static QString MissingPage(const QString& file);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace tovik
