#include "vkeview.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QToolTip>
#include <QWheelEvent>

#include "canvasscroller.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"
#include "editor/document/vkedoc.h"
#include "keyfilter.h"
#include "mouseediting.h"
#include "topbar.h"
#include "viewtips.h"

namespace tovik {

CVKEView::CVKEView(CVKEDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_composer(CArtwork::Instance())
{
    // The design surface covers every pixel; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_keyFilter = new CKeyFilter([this] { emit exitKey(); }, this);
    m_topBar = new CTopBar(this, m_keyFilter);
    connect(m_topBar, &CTopBar::command, this, &CVKEView::command);
    installEventFilter(m_keyFilter);
    CreateShortcuts();
    m_layout.SetClient(QSize(CViewLayout::kWidth, CViewLayout::kHeight));

    ICanvasHost& host = *this;
    m_scroller = std::make_unique<CCanvasScroller>(m_doc.Program(), host, m_state);
    m_editing = std::make_unique<CMouseEditing>(m_doc, host, m_state, *m_scroller);
    connect(&m_doc, &CVKEDoc::changed, this, [this](const CDocChange& change) { DocumentChanged(change); });
    m_composer.SetLayer(CFrameComposer::Layer::Palette, [this](QPainter& p) { m_palette.Draw(p); });
    m_composer.SetLayer(CFrameComposer::Layer::ScrollBars, [this](QPainter& p) { m_bars.Draw(p); });
    m_composer.SetLayer(CFrameComposer::Layer::ZoomSwitch, [this](QPainter& p) { m_zoomSwitch.Draw(p); });
}

CVKEView::~CVKEView() = default;

void CVKEView::CreateShortcuts()
{
    auto add = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    // Commands that would replace or send the program wait until nothing is carried.
    auto whenIdle = [this](CViewCommand c) {
        return [this, c] {
            if (m_state.m_carryState == CCarry::Idle)
                emit command(c);
        };
    };
    auto plain = [this](CViewCommand c) { return [this, c] { emit command(c); }; };
    add(QKeySequence(Qt::CTRL | Qt::Key_D), whenIdle(CViewCommand::Down));
    // A robot driving off the table is stopped from the keyboard too, whatever is carried.
    add(QKeySequence(Qt::CTRL | Qt::Key_T), plain(CViewCommand::Stop));
    add(QKeySequence(Qt::Key_F1), plain(CViewCommand::HelpKey));
    add(QKeySequence(Qt::Key_F2), plain(CViewCommand::PanelKey));
    add(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_editing->Copy(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_O), whenIdle(CViewCommand::Open));
    add(QKeySequence(Qt::CTRL | Qt::Key_S), whenIdle(CViewCommand::Save));
    add(QKeySequence(Qt::CTRL | Qt::Key_V), [this] { m_editing->Paste(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), plain(CViewCommand::Undo));
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), plain(CViewCommand::Redo));
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), plain(CViewCommand::Redo));
    add(QKeySequence(Qt::Key_Escape), [this] { m_editing->LetGo(); });
}

void CVKEView::FilterKeysOf(QWidget* w) { w->installEventFilter(m_keyFilter); }

void CVKEView::Start()
{
    if (m_initialised)
        return;
    m_editing->MakeCursors();
    m_state.m_zoom = 1;
    m_initialised = true;
    RecomputeLayout();
}

void CVKEView::SetTracePainter(std::function<void(QPainter&)> paint)
{
    m_composer.SetLayer(CFrameComposer::Layer::Trace, std::move(paint));
}

void CVKEView::RevealChip(const CChip& chip) { m_scroller->Reveal(chip.m_rect); }

void CVKEView::DocumentChanged(const CDocChange& change)
{
    switch (change.what) {
    case CDocChange::Edited: RepaintCanvas(); break;
    case CDocChange::Replaced: ProgramReplaced(true); break;
    case CDocChange::Restored: ProgramReplaced(false); break;
    case CDocChange::Saved: break;
    case CDocChange::FunctionAdded: m_palette.AddNewFunction(change.function); break;
    case CDocChange::FunctionDeleted:
        m_palette.DeleteFunction(change.function);
        update();
        break;
    }
}

