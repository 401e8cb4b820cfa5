#pragma once
// CCanvasScroller: every way the canvas scrolls: the arrows of the scroll bars (one step at
// once, then after 200 ms every 70 ms while the button stays on the arrow), dragging
// their thumbs, the wheel (Shift for sideways; over the palette it scrolls the palette),
// the edge bands while a chip is carried, and the return to the start on a zoom change.
// Scrolling moves the chips themselves (every chain head), never a viewport. It works on
// the view's scroll bars, program and carry state; it owns nothing.

#include <QPoint>

#include "panbar/panbar.h"

namespace tovik {

class CVKEView;

class CCanvasScroller {
public:
    // Edge bands of the carry (design pixels) and where the pointer is put back.
    static constexpr int kTopBand = 100, kBottomBand = 700, kLeftBand = 50, kRightBand = 970;
    static constexpr int kTopBack = 110, kBottomBack = 699, kLeftBack = 61, kRightBack = 969;
    static constexpr int kVerticalStep = 50, kHorizontalStep = 30;
    static constexpr int kEdgePauseMs = 50;

    explicit CCanvasScroller(CVKEView& view) : m_view(view) {}

    // A left button press with nothing carried; true when a scroll bar took it.
    bool LeftDown(QPoint window);
    // The button went up: the arrow timers stop, a thumb drag ends.
    void LeftUp();
    // While a thumb is dragged: the thumb follows the pointer and the chips follow the thumb.
    void DragThumb(QPoint window);
    void Wheel(QPoint window, QPoint design, int delta, bool sideways);
    // While a chip is carried: true when the point lies in an edge band (the canvas
    // scrolled when it could and the pointer was put back just inside the band).
    bool EdgeScroll(QPoint design);
    // Timers 100 and 101.
    void OnArrowDelayTimer();
    void OnArrowRepeatTimer();

    // Moves every chain by (dx, dy) and repaints the canvas and the bars.
    void ScrollBy(int dx, int dy);
    // Both thumbs back to their start, the chips with them.
    void ResetScroll();

private:
    // The canvas step of an arrow.
    void ArrowStep(Panbar::Hit hit);

    CVKEView& m_view;
};

} // namespace tovik
