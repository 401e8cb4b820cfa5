#pragma once
// CEditor: the editor, wired: the one place that knows everybody. It builds the document
// (CVKEDoc), the main window with its view, the robot link, the virtual robot and the
// controllers, connects them, and carries out the commands the view reports: the project
// commands (CProjectController), undo and redo (CUndoController), the recovery of unsaved
// work (CRecoveryController), the robot commands and the settings (CRobotController), the
// link status (CLinkWatcher), the connection doctor on demand (CLinkDoctor), the firmware updater (CFirmwareController), the virtual
// robot and its panel (CVirtualRobotController), and what starts outside the editor
// (CLauncher). The document announces every change; the view, the autosave, the undo
// buttons and the lit chip follow it here.
//
// It owns all of them. The controllers talk with the user through IUserDialogs (the
// window's dialogs) and answer with a CViewUpdate, which Apply carries out.

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "editor/document/viewupdate.h"

class QImage;
class QWidget;

namespace tovik {

class CChip;
class CFirmwareController;
class CLauncher;
class CLinkDoctor;
class CPortList;
class CLinkWatcher;
class CMainFrame;
class CPopupMenu;
class CProblemMark;
class CProgressDlg;
class CProjectController;
class CRecoveryController;
class CRobotController;
class CRobotLink;
class CUndoController;
class CVirtualRobotController;
class CVKEDoc;
class CVKEView;
class IUserDialogs;
enum class CViewCommand;
struct CDocChange;

class CEditor : public QObject {
    Q_OBJECT
public:
    CEditor();
    ~CEditor() override;

    // The start-up sequence: per-user folder, settings, START chip, serial port, link
    // status and timer, project folder, the virtual robot, the view's cursors and zoom.
    // Runs once.
    void Start();
    bool Started() const { return m_started; }

    CMainFrame& Frame() { return *m_frame; }
    CVKEView& View() { return *m_view; }
    CVKEDoc& Document() { return *m_doc; }
    CProjectController& Project() { return *m_project; }
    CUndoController& Undo() { return *m_undo; }
    CRecoveryController& Recovery() { return *m_recovery; }
    CRobotController& Robot() { return *m_robot; }
    CLinkWatcher& Links() { return *m_watcher; }
    CLinkDoctor& Doctor() { return *m_doctor; }
    CPortList& Ports() { return *m_ports; }
    // The robot link: serial port, protocol, download and search.
    CRobotLink& Link() { return *m_link; }
    // The progress window of downloads and port searches.
    CProgressDlg& Progress() { return *m_progress; }
    CFirmwareController& Firmware() { return *m_firmware; }
    // The virtual robot (port 0 of the link), its panel and the chip it lights.
    CVirtualRobotController& VirtualRobot() { return *m_virtual; }
    const CProblemMark& ProblemMark() const { return *m_problem; }
    // What the help and WWW commands start outside the editor.
    CLauncher& Launcher() { return *m_launcher; }
    IUserDialogs& User() { return *m_user; }

    // A project file named on the command line (see CProjectController::OpenProjectFile);
    // true when its program is the one now.
    bool OpenProjectFile(const QString& path);
    // A second start handed over `path` (or only asked to be seen, when it is empty): the
    // window comes to the front, then the file is opened after the save question. While a
    // download or a search runs, or a dialog or question is open, it waits until they are
    // over.
    void OpenHanded(const QString& path);
    // The run of the editor a pupil works in begins (not a picture rendering): the unsaved
    // work earlier runs left behind is offered, then the autosave runs. True when work was
    // recovered.
    bool StartRecovery();
    // The desktop asks the editor to end: the unsaved work into its recovery copy at once.
    void DesktopShutdown();
    // The chip a refused download is about: the canvas scrolls to it and outlines it until
    // the program changes.
    void PointAtProblem(const CChip& chip);
    // Carries out what a controller answered.
    void Apply(const CViewUpdate& update);
    // A command of the view (a button, a menu word, the link picture, a key).
    void Command(CViewCommand command);

    // The design surface's size: a window of it shows every design pixel as one pixel.
    static QSize DesignSize();

    // For the pictures of the documentation: the window's frame at the design size, the
    // zoom switched, the layout made for the window's size, a design point in the view's
    // window pixels.
    QImage RenderDesignFrame();
    void ChangeZoom(int zoom);
    void RecomputeLayout();
    QWidget& ViewWidget();
    QPoint ToWindow(QPoint design) const;

signals:
    // The EXIT command said Yes: the window closes.
    void closeRequested();

private:
    // A download or a port search runs.
    bool Busy() const;
    // Undo, the autosave and the link all need the pupil free to edit: nothing carried,
    // 100 %, no download.
    bool CanEdit() const;
    void DocumentChanged(const CDocChange& change);
    void UpdateLinkStatus();
    void UpdateUndoButtons();
    // Runs a popup under its word, `prepare` setting its entries up (ticks); its result
    // code (0 when it closed without one).
    int RunPopup(int kind, int word, const std::function<void(CPopupMenu&)>& prepare = {});
    void ModeMenu();
    void HelpMenu();
    void OpenHandedFile(const QString& path);
    // The window closes: waits for a running download, then asks the save question unless
    // EXIT already did; the recovery copy goes when the work is settled.
    void Shutdown();

    // The popups grow at the pace of the "NT" family of systems, which this one always is.
    static constexpr const char* kSystemFamily = "NT";
    // How often a handed-over file looks again whether the editor is free for it.
    static constexpr int kHandedRetryMs = 300;

    std::unique_ptr<CVKEDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CVKEView* m_view = nullptr;
    std::unique_ptr<IUserDialogs> m_user;
    std::unique_ptr<CProjectController> m_project;
    // The watcher takes the link's reports from its threads: it outlives the link, which
    // joins those threads when it goes.
    std::unique_ptr<CLinkWatcher> m_watcher;
    std::unique_ptr<CRobotLink> m_link;
    std::unique_ptr<CProgressDlg> m_progress;
    std::unique_ptr<CRobotController> m_robot;
    std::unique_ptr<CLinkDoctor> m_doctor;
    std::unique_ptr<CPortList> m_ports;
    std::unique_ptr<CLauncher> m_launcher;
    std::unique_ptr<CFirmwareController> m_firmware;
    std::unique_ptr<CUndoController> m_undo;
    std::unique_ptr<CRecoveryController> m_recovery;
    std::unique_ptr<CVirtualRobotController> m_virtual;
    // The chip a refused download is about, outlined on the canvas.
    std::unique_ptr<CProblemMark> m_problem;
    bool m_started = false;
};

} // namespace tovik
