#include "launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include "dialogs/messagebox.h"

namespace tovik {

CLauncher::CLauncher(QString programFolder, UrlOpener opener, QString helpChannel)
    : m_programFolder(std::move(programFolder)),
      m_opener(std::move(opener)),
      m_helpChannel(std::move(helpChannel))
{
    if (m_helpChannel.isEmpty())
        m_helpChannel = DefaultHelpChannel();
    if (m_programFolder.isEmpty())
        m_programFolder = QCoreApplication::applicationDirPath();
    if (!m_opener)
        m_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString CLauncher::HelpProgram() const
{
    return m_programFolder + QLatin1Char('/') + QString::fromLatin1(kHelpProgram);
}

QString CLauncher::DefaultHelpChannel()
{
    // The user's own runtime folder: nobody else can put a socket there.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/tovik-help.socket");
}

bool CLauncher::ShowInOpenHelp(const QString& page) const
{
    QLocalSocket socket;
    socket.connectToServer(m_helpChannel);
    if (!socket.waitForConnected(kHelpAnswerMs))
        return false;
    socket.write(QStringLiteral("SHOW %1\n").arg(page).toUtf8());
    if (!socket.waitForBytesWritten(kHelpAnswerMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kHelpAnswerMs))
            return false;
    return QString::fromUtf8(socket.readLine(512)).startsWith(QStringLiteral("SHOWN "));
}

bool CLauncher::StartHelp(QWidget* parent, const QString& page)
{
    if (ShowInOpenHelp(page))
        return true;
    const QString program = HelpProgram();
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        CMessageBox::Tell(parent, QCoreApplication::translate("tovik::CLauncher", kNoHelp).arg(program),
                          QMessageBox::Information);
        return false;
    }
    // Its own process: it outlives the editor's questions and closes on its own.
    const QStringList args = {QStringLiteral("--channel"), m_helpChannel, QStringLiteral("--page"), page};
    if (!QProcess::startDetached(program, args, m_programFolder)) {
        CMessageBox::Tell(parent, QCoreApplication::translate("tovik::CLauncher", kHelpFailed).arg(program));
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
        CMessageBox::Tell(parent, QCoreApplication::translate("tovik::CLauncher", kNoBrowser).arg(address),
                          QMessageBox::Information);
        return false;
    }
    return true;
}

} // namespace tovik
