#pragma once
// CLauncher: what the editor starts outside itself: the help program (tovik-help, found in
// the editor's own folder; every request starts a new one) and the maker's web site (its
// address is a setting, see CRobotController::WebAddress; the desktop's URL handler opens it).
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

    // `programFolder`: where tovik-help is looked for (the editor's folder when empty).
    // `opener`: how addresses are opened (the desktop's handler when empty).
    explicit CLauncher(QString programFolder = {}, UrlOpener opener = {});

    QString HelpProgram() const;
    // Starts a new help program; false (after telling the user) when it cannot.
    bool StartHelp(QWidget* parent);
    // Opens a web address (http or https only); false (after telling the user) when it is
    // not one or nothing could open it.
    bool OpenWebSite(QWidget* parent, const QString& address);

private:
    QString m_programFolder;
    UrlOpener m_opener;
};

} // namespace tovik