void CVKEView::ProgramReplaced(bool whole)
{
    m_editing->CancelCarry();
    m_editing->SyncPaletteFunctions();
    // Another state of the same program (undo, redo) stands where the scroll put START:
    // the scroll place stays and only the ranges follow what the program reaches now.
    if (whole)
        m_scroller->PlaceNewProgram();
    else
        m_scroller->FollowContent();
    update();
}

void CVKEView::CancelCarry() { m_editing->CancelCarry(); }

void CVKEView::ShowLinkStatus(bool up, bool virtualRobot)
{
    m_linkUp = up;
    m_virtualRobot = virtualRobot;
    m_topBar->ShowLinkStatus(up, virtualRobot, m_layout);
}

void CVKEView::ShowUndoState(bool canUndo, bool canRedo)
{
    m_canUndo = canUndo;
    m_canRedo = canRedo;
    m_topBar->ShowUndoState(canUndo, canRedo, m_state.m_zoom == 1);
}

CImageButton* CVKEView::Button(CViewLayout::Button b) const { return m_topBar->Button(b); }
CPictureWidget* CVKEView::Word(CViewLayout::Word w) const { return m_topBar->Word(w); }
CPictureWidget* CVKEView::LinkPicture(bool up) const { return m_topBar->LinkPicture(up); }
CImageButton* CVKEView::UndoButton(bool redo) const { return m_topBar->UndoButton(redo); }
QRect CVKEView::WordScreenRect(CViewLayout::Word w) const { return m_topBar->WordScreenRect(w); }

void CVKEView::RecomputeLayout()
{
    // A frame painted for another size (the window shown before the run started) is
    // painted again for this one.
    if (m_laidOutFor != size())
        update();
    m_layout.SetClient(size());
    m_laidOutFor = size();
    m_topBar->Place(m_layout);
    m_palette.RePositionChip(m_layout.ScaleX(), m_layout.ScaleY());
    m_bars.RePositionScroll(m_layout.ScaleX(), m_layout.ScaleY());
    m_topBar->ShowLinkStatus(m_linkUp, m_virtualRobot, m_layout);
}

void CVKEView::RepaintCanvas()
{
    // The program may have grown or shrunk: the scroll range and the thumbs follow it.
    const QPoint thumbs(m_bars.m_hThumbX, m_bars.m_vThumbY);
    m_scroller->FollowContent();
    if (thumbs != QPoint(m_bars.m_hThumbX, m_bars.m_vThumbY))
        RepaintScrollBars();
    RepaintArea(CViewLayout::kCanvas);
}

void CVKEView::RepaintScrollBars()
{
    RepaintArea(CViewLayout::kVScrollArea);
    RepaintArea(CViewLayout::kHScrollArea);
}

QImage CVKEView::RenderDesignFrame()
{
    QImage img(CViewLayout::kWidth, CViewLayout::kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_composer.Compose(p, m_doc.Program(), m_state.m_carried, m_state.m_zoom, &m_state.m_preview);
    m_topBar->Paint(p);
    p.end();
    return img;
}

bool CVKEView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // The palette, the trash and the zoom switch are pictures on the surface.
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = IsCarryingChip(m_state.m_carryState)
            ? QString()
            : CViewTips::At(m_palette, m_doc.Program(), m_layout.ToSurface(help->pos()),
                            ToDesign(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}

void CVKEView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A window of another shape than 4:3 shows background beside or below the surface.
    const QRect surface = m_layout.SurfaceRect();
    if (!surface.contains(rect()))
        CViewArt::PaintMargins(p, rect(), surface, 1 + m_layout.Scale());
    p.translate(m_layout.Origin());
    p.scale(1 + m_layout.Scale(), 1 + m_layout.Scale());
    m_composer.Compose(p, m_doc.Program(), m_state.m_carried, m_state.m_zoom, &m_state.m_preview);
    p.end();
    m_firstPaintDone = true;
    if (m_initialised && size() != m_laidOutFor)
        RecomputeLayout();
}

void CVKEView::showEvent(QShowEvent*)
{
    // The run starts when the window first shows (after a project named on the command
    // line is open): the START chip's home is where it stands then.
    CChip* start = m_doc.Program().m_startChip;
    if (!m_shown && start != nullptr) {
        m_shown = true;
        start->m_homeRect = start->m_rect;
    }
}

void CVKEView::resizeEvent(QResizeEvent*)
{
    if (m_initialised)
        RecomputeLayout();
}

void CVKEView::moveEvent(QMoveEvent*)
{
    if (m_initialised)
        RecomputeLayout();
}

void CVKEView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && m_editing->LetGo())
        return; // the right button lets go of a carried chip, and does nothing else
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint w = e->position().toPoint();
    MouseLeftDown(m_layout.ToSurface(w), ToDesign(w));
}

