#pragma once
// CVKEView: the editor's working surface: the 1024 x 768 design surface (background,
// canvas with the program's chips, palette, carried chip, scroll bars, zoom switch)
// stretched over the window, the top bar (CTopBar) placed by the window layout formula, and
// the keyboard filter. It paints, lays out and routes events, nothing more: mouse work on
// the canvas goes to the editing helpers (CMouseEditing, CCanvasScroller, which see it as
// their ICanvasHost), commands go out as `command` for the editor (CEditor) to carry out.
//
// It owns the chip palette (Trayview), the canvas scroll bars (Panbar), the zoom switch,
// the editing state and the two editing helpers; what the pupil edits is the document's
// (CVKEDoc), whose announcements it follows: the canvas and the scroll range after an
// edit, the palette's functions, and a new or restored program.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "canvashost.h"
#include "editstate.h"
#include "framecomposer.h"
#include "panbar/panbar.h"
#include "trayview/trayview.h"
#include "viewcommand.h"
#include "viewlayout.h"
#include "zoomswitch.h"

namespace tovik {

class CCanvasScroller;
class CChip;
class CImageButton;
class CKeyFilter;
class CMouseEditing;
class CPictureWidget;
class CTopBar;
class CVKEDoc;
struct CDocChange;

class CVKEView : public QWidget, private ICanvasHost {
    Q_OBJECT
public:
    explicit CVKEView(CVKEDoc& doc, QWidget* parent = nullptr);
    ~CVKEView() override;

    // The view's part of the start-up: cursors, zoom 100 %, layout. Runs once.
    void Start();
    bool Initialised() const { return m_initialised; }
    // Whether the window has painted its first frame.
    bool Painted() const { return m_firstPaintDone; }

    // One frame of the design surface as the window shows it, at 1024 x 768 (the top-bar
    // controls included), for documentation and checks.
    QImage RenderDesignFrame();
    // Window layout: scale factors, controls placed, word rectangles stored, layers told.
    void RecomputeLayout();
    const CViewLayout& Layout() const { return m_layout; }
    QPoint ToDesign(QPoint window) const { return m_layout.ToDesign(window); }
    // Where the mouse pointer is, in window pixels of this view.
    QPoint PointerInWindow() const;
    // The canvas after a change (the scroll range follows the program first), and the
    // scroll bars.
    void RepaintCanvas() override;
    void RepaintScrollBars() override;

    // What the editor tells the view: the link status, whether a download runs (the canvas
    // is not edited meanwhile), what the virtual robot lights on the canvas, how a chip's
    // properties are edited (its dialog), and which window the F2 panel and EXIT keys reach.
    void ShowLinkStatus(bool up, bool virtualRobot);
    void ShowUndoState(bool canUndo, bool canRedo);
    void SetDownloading(std::function<bool()> downloading) { m_downloading = std::move(downloading); }
    void SetTracePainter(std::function<void(QPainter&)> paint);
    // Scrolls the canvas until the chip stands inside it (a chip a message is about).
    void RevealChip(const CChip& chip);
    using PropertyEditor = std::function<void(CChip& chip)>;
    void SetPropertyEditor(PropertyEditor editor) { m_propertyEditor = std::move(editor); }
    // A click on a chip's property box: its dialog edits it through the document.
    void EditChipProperties(CChip* chip) override;
    // Whatever is carried is let go without changing the program.
    void CancelCarry();
    // Installs the keyboard filter on a widget (the frame does this for itself).
    void FilterKeysOf(QWidget* w);

    // The top bar's controls.
    CImageButton* Button(CViewLayout::Button b) const;
    CPictureWidget* Word(CViewLayout::Word w) const;
    CPictureWidget* LinkPicture(bool up) const;
    CImageButton* UndoButton(bool redo) const;
    QRect WordScreenRect(CViewLayout::Word w) const;

    // The editing state, read-only: what the left button is doing, the palette's answer to
    // the last click, the zoom (1 or 2), the copy point, the chip following the mouse, and
    // where it would land.
    CCarry CarryState() const { return m_state.m_carryState; }
    int PaletteCode() const { return m_state.m_paletteCode; }
    int Zoom() const { return m_state.m_zoom; }
    CPoint CopyPoint() const { return m_state.m_copyPoint; }
    const CChip* Carried() const { return m_state.m_carried; }
    const CCarryPreview& Preview() const { return m_state.m_preview; }
    // For measuring: the place a carried chip would land is not worked out or shown.
    void SetCarryPreview(bool on);
    const CMouseEditing& Editing() const { return *m_editing; }
    const CCanvasScroller& Scroller() const { return *m_scroller; }
    Trayview& Palette() { return m_palette; }
    Panbar& Bars() { return m_bars; }
    const CZoomSwitch& ZoomSwitch() const { return m_zoomSwitch; }

    // The zoom switch chose 100 % (1) or 50 % (2): the scroll bars back to their start,
    // every chip mapped to the zoom, and at 50 % the commands that edit or use the program
    // disabled (Help stays).
    void ChangeZoom(int zoom);

signals:
    // A command of the top bar, the words, the link picture or the keys.
    void command(CViewCommand command);
    // The EXIT keys (Alt+F4).
    void exitKey();
    void zoomChanged(int zoom);

protected:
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
    // ICanvasHost
    Trayview& CanvasPalette() override { return m_palette; }
    Panbar& CanvasBars() override { return m_bars; }
    QWidget* DialogParent() override { return this; }
    QPoint PointerDesign() const override { return ToDesign(PointerInWindow()); }
    QPoint PointerOnSurface() const override { return m_layout.ToSurface(PointerInWindow()); }
    void PutPointer(QPoint design) override;
    void ShowCursor(const QCursor& cursor) override { setCursor(cursor); }
    void ShowNormalCursor() override { unsetCursor(); }
    void RepaintAll() override { update(); }
    bool Downloading() const override { return m_downloading && m_downloading(); }

    void CreateShortcuts();
    void RepaintArea(const QRect& design) { update(m_layout.AreaRect(design)); }
    // What the document announced.
    void DocumentChanged(const CDocChange& change);
    // A program opened or cleared (`whole`), or another state of it: nothing is carried,
    // the palette shows its functions, every chip stands at the zoom in force; a whole new
    // program starts unscrolled.
    void ProgramReplaced(bool whole);
    // The left button on the canvas, its release, a move and the wheel: the point on the
    // scaled surface and the design point.
    void MouseLeftDown(QPoint surface, QPoint design);
    void MouseMove(QPoint surface, QPoint design);

    CVKEDoc& m_doc;
    CEditState m_state;
    Trayview m_palette;
    Panbar m_bars;
    CZoomSwitch m_zoomSwitch;
    std::unique_ptr<CCanvasScroller> m_scroller;
    std::unique_ptr<CMouseEditing> m_editing;
    CFrameComposer m_composer;
    CViewLayout m_layout;
    CKeyFilter* m_keyFilter = nullptr;
    CTopBar* m_topBar = nullptr;
    PropertyEditor m_propertyEditor;
    std::function<bool()> m_downloading;
    bool m_linkUp = false;
    bool m_virtualRobot = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
    bool m_initialised = false;
    bool m_shown = false;
    bool m_firstPaintDone = false;
    QSize m_laidOutFor;
};

} // namespace tovik
