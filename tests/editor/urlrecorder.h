#pragma once
// Stands in for the desktop's URL handler while it lives: every address the editor asks the
// desktop to open is recorded instead of starting a browser.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tovik {

class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit CUrlRecorder(QString scheme = QStringLiteral("https")) : m_scheme(std::move(scheme))
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "Open");
    }
    ~CUrlRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    CUrlRecorder(const CUrlRecorder&) = delete;
    CUrlRecorder& operator=(const CUrlRecorder&) = delete;

    QList<QUrl> m_opened;

public slots:
    void Open(const QUrl& url) { m_opened.append(url); }

private:
    QString m_scheme;
};

} // namespace tovik
