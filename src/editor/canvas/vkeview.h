#pragma once
// CVKEView: the whole working surface of the editor: the 1024 x 768 design surface
// (background, canvas with the program's chips, palette, carried chip, scroll bars, zoom
// switch) stretched over the window, the six top-bar buttons and four popup words placed by
// the window layout formula, the two link-status pictures and the keyboard filter. It is a
// view: it paints, places its controls and routes events; the commands are its controllers'.
//
// The view owns the program (CProgram, and through it every chip), the chip palette
// (Trayview), the canvas scroll bars (Panbar), the zoom switch, the flow editor that applies
// the editing rules, the robot link, and the helpers and controllers that do the work:
//   CMouseEditing, CCanvasScroller  the editing and scrolling on the canvas (sharing the
//                                   editing state CEditState with the view);
//   CProjectController              the project commands (the project's folder and name);
//   CRobotController                the robot commands and the settings file;
//   CLinkWatcher                    the link status and the 200 ms link timer;
//   CFirmwareController             the firmware updater's host;
//   CUndoController                 Undo and Redo (the program's undo history);
//   CRecoveryController             the autosave and the recovery of unsaved work.
// A controller talks with the user through the view's IUserDialogs and answers a command
// with a CViewUpdate, which the view carries out (Apply).
//
// Seams for what other parts of the editor add: the command slots of the buttons, words and
// keys (OnDown ... OnSave) route to the controllers; the chip property dialogs plug in with
// SetPropertyEditor.

#include <QImage>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "core/floweditor.h"
#include "core/program.h"
#include "editor/document/viewupdate.h"
#include "editor/document/vkedoc.h"
#include "editstate.h"
#include "framecomposer.h"
#include "link/robotlink.h"
#include "panbar/panbar.h"
#include "trayview/trayview.h"
#include "viewlayout.h"
#include "zoomswitch.h"

namespace tovik {

class CCanvasScroller;
class CFirmwareController;
class CVirtualRobotController;
class CImageButton;
class CKeyFilter;
class CLinkWatcher;
class CLauncher;
class CMouseEditing;
class CPictureWidget;
class CProgressDlg;
class CProjectController;
class CRecoveryController;
class CUndoController;
class CRobotController;
class IUserDialogs;

class CVKEView : public QWidget {
    Q_OBJECT
public:
    // Control ids of the view's buttons, words and pictures.
    enum Id {
        IdDown = 1001,
        IdWww = 1002,
        IdExit = 1003,
        IdFile = 1004,
        IdRs232 = 1005,
        IdMode = 1006,
        IdHelp = 1007,
        IdLinkUp = 1008,
        IdLinkDown = 1009,
        IdRun = 1118,
        IdStop = 1119,
        IdBlank = 1120,
    };
    // Timer ids: the arrow-repeat delay and repeat of the scroll bars, and the link timer.
    enum Timer { TimerArrowDelay = 100, TimerArrowRepeat = 101, TimerLink = 232 };

    explicit CVKEView(QWidget* parent = nullptr);
    ~CVKEView() override;

    // The view's start-up sequence: per-user folder, settings, START chip, serial port, link
    // status and timer, project folder, cursors, zoom. Runs once, after construction.
    void InitialUpdate();
    bool Initialised() const { return m_initialised; }
    // Whether the window has painted its first frame.
    bool Painted() const { return m_firstPaintDone; }

    // A project file named on the command line (see CProjectController::OpenProjectFile).
    bool OpenProjectFile(const QString& path);
    // A project file a second start handed over: the save question, then the file read as
    // from the command line. While a download or a search runs, or a dialog or question is
    // open, it waits until they are over.
    void OpenHandedFile(const QString& path);

    // One frame of the design surface as the window shows it, at 1024 x 768 (the top-bar
    // controls included), for documentation and checks.
    QImage RenderDesignFrame();

    // Window layout: scale factors, controls placed, word rectangles stored, layers told.
    void RecomputeLayout();
    const CViewLayout& Layout() const { return m_layout; }
    QPoint ToDesign(QPoint window) const { return m_layout.ToDesign(window); }
    // Where the mouse pointer is, in window pixels of this view, and on the scaled surface
    // (what the palette and the scroll bars take).
    QPoint PointerInWindow() const;
    QPoint PointerOnSurface() const;
    // Puts the mouse pointer on a design point.
    void PutPointer(QPoint design);

