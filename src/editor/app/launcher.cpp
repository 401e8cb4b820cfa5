#include "launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include "dialogs/messagebox.h"

namespace tovik {

CLauncher::CLauncher(QString programFolder, UrlOpener opener)
    : m_programFolder(std::move(programFolder)), m_opener(std::move(opener))
{
    if (m_programFolder.isEmpty())
        m_programFolder = QCoreApplication::applicationDirPath();
    if (!m_opener)
        m_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString CLauncher::HelpProgram() const
{
    return m_programFolder + QLatin1Char('/') + QString::fromLatin1(kHelpProgram);
}

bool CLauncher::StartHelp(QWidget* parent)
{
    const QString program = HelpProgram();
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        CMessageBox::Tell(parent, QString::fromLatin1(kNoHelp).arg(program), QMessageBox::Information);
        return false;
    }
    // Its own process: it outlives the editor's questions and closes on its own.
    if (!QProcess::startDetached(program, {}, m_programFolder)) {
        CMessageBox::Tell(parent, QString::fromLatin1(kHelpFailed).arg(program));
        return false;
    }
    return true;
}

bool CLauncher::OpenWebSite(QWidget* parent, const QString& address)
{
    // Only web pages: an address from a settings file must never start a program or open
    // a local file.
    const QUrl url = QUrl::fromUserInput(address);
    const bool web =
        url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!web || !m_opener(url)) {
        CMessageBox::Tell(parent, QString::fromLatin1(kNoBrowser).arg(address), QMessageBox::Information);
        return false;
    }
    return true;
}

} // namespace tovik
