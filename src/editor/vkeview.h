#pragma once
// CVKEView: the whole working surface of the editor: the 1024 x 768 design surface
// (background, canvas with the program's chips, palette, carried chip, scroll bars, zoom
// switch) stretched over the window, the six top-bar buttons and four popup words placed by
// the window layout formula, the two link-status pictures, the timers and the keyboard
// filter. It owns the program (CProgram) and every chip in it.
//
// The view owns the chip palette (Trayview), the canvas scroll bars (Panbar), the zoom
// switch and the flow editor that applies the editing rules to the program; the mouse
// editing and the scrolling are done by two helpers that work on these (CMouseEditing,
// CCanvasScroller).
//
// Seams for what other parts of the editor add: the command handlers of the buttons,
// words and keys; the serial link (OpenConfiguredPort and the link flags); the project
// reader (SetProjectLoader); the chip property dialogs (SetPropertyEditor).

#include <QCursor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "carrystate.h"
#include "core/floweditor.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "framecomposer.h"
#include "link/robotlink.h"
#include "panbar/panbar.h"
#include "trayview/trayview.h"
#include "viewlayout.h"
#include "zoomswitch.h"

namespace tovik {

class CCanvasScroller;
class CFirmwareController;
class CImageButton;
class CKeyFilter;
class CMouseEditing;
class CPictureWidget;
class CSettings;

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

    // The view's start-up sequence: settings, START chip, link status, serial port, link
    // timer, project folder, Save folder, cursors, zoom. Runs once, after construction.
    void InitialUpdate();
    bool Initialised() const { return m_initialised; }
    // Whether the window has painted its first frame.
    bool Painted() const { return m_firstPaintDone; }

    // Opens a project file named on the command line (through the installed loader, or the
    // project files when none is); shows the reader's messages and "File Loading Error !!!"
    // and leaves a new program when that fails.
    using ProjectLoader = std::function<bool(CProgram& program, const QString& path)>;
    void SetProjectLoader(ProjectLoader loader) { m_projectLoader = std::move(loader); }
    bool OpenProjectFile(const QString& path);

    // One frame of the design surface as the window shows it, at 1024 x 768 (the top-bar
    // controls included), for documentation and checks.
    QImage RenderDesignFrame();
    // Paints the design surface (no child controls) onto a painter in design coordinates.
    void PaintDesign(QPainter& p);
    // Paints the top-bar buttons and the shown link picture at their design places.
    void PaintControls(QPainter& p);

    // Window layout: scale factors, controls placed, word rectangles stored, layers told.
    void RecomputeLayout();
    const CViewLayout& Layout() const { return m_layout; }
    QPoint ToDesign(QPoint window) const { return m_layout.ToDesign(window); }
    // Where the mouse pointer is, in window pixels of this view.
    QPoint PointerInWindow() const;
    // Puts the mouse pointer on a design point.
    void PutPointer(QPoint design);

    // Repaint of a design area only, scaled to the window, background not erased.
    void RepaintArea(const QRect& design);
    void RepaintCanvas() { RepaintArea(CViewLayout::kCanvas); }
    void RepaintScrollBars();
    void RepaintZoomSwitch() { RepaintArea(CViewLayout::kZoomArea); }

    // Link status: DOWN, RUN and STOP and the status pictures follow the link flags.
    void UpdateLinkStatus();
    // Opens the configured port through the robot link (messages shown); true when open.
    virtual bool OpenConfiguredPort();
    // The robot link: serial port, protocol, download and search. The view mirrors its
    // port-open and robot-heard flags for the link status.
    CRobotLink& Link() { return m_link; }
    // The firmware updater's host (MODE_ROBOT of the Mode popup).
    CFirmwareController& Firmware() { return *m_firmware; }

    // The EXIT command: asks (unless downloading) and closes the frame on Yes.
    void ExitCommand();
    // Asks `question` when the program has more than one chip and is modified; Yes saves
    // through the installed saver. False when the user chose not to go on.
    using ProjectSaver = std::function<bool()>;
    void SetProjectSaver(ProjectSaver saver) { m_projectSaver = std::move(saver); }
    void QuerySave(const QString& question);

    CProgram& Program() { return m_program; }
    CProjectFiles& ProjectFiles() { return m_projectFiles; }
    // The settings file (null before InitialUpdate).
    CSettings* Settings() const { return m_settings.get(); }
    // Told the new scale factors by every window layout (the palette and scroll bars).
    using ScaleListener = std::function<void(float scaleX, float scaleY)>;
    void SetScaleListener(ScaleListener l) { m_scaleListener = std::move(l); }
    // The frame is closing: waits for a running download, then asks the save question
    // unless the EXIT command already did.
    void Shutdown();
    CFrameComposer& Composer() { return m_composer; }
    CImageButton* Button(CViewLayout::Button b) const { return m_buttons[b]; }
    CPictureWidget* Word(CViewLayout::Word w) const { return m_words[w]; }
    CPictureWidget* LinkPicture(bool up) const { return up ? m_linkUp : m_linkDown; }
    // Where a word's control lies on the screen: the popups open there.
    QRect WordScreenRect(CViewLayout::Word w) const;
    QTimer& TimerOf(Timer t);
    CKeyFilter* KeyFilter() const { return m_keyFilter; }
    // Installs the keyboard filter on a widget (the frame does this for itself).
    void FilterKeysOf(QWidget* w);