void CVKEView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint w = e->position().toPoint();
    m_scroller->LeftUp();
    m_editing->LeftUp(m_layout.ToSurface(w), ToDesign(w));
}

void CVKEView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !Downloading() &&
        m_editing->DoubleClick(ToDesign(e->position().toPoint())))
        return;
    mousePressEvent(e); // otherwise it is one more press
}

void CVKEView::keyPressEvent(QKeyEvent* e)
{
    // Escape also reaches here when the window is not the active one (no shortcut fires).
    if (e->key() == Qt::Key_Escape && m_editing->LetGo())
        return;
    QWidget::keyPressEvent(e);
}

void CVKEView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint w = e->position().toPoint();
    MouseMove(m_layout.ToSurface(w), ToDesign(w));
}

void CVKEView::wheelEvent(QWheelEvent* e)
{
    const QPoint w = e->position().toPoint();
    // Some platforms turn a Shift + wheel turn into a sideways one; either counts.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    m_scroller->Wheel(m_layout.ToSurface(w), ToDesign(w), delta, e->modifiers().testFlag(Qt::ShiftModifier));
    e->accept();
}

void CVKEView::MouseLeftDown(QPoint surface, QPoint design)
{
    if (Downloading())
        return;
    if (m_state.m_carryState == CCarry::Idle && m_scroller->LeftDown(surface))
        return;
    m_editing->LeftDown(surface, design);
    if (m_state.m_carryState == CCarry::Idle) {
        const int zoom = CZoomSwitch::HitTest(design);
        if (zoom != 0 && zoom != m_state.m_zoom)
            ChangeZoom(zoom);
    }
    RepaintCanvas();
}

void CVKEView::MouseMove(QPoint surface, QPoint design)
{
    switch (m_state.m_carryState) {
    case CCarry::Idle: m_editing->Hover(design); break;
    case CCarry::NewChip:
    case CCarry::MovedChip:
        if (!m_scroller->EdgeScroll(design))
            m_editing->MoveCarried(surface, design);
        break;
    case CCarry::VThumb:
    case CCarry::HThumb: m_scroller->DragThumb(surface); break;
    case CCarry::PaletteThumb:
        m_palette.OnMouseMove(0, design);
        RepaintCanvas();
        break;
    }
}

void CVKEView::SetCarryPreview(bool on) { m_editing->SetPreview(on); }

QPoint CVKEView::PointerInWindow() const { return mapFromGlobal(QCursor::pos()); }

void CVKEView::PutPointer(QPoint design) { QCursor::setPos(mapToGlobal(m_layout.ToWindow(design))); }

void CVKEView::ChangeZoom(int zoom)
{
    m_scroller->ChangeZoom(zoom);
    const bool full = zoom == 1;
    m_topBar->EnableForZoom(full);
    m_state.m_zoom = zoom;
    m_zoomSwitch.m_state = zoom;
    ShowUndoState(m_canUndo, m_canRedo);
    // Back at 100 % the link buttons follow the link at once, not at the next tick.
    emit zoomChanged(zoom);
    RepaintArea(CViewLayout::kZoomArea);
    update();
}

void CVKEView::EditChipProperties(CChip* chip)
{
    if (chip != nullptr)
        m_doc.EditProperties(*chip, m_propertyEditor);
}

} // namespace tovik
