#include "editor.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>

#include "core/apppaths.h"
#include "core/messages.h"
#include "core/settings.h"
#include "dialogs/popupmenu.h"
#include "dialogs/progressdlg.h"
#include "dialogs/propertydialogs.h"
#include "editor/canvas/problemmark.h"
#include "editor/canvas/vkeview.h"
#include "editor/document/projectcontroller.h"
#include "editor/document/recoverycontroller.h"
#include "editor/document/recoveryfiles.h"
#include "editor/document/undocontroller.h"
#include "editor/document/userdialogs.h"
#include "editor/document/vkedoc.h"
#include "editor/robot/firmwarecontroller.h"
#include "editor/robot/linkdoctor.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/portlist.h"
#include "editor/robot/robotcontroller.h"
#include "editor/robot/virtualrobotcontroller.h"
#include "launcher.h"
#include "link/linkevents.h"
#include "link/robotlink.h"
#include "mainframe.h"

namespace tovik {

CEditor::CEditor()
{
    m_doc = std::make_unique<CVKEDoc>();
    m_view = new CVKEView(*m_doc);
    m_frame = std::make_unique<CMainFrame>(m_view);
    m_view->FilterKeysOf(m_frame.get());
    // A click on a chip's property box opens the chip's dialog over the window.
    m_view->SetPropertyEditor(
        [this](CChip& chip) { CPropertyDialogs::Edit(chip, m_doc->Program(), m_frame.get()); });

    m_user = std::make_unique<CWindowDialogs>(m_view);
    m_project = std::make_unique<CProjectController>(*m_doc, *m_user, [this] { return Busy(); });
    m_link = std::make_unique<CRobotLink>();
    m_watcher = std::make_unique<CLinkWatcher>(*m_link);
    // Made once, hidden; the robot controller shows it while a download or a search runs.
    m_progress = std::make_unique<CProgressDlg>(m_view);
    m_robot = std::make_unique<CRobotController>(*m_link, *m_watcher, *m_user, m_doc->Program(), *m_progress);
    m_doctor = std::make_unique<CLinkDoctor>(*m_link, *m_user);
    m_ports = std::make_unique<CPortList>();
    m_robot->SetPortDialog({[this] { return m_ports->Entries(m_link->PortMap()); },
                            [this](int port) { m_doctor->Explain(port); },
                            [this](std::function<void()> refresh) {
                                return connect(m_ports.get(), &CPortList::changed, this, std::move(refresh));
                            }});
    // An adapter plugged in or out: a wanted port is opened (or a lost one closed) now, so
    // the link light follows within a moment.
    connect(m_ports.get(), &CPortList::changed, this, [this] {
        m_link->DevicesChanged();
        m_link->KeepLinkAlive();
        m_watcher->Sync();
    });
    m_firmware = std::make_unique<CFirmwareController>(*m_link);
    m_launcher = std::make_unique<CLauncher>();
    m_undo = std::make_unique<CUndoController>(*m_doc, *m_user, [this] { return CanEdit(); });
    // A change may be committed by the autosave only while no dialog is half-way through one.
    m_recovery = std::make_unique<CRecoveryController>(
        *m_doc, *m_user, [this] { return CanEdit() && !QApplication::activeModalWidget(); });

    CLinkEvents events;
    m_watcher->Install(events);
    m_robot->InstallEvents(events);
    m_link->SetEvents(std::move(events));
    m_virtual = std::make_unique<CVirtualRobotController>(*m_link, m_doc->Program());
    m_problem = std::make_unique<CProblemMark>();
    m_robot->SetSearchDone([this](bool found, int portBefore) { m_virtual->AfterSearch(found, portBefore); });

    connect(m_watcher.get(), &CLinkWatcher::changed, this, [this] { UpdateLinkStatus(); });
    connect(m_virtual.get(), &CVirtualRobotController::litChipChanged, m_view,
            [this] { m_view->RepaintCanvas(); });
    connect(m_virtual.get(), &CVirtualRobotController::linkSwitched, this, [this] { m_watcher->Sync(); });
    m_view->SetTracePainter([this](QPainter& p) {
        m_virtual->PaintTrace(p);
        m_problem->Paint(p);
    });
    m_robot->SetProblemShown([this](const CChip& chip) { PointAtProblem(chip); });
    m_view->SetDownloading([this] { return m_watcher->Downloading(); });
    connect(m_doc.get(), &CVKEDoc::changed, this,
            [this](const CDocChange& change) { DocumentChanged(change); });
    connect(m_view, &CVKEView::command, this, [this](CViewCommand c) { Command(c); });
    connect(m_view, &CVKEView::exitKey, this, [this] { Command(CViewCommand::Exit); });
    connect(m_view, &CVKEView::zoomChanged, this, [this](int zoom) {
        if (zoom == 1)
            UpdateLinkStatus();
        UpdateUndoButtons();
    });
    connect(this, &CEditor::closeRequested, m_frame.get(), [this] { m_frame->close(); });
    connect(m_frame.get(), &CMainFrame::closing, this, [this] { Shutdown(); });
    connect(m_frame.get(), &CMainFrame::moved, this, [this] {
        if (m_started)
            m_view->RecomputeLayout();
    });
}

CEditor::~CEditor()
{
    // Nothing reaches the wiring while it is taken apart. The controllers go before the
    // window whose dialogs they use; the view before the document it shows.
    for (QObject* source : std::initializer_list<QObject*>{m_doc.get(), m_frame.get(), m_view,
                                                           m_watcher.get(), m_virtual.get()})
        source->disconnect(this);
    m_virtual.reset();
    m_recovery.reset();
    m_undo.reset();
    m_firmware.reset();
    m_robot.reset();
    m_doctor.reset();
    m_ports.reset();
    m_progress.reset();
    m_link.reset();
    m_watcher.reset();
    m_project.reset();
    m_user.reset();
    m_frame.reset();
}

bool CEditor::Busy() const { return m_watcher->Downloading() || m_robot->Busy(); }

bool CEditor::CanEdit() const
{
    return m_view->CarryState() == CCarry::Idle && m_view->Zoom() == 1 && !Busy();
}

void CEditor::Start()
{
    if (m_started)
        return;
    m_project->Start(QDir::currentPath().toStdString());
    // The START chip stands at its start position with its pictures (made by the program).
    m_doc->Program().RelayoutAll();
    Apply(m_robot->Start());
    m_ports->Watch(m_link->PortMap());
    // The virtual robot is port 0 of the link; it takes over when no robot is found.
    m_virtual->SetPanelParent(m_frame.get(), [this] {
        const QRect bar =
            m_view->Layout().ControlRect(QRect(0, 0, CViewLayout::kWidth, CViewLayout::kTopBarHeight));
        return m_view->mapToGlobal(bar.bottomLeft()).y();
    });
    m_virtual->Startup(m_robot->Settings()->PortChosen(), m_robot->Settings());
    m_doc->Begin();
    m_started = true;
    m_view->Start();
    UpdateLinkStatus();
}

void CEditor::DocumentChanged(const CDocChange& change)
{
    // A chip a refused download pointed at is outlined until the program changes.
    if (change.what != CDocChange::Saved)
        m_problem->Clear();
    // What an earlier save question settled is open again.
    if (change.what == CDocChange::Edited && change.stepped)
        m_project->WorkChanged();
    if (change.what != CDocChange::Saved)
        m_virtual->ProgramChanged();
    // The copy for recovery goes as soon as nothing is left unsaved.
    m_recovery->Follow();
    UpdateUndoButtons();
    m_frame->ShowProject(m_project->ProjectName(), m_doc->Modified());
}

void CEditor::UpdateUndoButtons() { m_view->ShowUndoState(m_undo->CanUndo(), m_undo->CanRedo()); }

void CEditor::UpdateLinkStatus()
{
    // The panel shows itself when the virtual robot has just been chosen.
    m_virtual->FollowLink();
    m_view->ShowLinkStatus(m_watcher->Up(), m_virtual->InUse());
}

void CEditor::PointAtProblem(const CChip& chip)
{
    m_problem->Point(&chip);
    m_view->RevealChip(chip);
    m_view->RepaintCanvas();
}

void CEditor::Apply(const CViewUpdate& update)
{
    if (update.linkStatus)
        UpdateLinkStatus();
    if (update.close)
        emit closeRequested();
}

int CEditor::RunPopup(int kind, int word, const std::function<void(CPopupMenu&)>& prepare)
{
    CPopupMenu popup(CPopupMenu::Kind(kind), m_view->WordScreenRect(CViewLayout::Word(word)),
                     QString::fromLatin1(kSystemFamily), m_view);
    if (prepare)
        prepare(popup);
    return popup.Run();
}

void CEditor::Command(CViewCommand command)
{
    // While a download or a port search runs, the popups, WWW, EXIT, Open and Save wait.
    switch (command) {
    case CViewCommand::Down: Apply(m_robot->OnDown()); return;
    case CViewCommand::Run:
        Apply(m_robot->OnRun());
        m_virtual->RunSent();
        return;
    case CViewCommand::Stop: Apply(m_robot->OnStop()); return;
    case CViewCommand::Blank: m_robot->OnBlank(); return;
    case CViewCommand::LinkPicture:
        // The port is tried again first; a robot still not heard has the doctor say why.
        Apply(m_robot->OnLinkPicture());
        if (!m_watcher->Up() && !Busy()) {
            m_doctor->OnLinkLight(m_virtual->InUse());
            m_watcher->Sync(); // the doctor may have heard the robot
        }
        return;
    case CViewCommand::HelpKey: m_launcher->StartHelp(m_view); return;
    case CViewCommand::PanelKey: m_virtual->TogglePanel(); return;
    case CViewCommand::Undo: m_undo->Undo(); return;
    case CViewCommand::Redo: m_undo->Redo(); return;
    case CViewCommand::Exit: Apply(m_project->ExitCommand()); return;
    default: break;
    }
    if (Busy())
        return;
    switch (command) {
    case CViewCommand::Www: m_launcher->OpenWebSite(m_view, m_robot->WebAddress()); break;
    case CViewCommand::FileMenu:
        Apply(m_project->OnFileMenu(RunPopup(int(CPopupMenu::Kind::File), CViewLayout::File)));
        break;
    case CViewCommand::Rs232Menu:
        Apply(m_robot->OnRs232Menu(RunPopup(int(CPopupMenu::Kind::Rs232), CViewLayout::Rs232)));
        m_ports->Watch(m_link->PortMap()); // the settings may name a device elsewhere now
        break;
    case CViewCommand::ModeMenu: ModeMenu(); break;
    case CViewCommand::HelpMenu: HelpMenu(); break;
    case CViewCommand::Open: Apply(m_project->OpenProject()); break;
    case CViewCommand::Save: m_project->SaveProjectCommand(); break;
    default: break;
    }
}

void CEditor::ModeMenu()
{
    const int result = RunPopup(int(CPopupMenu::Kind::Mode), CViewLayout::Mode, [this](CPopupMenu& menu) {
        menu.SetTicked(CPopupMenu::ModePanel, m_virtual->PanelShown());
    });
    if (result == CPopupMenu::ModePanel)
        m_virtual->TogglePanel();
    if (result != CPopupMenu::ModeRobot)
        return;
    // The virtual robot's firmware is the editor's own: nothing to update.
    const QString message =
        m_virtual->InUse() ? QString::fromUtf8(Msg::VirtualRobotFirmware) : m_firmware->RunUpdater(m_view);
    if (!message.isEmpty())
        m_user->Tell(message, QMessageBox::Warning);
    m_watcher->Sync();
}

void CEditor::HelpMenu()
{
    switch (RunPopup(int(CPopupMenu::Kind::Help), CViewLayout::Help)) {
    case CPopupMenu::HelpHelp: m_launcher->StartHelp(m_view); break;
    case CPopupMenu::HelpSupport: m_launcher->OpenWebSite(m_view, m_robot->WebAddress()); break;
    case CPopupMenu::HelpAbout: m_robot->ShowAbout(); break;
    default: break;
    }
    UpdateLinkStatus();
}

bool CEditor::OpenProjectFile(const QString& path)
{
    // Whatever is carried goes before the program does.
    m_view->CancelCarry();
    bool opened = false;
    Apply(m_project->OpenProjectFile(path, opened));
    return opened;
}

void CEditor::OpenHanded(const QString& path)
{
    m_frame->Raise();
    if (!path.isEmpty())
        OpenHandedFile(path);
}

void CEditor::OpenHandedFile(const QString& path)
{
    if (Busy() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(kHandedRetryMs, this, [this, path] { OpenHandedFile(path); });
        return;
    }
    m_view->CancelCarry();
    bool opened = false;
    Apply(m_project->OpenHandedFile(path, opened));
}

bool CEditor::StartRecovery()
{
    m_recovery->Start(QString::fromStdString(CAppPaths::RecoveryFolder()), CRecoveryFiles::Owner(),
                      m_robot->Settings()->AutosaveSeconds());
    return m_recovery->OfferRecovery();
}

void CEditor::DesktopShutdown() { m_recovery->SaveNow(); }

void CEditor::Shutdown()
{
    m_virtual->SavePanelPlace();
    m_robot->Closing();
    // The copy goes only when the pupil saved the work or let it go at the question.
    m_recovery->Closing(m_project->Closing());
}

QSize CEditor::DesignSize() { return {CViewLayout::kWidth, CViewLayout::kHeight}; }

QImage CEditor::RenderDesignFrame() { return m_view->RenderDesignFrame(); }
void CEditor::ChangeZoom(int zoom) { m_view->ChangeZoom(zoom); }
void CEditor::RecomputeLayout() { m_view->RecomputeLayout(); }
QWidget& CEditor::ViewWidget() { return *m_view; }
QPoint CEditor::ToWindow(QPoint design) const { return m_view->Layout().ToWindow(design); }

} // namespace tovik
