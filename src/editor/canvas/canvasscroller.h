#pragma once
// CCanvasScroller: every way the canvas scrolls: the arrows of the scroll bars (one step at
// once, then after 200 ms every 70 ms while the button stays on the arrow), dragging
// their thumbs, the wheel (Shift for sideways; over the palette it scrolls the palette),
// the edge bands while a chip is carried, and the return to the start on a zoom change.
// Scrolling moves the chips themselves (every chain head), never a viewport. How far they
// have gone and how far they may go is kept per axis (CScrollRange), which stretches with
// the program so its last chip can always be reached; the thumbs show it. It works on the
// document's program, on the scroll bars and the pointer of its host (ICanvasHost) and on
// the editing state it shares with the view; it owns the two arrow timers (ids 100 and
// 101) and the two ranges, nothing else.

#include <QPoint>
#include <QTimer>

#include "editstate.h"
#include "panbar/panbar.h"
#include "scrollrange.h"

namespace tovik {

class CProgram;
class ICanvasHost;

class CCanvasScroller {
public:
    // Edge bands of the carry (design pixels) and where the pointer is put back.
    static constexpr int kTopBand = 100, kBottomBand = 700, kLeftBand = 50, kRightBand = 970;
    static constexpr int kTopBack = 110, kBottomBack = 699, kLeftBack = 61, kRightBack = 969;
    static constexpr int kVerticalStep = 50, kHorizontalStep = 30;
    static constexpr int kEdgePauseMs = 50;

    static constexpr int kArrowDelayMs = 200, kArrowRepeatMs = 70;

    CCanvasScroller(CProgram& program, ICanvasHost& host, CEditState& state);

    // A left button press with nothing carried (the point on the scaled surface); true
    // when a scroll bar took it.
    bool LeftDown(QPoint surface);
    // The button went up: the arrow timers stop, a thumb drag ends.
    void LeftUp();
    // While a thumb is dragged: the thumb follows the pointer and the chips follow the thumb.
    void DragThumb(QPoint surface);
    void Wheel(QPoint surface, QPoint design, int delta, bool sideways);
    // While a chip is carried: true when the point lies in an edge band (the canvas
    // scrolled when it could and the pointer was put back just inside the band).
    bool EdgeScroll(QPoint design);
    // Timers 100 and 101.
    void OnArrowDelayTimer();
    void OnArrowRepeatTimer();
    const QTimer& DelayTimer() const { return m_delayTimer; }
    const QTimer& RepeatTimer() const { return m_repeatTimer; }

    // Moves every chain by (dx, dy) and repaints the canvas and the bars.
    void ScrollBy(int dx, int dy);
    // Scrolls only as far as needed for `chip` (display coordinates) to stand inside the
    // canvas with a margin, so what was around it stays near.
    void Reveal(const CRect& chip);
    // Both thumbs back to their start, the chips with them.
    void ResetScroll();
    // The zoom switch chose `zoom` (1 or 2): the thumbs back to their start, every chip
    // mapped to the zoom, the thumbs as long as the zoom makes them.
    void ChangeZoom(int zoom);
    // A program just opened or cleared stands at its start, at the zoom in force, with the
    // thumbs at their start.
    void PlaceNewProgram();
    // The program changed: the ranges follow its extent and the thumbs show the offsets.
    // Cheap (one walk over the shown chips); the view calls it whenever it repaints the
    // canvas after a change.
    void FollowContent();

    // How far the canvas is scrolled down and across, in design pixels at the zoom in
    // force (the chips moved up and left by that much), and the ranges behind them.
    QPoint Offset() const { return {m_across.Offset(), m_down.Offset()}; }
    const CScrollRange& Down() const { return m_down; }
    const CScrollRange& Across() const { return m_across; }

private:
    // One step of an arrow, the wheel or an edge band, when the range allows it; false
    // at the end of the range.
    bool Step(Panbar::Hit towards);
    // Moves the chips and keeps the offsets.
    void Move(int dx, int dy);
    // The thumbs where the offsets put them (not the one being dragged).
    void ShowThumbs();

    CProgram& m_program;
    ICanvasHost& m_host;
    CEditState& m_state;
    QTimer m_delayTimer;
    QTimer m_repeatTimer;
    CScrollRange m_down{CScrollRange::kVertical};
    CScrollRange m_across{CScrollRange::kHorizontal};
};

} // namespace tovik
