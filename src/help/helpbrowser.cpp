#include "helpbrowser.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

namespace tovik {

CHelpBrowser::CHelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links to the web go to the desktop's browser; page links stay here.
    setOpenExternalLinks(true);
}

QString CHelpBrowser::MissingPage(const QString& file)
{
    return QStringLiteral("<html><head><title>Page not found</title></head><body>"
                          "<h1>This help page is missing</h1>"
                          "<p>Tovik Help could not find the file:</p>"
                          "<p><b>%1</b></p>"
                          "<p>Please tell your teacher: the help pages may need to be installed again.</p>"
                          "<p><a href=\"index.htm\">Back to the start page</a></p>"
                          "</body></html>")
        .arg(file.toHtmlEscaped());
}

QVariant CHelpBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
        const QString file = name.toLocalFile();
        if (!QFileInfo(file).isFile())
            return MissingPage(file);
    }
    return QTextBrowser::loadResource(type, name);
}

} // namespace tovik
