#pragma once
// CRobotCommands: the robot commands of the window over the robot link the view owns: DOWN
// (with the progress window and Cancel), RUN, STOP, BLANK, the RS232 menu (port settings
// dialog, automatic port search, open, close, the port written to Tovik.ini) and the
// robot's version for the About box. It owns the progress window and carries the link's
// reports from its worker threads to it; the download and the search run on the link's
// workers, so the window stays live. It paints nothing: the owner is told when the link's
// state may have changed (IRobotHost::LinkChanged) and shows it.

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "core/bytecodecompiler.h"

class QWidget;

namespace tovik {

class CLinkProgress;
class CProgram;
class CProgressDlg;
class CRobotLink;
class CSettings;
struct CLinkEvents;
struct CLinkResult;

// What the commands need of their owner.
class IRobotHost {
public:
    virtual ~IRobotHost() = default;
    // Parent of the dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;
    // The settings file (Tovik.ini), or null when there is none.
    virtual CSettings* Settings() = 0;
    // The link's state may have changed: the link status display follows it.
    virtual void LinkChanged() = 0;
};

class CRobotCommands : public QObject {
    Q_OBJECT
public:
    CRobotCommands(IRobotHost& host, CRobotLink& link, CProgram& program, QObject* parent = nullptr);
    ~CRobotCommands() override;

    // Sets the progress and end fields of the link's events; the owner adds the rest.
    void InstallEvents(CLinkEvents& events);

    // A download or a port search runs: the menus, WWW, EXIT and canvas clicks wait.
    bool Busy() const;

    // DOWN: checks, version, compilation and the download on the link's worker.
    void OnDown();
    void OnRun();
    void OnStop();
    // BLANK: the program compiled into an image without checks; nothing is sent.
    void OnBlank();
    const std::vector<std::string>& BlankImage() const { return m_compiler.m_image; }
    // The RS232 menu's result codes (see CPopupMenu).
    void OnRs232Menu(int result);
    // The robot's version for the About box: "Unknown" when it does not answer. Opens the
    // configured port first when it is closed.
    QString RobotVersion();
    // Help > Version: the About box with the editor's and the robot's versions.
    void ShowAbout(const QString& webAddress);

    // The window closes: a download or a search still running is ended at once, quietly.
    void Shutdown();

    CProgressDlg& Progress() const { return *m_progress; }
    // The devices that ports 1..10 stand for on this machine (for the port dialog).
    QStringList PortDevices() const;

private:
    void OnDownloadFinished(bool success);
    void OnSearchFinished(bool found);
    void OnCancel(int mode);
    void PortSettings();
    // Shows a result's messages; true when it succeeded.
    bool Report(const CLinkResult& result);
    void StoreComPort();

    IRobotHost& m_host;
    CRobotLink& m_link;
    CProgram& m_program;
    CBytecodeCompiler m_compiler;
    std::unique_ptr<CProgressDlg> m_progress;
    std::unique_ptr<CLinkProgress> m_reports;
    bool m_shuttingDown = false;
};

} // namespace tovik