    // Repaint of a design area only, scaled to the window, background not erased.
    void RepaintArea(const QRect& design);
    // The canvas after a change: the scroll range follows the program first.
    void RepaintCanvas();
    void RepaintScrollBars();
    void RepaintZoomSwitch() { RepaintArea(CViewLayout::kZoomArea); }

    // Link status: DOWN, RUN and STOP and the status pictures follow the link watcher.
    void UpdateLinkStatus();
    // Carries out what a controller answered.
    void Apply(const CViewUpdate& update);

    // The controllers, and how they talk with the user.
    CProjectController& Project() { return *m_project; }
    // The progress window of downloads and port searches.
    CProgressDlg& Progress() { return *m_progress; }
    // What the help and WWW commands start outside the editor.
    CLauncher& Launcher() { return *m_launcher; }
    CRobotController& Robot() { return *m_robot; }
    const CLinkWatcher& Links() const { return *m_watcher; }
    CLinkWatcher& Links() { return *m_watcher; }
    CFirmwareController& Firmware() { return *m_firmware; }
    CUndoController& Undo() { return *m_undo; }
    CRecoveryController& Recovery() { return *m_recovery; }
    IUserDialogs& User() { return *m_user; }
    // The robot link: serial port, protocol, download and search.
    CRobotLink& Link() { return m_link; }
    // The virtual robot (port 0 of the link), its panel and the chip it lights.
    CVirtualRobotController& VirtualRobot() { return *m_virtual; }

    // The EXIT command (the project controller asks; Yes closes the frame).
    void ExitCommand();
    // The frame is closing: waits for a running download, then asks the save question
    // unless the EXIT command already did; the recovery copy goes when the work is settled.
    void Shutdown();
    // The desktop asks the editor to end (the session ends, the machine shuts down): the
    // unsaved work into its recovery copy at once, without a question.
    void DesktopShutdown();
    // The run of the editor a pupil works in begins (not a picture rendering): the unsaved
    // work earlier runs left behind is offered, then the autosave runs. True when work was
    // recovered.
    bool StartRecovery();

    // What the pupil edits.
    CVKEDoc& Document() { return m_doc; }
    CProgram& Program() { return m_doc.Program(); }
    CImageButton* Button(CViewLayout::Button b) const { return m_buttons[b]; }
    CPictureWidget* Word(CViewLayout::Word w) const { return m_words[w]; }
    CPictureWidget* LinkPicture(bool up) const { return up ? m_linkUp : m_linkDown; }
    // The undo (false) and redo (true) buttons beside the menu words.
    CImageButton* UndoButton(bool redo) const { return redo ? m_redoButton : m_undoButton; }
    // Where a word's control lies on the screen: the popups open there.
    QRect WordScreenRect(CViewLayout::Word w) const;
    QTimer& TimerOf(Timer t);
    // Installs the keyboard filter on a widget (the frame does this for itself).
    void FilterKeysOf(QWidget* w);

    // The editing state, read-only: what the left button is doing, the palette's answer to
    // the last click, the zoom (1 or 2), the copy point (on the canvas: design point plus
    // scroll offset), the chip following the mouse.
    CCarry CarryState() const { return m_state.m_carryState; }
    int PaletteCode() const { return m_state.m_paletteCode; }
    int Zoom() const { return m_state.m_zoom; }
    CPoint CopyPoint() const { return m_state.m_copyPoint; }
    const CChip* Carried() const { return m_state.m_carried; }
    // Where the carried chip would land and whether the trash is under the pointer.
    const CCarryPreview& Preview() const { return m_state.m_preview; }
    // For measuring: the place a carried chip would land is not worked out or shown.
    void SetCarryPreview(bool on);
    const CMouseEditing& Editing() const { return *m_editing; }
    const CCanvasScroller& Scroller() const { return *m_scroller; }

    Trayview& Palette() { return m_palette; }
    Panbar& Bars() { return m_bars; }
    const CZoomSwitch& ZoomSwitch() const { return m_zoomSwitch; }
    CFlowEditor& FlowEditor() { return m_doc.FlowEditor(); }

    // The zoom switch chose 100 % (1) or 50 % (2): the scroll bars back to their start,
    // every chip mapped to the zoom, and at 50 % the commands that edit or use the program
    // disabled (Help stays).
    void ChangeZoom(int zoom);

    // A click on a chip's property box. The property dialog (installed by SetPropertyEditor)
    // edits the chip through the document.
    using PropertyEditor = std::function<void(CChip& chip)>;
    void SetPropertyEditor(PropertyEditor editor) { m_propertyEditor = std::move(editor); }
    void EditChipProperties(CChip* chip);

