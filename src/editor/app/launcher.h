#pragma once
// CLauncher: what the editor starts outside itself: the help program (tovik-help, found in
// the editor's own folder) and the maker's web site (its address is a setting, see
// CRobotController::WebAddress; the desktop's URL handler opens it).
// There is one help window: a viewer the launcher started listens on a local socket (its
// help channel, in the user's runtime folder); a request for help asks that viewer first
// ("SHOW <page>", answered "SHOWN <page>" once it is in front) and starts a new viewer only
// when none answers, so a viewer closed meanwhile is simply started again.
// A help program that is not there, or a desktop that cannot open an address, is told to
// the user in a message box; nothing fails silently.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace tovik {

class CLauncher {
public:
    static constexpr const char* kHelpProgram = "tovik-help";
    static constexpr const char* kNoHelp =
        "The help program is not installed:\r\n\r\n%1\r\n\r\nAsk your teacher to install the Tovik help.";
    static constexpr const char* kHelpFailed = "The help program could not be started:\r\n\r\n%1";
    static constexpr const char* kNoBrowser = "No web browser is set up to open\r\n\r\n%1";

    // Opens an address; false when nothing could open it.
    using UrlOpener = std::function<bool(const QUrl&)>;

    static constexpr const char* kStartPage = "index.htm";
    // How long the open viewer may take to answer (it answers at once when it is there).
    static constexpr int kHelpAnswerMs = 5000;

    // `programFolder`: where tovik-help is looked for (the editor's folder when empty).
    // `opener`: how addresses are opened (the desktop's handler when empty).
    // `helpChannel`: the socket of the help window (DefaultHelpChannel when empty).
    explicit CLauncher(QString programFolder = {}, UrlOpener opener = {}, QString helpChannel = {});

    QString HelpProgram() const;
    static QString DefaultHelpChannel();
    const QString& HelpChannel() const { return m_helpChannel; }
    // Shows `page` (a file of the help folder) in the open help window, brought forward, or
    // starts the help program with it; false (after telling the user) when neither works.
    bool StartHelp(QWidget* parent, const QString& page = QString::fromLatin1(kStartPage));
    // Asks the open help window to show `page`; true when it answered that it does.
    bool ShowInOpenHelp(const QString& page) const;
    // Opens a web address (http or https only); false (after telling the user) when it is
    // not one or nothing could open it.
    bool OpenWebSite(QWidget* parent, const QString& address);

private:
    QString m_programFolder;
    UrlOpener m_opener;
    QString m_helpChannel;
};

} // namespace tovik
