#include "canvasscroller.h"

#include <QThread>
#include <QTimer>

#include "core/program.h"
#include "panbar/panbar.h"
#include "trayview/trayview.h"
#include "viewlayout.h"
#include "vkeview.h"

namespace tovik {

namespace {

bool IsArrow(Panbar::Hit hit) { return hit >= Panbar::Up && hit <= Panbar::Right; }

} // namespace

CCanvasScroller::CCanvasScroller(CVKEView& view, CEditState& state) : m_view(view), m_state(state)
{
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(kArrowDelayMs);
    m_repeatTimer.setInterval(kArrowRepeatMs);
    QObject::connect(&m_delayTimer, &QTimer::timeout, [this] { OnArrowDelayTimer(); });
    QObject::connect(&m_repeatTimer, &QTimer::timeout, [this] { OnArrowRepeatTimer(); });
}

void CCanvasScroller::ScrollBy(int dx, int dy)
{
    m_view.RepaintScrollBars();
    for (CChip* head : m_view.Program().ChainHeads())
        head->MoveBy(dx, dy);
    m_view.RepaintCanvas();
}

void CCanvasScroller::ArrowStep(Panbar::Hit hit)
{
    switch (hit) {
    case Panbar::Up: ScrollBy(0, kVerticalStep); break;
    case Panbar::Down: ScrollBy(0, -kVerticalStep); break;
    case Panbar::Left: ScrollBy(kHorizontalStep, 0); break;
    case Panbar::Right: ScrollBy(-kHorizontalStep, 0); break;
    default: break;
    }
}

bool CCanvasScroller::LeftDown(QPoint window)
{
    Panbar& bars = m_view.Bars();
    const Panbar::Hit hit = bars.Press(window, true);
    if (hit == Panbar::VThumb || hit == Panbar::HThumb) {
        m_state.m_carryState = hit == Panbar::VThumb ? CCarry::VThumb : CCarry::HThumb;
        m_view.RepaintScrollBars();
        return true;
    }
    if (IsArrow(hit)) {
        ArrowStep(hit);
        m_delayTimer.start();
        return true;
    }
    // An arrow at its limit still shows pressed.
    m_view.RepaintScrollBars();
    return false;
}

void CCanvasScroller::OnArrowDelayTimer()
{
    m_delayTimer.stop();
    const Panbar::Hit hit = m_view.Bars().Press(m_view.PointerInWindow(), false);
    if (IsArrow(hit) && m_state.m_carryState == CCarry::Idle)
        m_repeatTimer.start();
}

void CCanvasScroller::OnArrowRepeatTimer()
{
    if (m_state.m_carryState != CCarry::Idle)
        return;
    const Panbar::Hit hit = m_view.Bars().Press(m_view.PointerInWindow(), true);
    if (IsArrow(hit))
        ArrowStep(hit);
    else if (hit == Panbar::Nothing) {
        m_repeatTimer.stop();
        m_view.RepaintScrollBars();
    }
}

void CCanvasScroller::LeftUp()
{
    m_delayTimer.stop();
    m_repeatTimer.stop();
    Panbar& bars = m_view.Bars();
    const CCarry state = m_state.m_carryState;
    if (state == CCarry::VThumb || state == CCarry::HThumb || state == CCarry::PaletteThumb) {
        bars.m_pressed = Panbar::Nothing;
        m_state.m_carryState = CCarry::Idle;
        m_view.RepaintScrollBars();
        m_view.RepaintCanvas();
    } else if (state == CCarry::Idle && bars.m_pressed != Panbar::Nothing) {
        bars.m_pressed = Panbar::Nothing;
        m_view.RepaintScrollBars();
    }
}

void CCanvasScroller::DragThumb(QPoint window)
{
    Panbar& bars = m_view.Bars();
    if (m_state.m_carryState == CCarry::VThumb) {
        const int old = bars.m_vThumbY;
        bars.MoveVBarByMouse(window);
        if (bars.m_vThumbY != old)
            ScrollBy(0, (old - bars.m_vThumbY) * 10);
    } else if (m_state.m_carryState == CCarry::HThumb) {
        const int old = bars.m_hThumbX;
        bars.MoveHBarByMouse(window);
        if (bars.m_hThumbX != old)
            ScrollBy((old - bars.m_hThumbX) * 6, 0);
    }
    m_view.RepaintScrollBars();
}

void CCanvasScroller::ResetScroll()
{
    Panbar& bars = m_view.Bars();
    const QPoint farAway(-10000, -10000);
    const int oldY = bars.m_vThumbY;
    bars.MoveVBarByMouse(farAway);
    if (bars.m_vThumbY != oldY)
        ScrollBy(0, (oldY - bars.m_vThumbY) * 10);
    const int oldX = bars.m_hThumbX;
    bars.MoveHBarByMouse(farAway);
    if (bars.m_hThumbX != oldX)
        ScrollBy((oldX - bars.m_hThumbX) * 6, 0);
}

void CCanvasScroller::ChangeZoom(int zoom)
{
    ResetScroll();
    m_view.Program().SetZoom(zoom);
    // Moving by nothing lays the IF branches out again in the new zoom's units.
    for (CChip* head : m_view.Program().ChainHeads())
        head->MoveBy(0, 0);
    ResetScroll();
    m_view.Bars().SetZoomRate(zoom);
}

void CCanvasScroller::PlaceNewProgram()
{
    if (m_state.m_zoom == 1)
        return;
    m_view.Program().SetZoom(m_state.m_zoom);
    for (CChip* head : m_view.Program().ChainHeads())
        head->MoveBy(0, 0);
}

void CCanvasScroller::Wheel(QPoint window, QPoint design, int delta, bool sideways)
{
    Panbar& bars = m_view.Bars();
    if (design.x() > CViewLayout::kPaletteRight) {
        if (sideways) {
            if (delta > 0 && bars.Check_Left())
                ScrollBy(kHorizontalStep, 0);
            else if (delta < 0 && bars.Check_Right())
                ScrollBy(-kHorizontalStep, 0);
        } else {
            if (delta > 0 && bars.Check_Top())
                ScrollBy(0, kVerticalStep);
            else if (delta < 0 && bars.Check_Bottom())
                ScrollBy(0, -kVerticalStep);
        }
        // A check at its limit still moved the thumb onto the limit.
        m_view.RepaintScrollBars();
    } else if (design.x() > 0) {
        m_view.Palette().OnMouseWheel(0, static_cast<short>(delta), window);
        m_view.RepaintCanvas();
    }
}

bool CCanvasScroller::EdgeScroll(QPoint design)
{
    Panbar& bars = m_view.Bars();
    int dx = 0, dy = 0;
    QPoint back = design;
    bool allowed = false;
    if (design.y() <= kTopBand) {
        allowed = bars.Check_Top();
        dy = kVerticalStep;
        back.setY(kTopBack);
    } else if (design.y() < kBottomBand && design.x() <= kLeftBand) {
        allowed = bars.Check_Left();
        dx = kHorizontalStep;
        back.setX(kLeftBack);
    } else if (design.y() < kBottomBand && design.x() >= kRightBand) {
        allowed = bars.Check_Right();
        dx = -kHorizontalStep;
        back.setX(kRightBack);
    } else if (design.y() >= kBottomBand) {
        allowed = bars.Check_Bottom();
        dy = -kVerticalStep;
        back.setY(kBottomBack);
    } else {
        return false;
    }
    if (allowed) {
        ScrollBy(dx, dy);
        QThread::msleep(kEdgePauseMs);
    } else {
        m_view.RepaintScrollBars();
    }
    m_view.PutPointer(back);
    return true;
}

} // namespace tovik