    // The chip following the mouse (drawn above the palette at 100 %); null when none.
    void SetCarried(const CChip* chip) { m_carried = chip; }
    const CChip* Carried() const { return m_carried; }

    Trayview& Palette() { return m_palette; }
    Panbar& Bars() { return m_bars; }
    const CZoomSwitch& ZoomSwitch() const { return m_zoomSwitch; }
    CFlowEditor& FlowEditor() { return m_flowEditor; }
    CCanvasScroller& Scroller() { return *m_scroller; }

    // The zoom switch chose 100 % (1) or 50 % (2): the scroll bars back to their start,
    // every chip mapped to the zoom, and at 50 % the commands that edit or use the program
    // disabled (Help stays).
    void ChangeZoom(int zoom);

    // A click on a chip's property box. The property dialog (installed by SetPropertyEditor)
    // edits the chip; then the program is laid out again and, for a chip in a CALL body,
    // its function is kept in step.
    using PropertyEditor = std::function<void(CChip& chip)>;
    void SetPropertyEditor(PropertyEditor editor) { m_propertyEditor = std::move(editor); }
    void EditChipProperties(CChip* chip);

    // The program was replaced (opened, cleared): nothing is carried any more and the
    // palette shows the program's functions.
    void ProgramReplaced();

    // --- state shared with the link, the project files and the editing parts ---
    int m_comPort = 1;
    // Copies of the link's flags, taken on every link event and timer tick.
    bool m_portOpen = false;
    bool m_robotHeard = false;
    bool m_downloading = false;
    bool m_exitAsked = false;
    QString m_projectName;
    QString m_projectFolder;
    // The popups grow at the pace of the "NT" family of systems, which this one always is.
    static constexpr const char* kSystemFamily = "NT";
    CCarry m_carryState = CCarry::Idle;
    int m_paletteCode = 0;
    int m_zoom = 1;
    CPoint m_copyPoint;
    QCursor m_dragCursor;
    QCursor m_boxCursor;

signals:
    // The frame closes when this is emitted (the EXIT command said Yes).
    void closeRequested();

public slots:
    // Commands of the top bar, the words, the status pictures and the keys. Those whose
    // actions belong to later parts do nothing yet.
    virtual void OnDown() {}
    virtual void OnRun() {}
    virtual void OnStop() {}
    virtual void OnBlank() {}
    virtual void OnWww() {}
    virtual void OnExit() { ExitCommand(); }
    virtual void OnFilePopup() {}
    virtual void OnRs232Popup() {}
    // The Mode popup: MODE_ROBOT runs the firmware updater, MODE_TOVIK changes nothing.
    virtual void OnModePopup();
    virtual void OnHelpPopup() {}
    virtual void OnLinkPicture();
    virtual void OnHelpKey() {}
    virtual void OnCopy();
    virtual void OnPaste();
    virtual void OnOpen() {}
    virtual void OnSave() {}

protected:
    // Mouse work: the window point (for the palette and the scroll bars, which map it by
    // their own stretch factors) and the design point (divided by 1 + scale).
    virtual void MouseLeftDown(QPoint window, QPoint design);
    virtual void MouseLeftUp(QPoint window, QPoint design);
    virtual void MouseMove(QPoint window, QPoint design);
    virtual void MouseWheel(QPoint window, QPoint design, int delta, Qt::KeyboardModifiers modifiers);
    virtual void OnArrowDelayTimer();
    virtual void OnArrowRepeatTimer();
    void OnLinkTimer();
    // Takes the link's flags over and shows them.
    void SyncLink();

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void CreateControls();
    void CreateShortcuts();
    static QCursor MakeCursor(int id, QPoint hotSpot);

    CProgram m_program;
    CFlowEditor m_flowEditor{m_program};
    Trayview m_palette;
    Panbar m_bars;
    CZoomSwitch m_zoomSwitch;
    std::unique_ptr<CMouseEditing> m_editing;
    std::unique_ptr<CCanvasScroller> m_scroller;
    PropertyEditor m_propertyEditor;
    CProjectFiles m_projectFiles;
    CRobotLink m_link;
    std::unique_ptr<CFirmwareController> m_firmware;
    CFrameComposer m_composer;
    CViewLayout m_layout;
    std::array<CImageButton*, CViewLayout::ButtonCount> m_buttons{};
    std::array<CPictureWidget*, CViewLayout::WordCount> m_words{};
    CPictureWidget* m_linkUp = nullptr;
    CPictureWidget* m_linkDown = nullptr;
    CKeyFilter* m_keyFilter = nullptr;
    QTimer m_arrowDelayTimer;
    QTimer m_arrowRepeatTimer;
    QTimer m_linkTimer;
    std::unique_ptr<CSettings> m_settings;
    ProjectLoader m_projectLoader;
    ProjectSaver m_projectSaver;
    ScaleListener m_scaleListener;
    const CChip* m_carried = nullptr;
    bool m_initialised = false;
    bool m_firstPaintDone = false;
    QSize m_laidOutFor;
};

} // namespace tovik