    // The program was replaced (opened, cleared: `whole`; undone, redone, recovered: not):
    // nothing is carried any more, the palette shows the program's functions and every chip
    // stands at the zoom in force; a whole new program starts unscrolled.
    void ProgramReplaced(bool whole = true);

signals:
    // The frame closes when this is emitted (the EXIT command said Yes).
    void closeRequested();

public slots:
    // Commands of the top bar, the words, the status pictures and the keys, routed to the
    // controllers. While a download or a port search runs, the popups, WWW and EXIT do
    // nothing.
    virtual void OnDown();
    virtual void OnRun();
    virtual void OnStop();
    virtual void OnBlank();
    virtual void OnWww();
    virtual void OnExit() { ExitCommand(); }
    virtual void OnFilePopup();
    virtual void OnRs232Popup();
    // The Mode popup: MODE_ROBOT runs the firmware updater, MODE_TOVIK changes nothing.
    virtual void OnModePopup();
    // The Help popup: the help program, the maker's site, the About box.
    virtual void OnHelpPopup();
    virtual void OnLinkPicture();
    // F1: a new help program.
    virtual void OnHelpKey();
    virtual void OnCopy();
    virtual void OnPaste();
    virtual void OnUndo();
    virtual void OnRedo();
    // Ctrl+O opens without the save question; Ctrl+S saves.
    virtual void OnOpen();
    virtual void OnSave();

protected:
    // Mouse work: the point on the scaled surface (the window point less the surface's
    // origin, for the palette and the scroll bars, which map it by their own stretch
    // factors) and the design point (divided by 1 + scale).
    virtual void MouseLeftDown(QPoint window, QPoint design);
    virtual void MouseLeftUp(QPoint window, QPoint design);
    virtual void MouseMove(QPoint window, QPoint design);
    virtual void MouseWheel(QPoint window, QPoint design, int delta, Qt::KeyboardModifiers modifiers);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void CreateControls();
    void CreateShortcuts();
    // The design surface (no child controls) onto a painter in design coordinates, and the
    // top-bar buttons and the shown link picture at their design places.
    void PaintDesign(QPainter& p);
    void PaintControls(QPainter& p);
    // Undo and redo can be clicked exactly when they would do something.
    void UpdateUndoButtons();
    // What the document announced: the canvas, the palette and the scroll range follow,
    // and so do the autosave and the undo buttons.
    void DocumentChanged(const CDocChange& change);

    // The popups grow at the pace of the "NT" family of systems, which this one always is.
    static constexpr const char* kSystemFamily = "NT";
    // How often a handed-over file looks again whether the editor is free for it.
    static constexpr int kHandedRetryMs = 300;
    // Runs a popup under its word; its result code (0 when it closed without one).
    int RunPopup(int kind, CViewLayout::Word word);
    // A download or a port search runs.
    bool Busy() const;

    CVKEDoc m_doc;
    CEditState m_state;
    Trayview m_palette;
    Panbar m_bars;
    CZoomSwitch m_zoomSwitch;
    std::unique_ptr<IUserDialogs> m_user;
    std::unique_ptr<CMouseEditing> m_editing;
    std::unique_ptr<CCanvasScroller> m_scroller;
    std::unique_ptr<CProjectController> m_project;
    // The watcher takes the link's reports from its threads: it outlives the link, which
    // joins those threads when it goes.
    std::unique_ptr<CLinkWatcher> m_watcher;
    CRobotLink m_link;
    std::unique_ptr<CProgressDlg> m_progress;
    std::unique_ptr<CRobotController> m_robot;
    std::unique_ptr<CLauncher> m_launcher;
    std::unique_ptr<CFirmwareController> m_firmware;
    std::unique_ptr<CUndoController> m_undo;
    std::unique_ptr<CRecoveryController> m_recovery;
    PropertyEditor m_propertyEditor;
    std::unique_ptr<CVirtualRobotController> m_virtual;
    CFrameComposer m_composer;
    CViewLayout m_layout;
    std::array<CImageButton*, CViewLayout::ButtonCount> m_buttons{};
    std::array<CPictureWidget*, CViewLayout::WordCount> m_words{};
    CImageButton* m_undoButton = nullptr;
    CImageButton* m_redoButton = nullptr;
    CPictureWidget* m_linkUp = nullptr;
    CPictureWidget* m_linkDown = nullptr;
    CKeyFilter* m_keyFilter = nullptr;
    bool m_initialised = false;
    bool m_shown = false;
    bool m_firstPaintDone = false;
    QSize m_laidOutFor;
};

} // namespace tovik
