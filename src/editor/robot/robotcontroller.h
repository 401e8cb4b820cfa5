#pragma once
// CRobotController: the robot commands of the editor over the view's robot link. It owns
// the settings file (Tovik.ini: the port number, the device each number stands for, the
// version written at every start) and opens the configured port at start-up and when the
// link picture is clicked. DOWN (with the progress window and its Cancel), RUN, STOP,
// BLANK, the RS232 menu (port settings, the automatic search, open, close; the port stored
// in the settings file) and the robot's version for the About box are here. The download
// and the search run on the link's workers; their reports reach the progress window and
// this controller on the GUI thread, so the window stays live. It talks with the user
// through IUserDialogs, keeps the link watcher's flags in step and answers with what the
// window has to do (CViewUpdate).

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bytecodecompiler.h"
#include "editor/document/userdialogs.h"
#include "editor/document/viewupdate.h"

namespace tovik {

class CChip;
class CIniFile;
class CLinkProgress;
class CLinkWatcher;
class CProgram;
class CProgressDlg;
class CRobotLink;
class CSettings;
class IUserDialogs;
struct CLinkEvents;
struct CLinkResult;

class CRobotController {
public:
    // `progress` is the progress window the view shows downloads and searches in.
    CRobotController(CRobotLink& link, CLinkWatcher& watcher, IUserDialogs& user, CProgram& program,
                     CProgressDlg& progress);
    ~CRobotController();

    // Sets the progress and end fields of the link's events; the owner adds the rest.
    void InstallEvents(CLinkEvents& events);

    // The start of a run: reads the settings file (and writes the version into it), gives
    // the link the configured port and the devices named for port numbers, opens the port
    // and starts the link timer. The per-user folder must have been fixed before.
    CViewUpdate Start();

    // Opens the configured port (the link's messages shown); true when it is open.
    bool OpenPort();
    // A click on the link picture: a closed port is tried again, and so is one that is
    // open but silent or whose line went away (closed first).
    CViewUpdate OnLinkPicture();

    // Called when a port search has ended and been told: whether it found a robot, and
    // the port that was open before it (-1 when none was).
    void SetSearchDone(std::function<void(bool found, int portBefore)> done)
    {
        m_searchDone = std::move(done);
    }

    // What the port dialog asks while it is open: the ports with what is behind them, and
    // the Why? button (shown only with it). Without ports, the dialog lists the devices.
    void SetPortDialog(CPortDialogHooks hooks) { m_portDialog = std::move(hooks); }

    // Called with the chip a refused download is about, before its message is told.
    void SetProblemShown(std::function<void(const CChip& chip)> show) { m_problemShown = std::move(show); }

    // A download or a port search runs: the menus, WWW and EXIT wait.
    bool Busy() const;
    // DOWN: checks, version, compilation, then the download on the link's worker; its end
    // is told when the link reports it. A program the checks refuse is told with a line in
    // plain words under the refusal, and its chip shown.
    CViewUpdate OnDown();
    CViewUpdate OnRun();
    CViewUpdate OnStop();
    // BLANK: the program compiled into an image without checks; nothing is sent.
    void OnBlank();
    const std::vector<std::string>& BlankImage() const { return m_compiler.m_image; }
    // The RS232 menu's result codes (see CPopupMenu).
    CViewUpdate OnRs232Menu(int result);
    // The robot's version as the About box shows it ("015"), or "Unknown" when it does not
    // answer. A closed port is opened first.
    QString RobotVersion();
    // Help > About: the About box with both versions and the maker's address.
    void ShowAbout();
    // The maker's web site from the settings file.
    QString WebAddress() const;
    // The address of the maker's site in settings (WWW / URL; the default when none is set).
    static constexpr const char* kDefaultWebAddress = "https://www.muravelo.com/";
    static QString WebAddress(const CIniFile& settings);

    // The window closes: the link timer stops, a download or a search still running is
    // ended at once, without a message, and the port is closed: no thread of the link is left.
    void Closing();

    // The port number in force (from the settings file, then as chosen or found).
    int ComPort() const;
    // The settings file (null before Start).
    CSettings* Settings() const { return m_settings.get(); }
    // The devices that ports 1..10 stand for on this machine.
    QStringList PortDevices() const;
    // Port n named by `device` from now on, in the link and the settings file ("" forgets
    // the name: the port is the n-th device again).
    void NamePort(int port, const std::string& device);

private:
    void OnDownloadFinished(bool success);
    void OnSearchFinished(bool found);
    void OnCancel(int mode);
    void PortSettings();
    // A settings file that cannot be used, told once at the start.
    void TellSettingsProblem();
    // Tells a result's messages (as information when `goodNews` and the result is a
    // success, else as warnings) and brings the link watcher up to date.
    bool Report(const CLinkResult& result, bool goodNews = false);
    void StoreComPort();
    CViewUpdate LinkStatus() const;

    CRobotLink& m_link;
    CLinkWatcher& m_watcher;
    IUserDialogs& m_user;
    CProgram& m_program;
    CProgressDlg& m_progress;
    CBytecodeCompiler m_compiler;
    std::unique_ptr<CLinkProgress> m_reports;
    std::unique_ptr<CSettings> m_settings;
    bool m_closing = false;
    int m_portBeforeSearch = -1;
    std::function<void(bool, int)> m_searchDone;
    std::function<void(const CChip&)> m_problemShown;
    CPortDialogHooks m_portDialog;
};

} // namespace tovik
