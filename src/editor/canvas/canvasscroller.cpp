/*
 * Scrolls the canvas by moving every chain head through MoveBy and then telling the two
 * CScrollRange objects how far it moved, so the offsets stay in step with where the chips stand.
 * FollowContent recomputes each range from the program's shown extent, and ShowThumbs copies the
 * offsets into the Panbar thumbs; most entry points call FollowContent first, so hit tests and
 * steps see current ranges. An arrow press steps once and starts the single-shot delay timer,
 * whose timeout starts the repeating timer; LeftUp stops both. A thumb drag is recorded as the
 * carry state in the shared CEditState, which also keeps ShowThumbs from overwriting the dragged
 * thumb.
 */
#include "canvasscroller.h"

#include <algorithm>

#include <QThread>
#include <QTimer>

#include "canvashost.h"
#include "core/chain.h"
#include "core/program.h"
#include "panbar/panbar.h"
#include "trayview/trayview.h"
#include "viewlayout.h"

namespace tovik {

namespace {

// Counts every Hit value from Up through Right as an arrow.
bool IsArrow(Panbar::Hit hit) { return hit >= Panbar::Up && hit <= Panbar::Right; }

} // namespace

CCanvasScroller::CCanvasScroller(CProgram& program, ICanvasHost& host, CEditState& state)
    : m_program(program), m_host(host), m_state(state)
{
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(kArrowDelayMs);
    m_repeatTimer.setInterval(kArrowRepeatMs);
    QObject::connect(&m_delayTimer, &QTimer::timeout, [this] { OnArrowDelayTimer(); });
    QObject::connect(&m_repeatTimer, &QTimer::timeout, [this] { OnArrowRepeatTimer(); });
}

void CCanvasScroller::Move(int dx, int dy)
{
    // A zero move leaves both the chips and the ranges untouched.
    if (dx == 0 && dy == 0)
        return;
    for (CChip* head : m_program.ChainHeads())
        head->MoveBy(dx, dy);
    // Horizontal movement goes to the across range and vertical movement to the down range.
    m_across.Moved(dx);
    m_down.Moved(dy);
}

void CCanvasScroller::ShowThumbs()
{
    Panbar& bars = m_host.CanvasBars();
    // The thumb being dragged keeps the place the pointer gave it, not the one computed from the
    // offset.
    if (m_state.m_carryState != CCarry::VThumb)
        bars.m_vThumbY = m_down.Thumb();
    if (m_state.m_carryState != CCarry::HThumb)
        bars.m_hThumbX = m_across.Thumb();
}

void CCanvasScroller::FollowContent()
{
    // Starts null and grows to the union of every chain's shown extent; chains with a null extent
    // are left out, so a program with nothing shown leaves it null.
    CRect extent;
    for (const CChip* head : m_program.ChainHeads()) {
        const CRect r = CChain::ShownExtent(head);
        if (r.IsNull())
            continue;
        extent = extent.IsNull() ? r
                                 : CRect{std::min(extent.left, r.left), std::min(extent.top, r.top),
                                         std::max(extent.right, r.right), std::max(extent.bottom, r.bottom)};
    }
    const QRect canvas = CViewLayout::kCanvas;
    const Panbar& bars = m_host.CanvasBars();
    // Only the bottom and right edges are passed, each against the canvas's far edge and the bar's
    // current thumb length.
    m_down.SetContent(extent.bottom, canvas.y() + canvas.height(), bars.VThumbLength());
    m_across.SetContent(extent.right, canvas.x() + canvas.width(), bars.HThumbLength());
    ShowThumbs();
}

void CCanvasScroller::ScrollBy(int dx, int dy)
{
    m_host.RepaintScrollBars();
    Move(dx, dy);
    ShowThumbs();
    m_host.RepaintCanvas();
}

void CCanvasScroller::Reveal(const CRect& chip)
{
    constexpr int kMargin = 24;
    const QRect c = CViewLayout::kCanvas;
    // A chip larger than the canvas shows its top and left.
    auto shift = [](int low, int high, int from, int to) {
        if (low < from)
            return from - low;
        return high > to ? std::max(to - high, from - low) : 0;
    };
    const int dx = shift(chip.left, chip.right, c.left() + kMargin, c.left() + c.width() - kMargin);
    const int dy = shift(chip.top, chip.bottom, c.top() + kMargin, c.top() + c.height() - kMargin);
    if (dx != 0 || dy != 0)
        ScrollBy(dx, dy);
    // Runs even when nothing moved, so the ranges and thumbs match the program as it now stands.
    FollowContent();
}

bool CCanvasScroller::Step(Panbar::Hit towards)
{
    int dx = 0, dy = 0;
    switch (towards) {
    // StepToward decides the size of the step; a result of 0 in both directions makes Step return
    // false without repainting.
    case Panbar::Up: dy = m_down.StepToward(-1); break;
    case Panbar::Down: dy = m_down.StepToward(+1); break;
    case Panbar::Left: dx = m_across.StepToward(-1); break;
    case Panbar::Right: dx = m_across.StepToward(+1); break;
    default: break;
    }
    if (dx == 0 && dy == 0)
        return false;
    ScrollBy(dx, dy);
    return true;
}

bool CCanvasScroller::LeftDown(QPoint surface)
{
    // Brings the ranges and thumbs up to date before the press is hit-tested against them.
    FollowContent();
    Panbar& bars = m_host.CanvasBars();
    const Panbar::Hit hit = bars.Press(surface, false);
    if (hit == Panbar::VThumb || hit == Panbar::HThumb) {
        // The carry state now names the thumb, so DragThumb moves it and ShowThumbs leaves it
        // alone until LeftUp.
        m_state.m_carryState = hit == Panbar::VThumb ? CCarry::VThumb : CCarry::HThumb;
        m_host.RepaintScrollBars();
        return true;
    }
    if (IsArrow(hit) && Step(hit)) {
        // The first step happens at once; the delay timer begins the repeat only if the button is
        // still on an arrow.
        m_delayTimer.start();
        return true;
    }
    // An arrow at the end of its range still shows pressed.
    m_host.RepaintScrollBars();
    return false;
}

void CCanvasScroller::OnArrowDelayTimer()
{
    m_delayTimer.stop();
    // Hit-tests where the pointer is now, so a pointer moved off the arrows during the delay gets
    // no repeat.
    const Panbar::Hit hit = m_host.CanvasBars().Press(m_host.PointerOnSurface(), false);
    if (IsArrow(hit) && m_state.m_carryState == CCarry::Idle)
        m_repeatTimer.start();
}

void CCanvasScroller::OnArrowRepeatTimer()
{
    // Anything being carried suspends the repeat without stopping the timer.
    if (m_state.m_carryState != CCarry::Idle)
        return;
    const Panbar::Hit hit = m_host.CanvasBars().Press(m_host.PointerOnSurface(), false);
    if (IsArrow(hit) && Step(hit))
        return;
    // Over any other part of the bars the timer keeps running without a step.
    if (hit == Panbar::Nothing || IsArrow(hit)) {
        // Off the arrows, or at the end of the range.
        m_repeatTimer.stop();
        m_host.RepaintScrollBars();
    }
}

void CCanvasScroller::LeftUp()
{
    m_delayTimer.stop();
    m_repeatTimer.stop();
    Panbar& bars = m_host.CanvasBars();
    const CCarry state = m_state.m_carryState;
    // A palette thumb drag ends here too, and the canvas is repainted along with the bars.
    if (state == CCarry::VThumb || state == CCarry::HThumb || state == CCarry::PaletteThumb) {
        bars.m_pressed = Panbar::Nothing;
        m_state.m_carryState = CCarry::Idle;
        m_host.RepaintScrollBars();
        m_host.RepaintCanvas();
    } else if (state == CCarry::Idle && bars.m_pressed != Panbar::Nothing) {
        // With nothing carried, only a part still shown pressed needs clearing.
        bars.m_pressed = Panbar::Nothing;
        m_host.RepaintScrollBars();
    }
}

void CCanvasScroller::DragThumb(QPoint surface)
{
    Panbar& bars = m_host.CanvasBars();
    if (m_state.m_carryState == CCarry::VThumb) {
        const int old = bars.m_vThumbY;
        bars.MoveVBarByMouse(surface);
        // The chips move by the change in offset: an offset of 0 and a thumb meaning 120 give dy =
        // -120, so the chips move up 120.
        if (bars.m_vThumbY != old)
            ScrollBy(0, m_down.Offset() - m_down.OffsetForThumb(bars.m_vThumbY));
    } else if (m_state.m_carryState == CCarry::HThumb) {
        const int old = bars.m_hThumbX;
        bars.MoveHBarByMouse(surface);
        if (bars.m_hThumbX != old)
            ScrollBy(m_across.Offset() - m_across.OffsetForThumb(bars.m_hThumbX), 0);
    }
    m_host.RepaintScrollBars();
}

void CCanvasScroller::ResetScroll()
{
    m_host.RepaintScrollBars();
    // Moving by the offsets themselves takes the chips back to where they stand unscrolled.
    Move(m_across.Offset(), m_down.Offset());
    ShowThumbs();
    m_host.RepaintCanvas();
}

void CCanvasScroller::ChangeZoom(int zoom)
{
    // The reset comes before SetZoom, so the offsets, kept in the old zoom's pixels, are undone
    // before the chips are mapped to the new zoom.
    ResetScroll();
    m_program.SetZoom(zoom);
    // Moving by nothing lays the IF branches out again in the new zoom's units.
    for (CChip* head : m_program.ChainHeads())
        head->MoveBy(0, 0);
    // FollowContent then reads the thumb lengths for the new zoom rate from the bars.
    m_host.CanvasBars().SetZoomRate(zoom);
    FollowContent();
}

void CCanvasScroller::PlaceNewProgram()
{
    // Fresh ranges drop the offsets of the previous program; the chips of the new one are not
    // moved.
    m_down = CScrollRange(CScrollRange::kVertical);
    m_across = CScrollRange(CScrollRange::kHorizontal);
    // At zoom 1 the chips stay as they are; any other zoom maps them and lays out the IF branches,
    // as ChangeZoom does.
    if (m_state.m_zoom != 1) {
        m_program.SetZoom(m_state.m_zoom);
        for (CChip* head : m_program.ChainHeads())
            head->MoveBy(0, 0);
    }
    FollowContent();
}

void CCanvasScroller::Wheel(QPoint surface, QPoint design, int delta, bool sideways)
{
    // Right of the palette the wheel scrolls the canvas; from x 1 to kPaletteRight it scrolls the
    // palette; at x 0 or less it does nothing.
    if (design.x() > CViewLayout::kPaletteRight) {
        FollowContent();
        if (delta != 0) {
            // A positive delta scrolls up, or left when sideways; each event makes one step,
            // whatever the size of the delta.
            if (sideways)
                Step(delta > 0 ? Panbar::Left : Panbar::Right);
            else
                Step(delta > 0 ? Panbar::Up : Panbar::Down);
        }
        m_host.RepaintScrollBars();
    } else if (design.x() > 0) {
        // The delta is narrowed to short for the palette's handler.
        m_host.CanvasPalette().OnMouseWheel(0, static_cast<short>(delta), surface);
        m_host.RepaintCanvas();
    }
}

bool CCanvasScroller::EdgeScroll(QPoint design)
{
    Panbar::Hit towards = Panbar::Nothing;
    QPoint back = design;
    // Bands are tested in this order, so the top band takes its corners, the bottom band takes its
    // own, and left and right cover only the rows between: a point at (30, 400) goes left, and the
    // pointer returns to (61, 400).
    if (design.y() <= kTopBand) {
        towards = Panbar::Up;
        back.setY(kTopBack);
    } else if (design.y() < kBottomBand && design.x() <= kLeftBand) {
        towards = Panbar::Left;
        back.setX(kLeftBack);
    } else if (design.y() < kBottomBand && design.x() >= kRightBand) {
        towards = Panbar::Right;
        back.setX(kRightBack);
    } else if (design.y() >= kBottomBand) {
        towards = Panbar::Down;
        back.setY(kBottomBack);
    } else {
        return false;
    }
    FollowContent();
    // After a step that moved, msleep blocks the calling thread for kEdgePauseMs; at the end of
    // the range only the bars are repainted.
    if (Step(towards))
        QThread::msleep(kEdgePauseMs);
    else
        m_host.RepaintScrollBars();
    // The pointer is put back in either case, to a fixed coordinate across the band with the other
    // coordinate kept.
    m_host.PutPointer(back);
    return true;
}

} // namespace tovik
