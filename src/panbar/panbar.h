#pragma once
// Panbar: the two picture scroll bars of the canvas, vertical at the right edge and
// horizontal at the bottom. It is no window: the canvas view owns one Panbar, draws it in
// every paint, asks it about mouse points, and turns the thumb places m_vThumbY and
// m_hThumbX into canvas offsets itself (the chips move, not a viewport). The bars own
// their pictures and nothing else.
//
// Parts of the bars, as HitTest finds them under a point and Press answers them: Nothing
// (no part, or for Press an arrow at its limit), the four arrows and the two thumbs. The
// numbers are the hit codes the bars have always had.

#include <QPoint>

#include <memory>

#include "core/rect.h"
#include "panbarexport.h"

class QPainter;

namespace tovik {

class CPanbarArt;

class PANBAR_EXPORT Panbar {
public:
    enum Hit { Nothing = 1, Up = 2, Down = 3, Left = 4, Right = 5, VThumb = 6, HThumb = 7 };

    // Thumb places: the near limits sit just past the arrows; a lengthened thumb may be
    // stepped to the far limit by the arrows but is dragged only until it meets the arrow.
    static constexpr int kTopLimit = 85, kBottomLimit = 655;
    static constexpr int kLeftLimit = 49, kRightLimit = 873;
    static constexpr int kThumbLength = 64, kThumbThickness = 14;
    static constexpr int kStep = 5;
    static constexpr int kVThumbX = 1005, kHThumbY = 749;

    static constexpr CRect UpArrowRect() { return {1005, 71, 1018, 84}; }
    static constexpr CRect DownArrowRect() { return {1005, 720, 1018, 733}; }
    static constexpr CRect LeftArrowRect() { return {35, 749, 48, 762}; }
    static constexpr CRect RightArrowRect() { return {938, 749, 951, 762}; }
    static constexpr CPoint VTrackOrigin() { return {1003, 69}; }
    static constexpr CPoint HTrackOrigin() { return {33, 747}; }

    Panbar();
    virtual ~Panbar();
    Panbar(const Panbar&) = delete;
    Panbar& operator=(const Panbar&) = delete;

    // Draws both bars onto a painter in design coordinates (it may be scaled to the window).
    void Draw(QPainter& target);

    // Points in window pixels; they are mapped by the window scale factors first.
    // The part under the point; changes nothing.
    Hit HitTest(QPoint windowPoint) const;
    // The left button went down on the point, or is held there: the part under it shows
    // pressed (m_pressed) and a thumb remembers the point for its drag. With `step` an arrow
    // also moves its thumb by 5 towards its limit; at the limit the thumb stays there and
    // the answer is Nothing. A thumb set past a limit by hand is put back on it first.
    Hit Press(QPoint windowPoint, bool step);
    void MoveVBarByMouse(QPoint windowPoint);
    void MoveHBarByMouse(QPoint windowPoint);

    // The window scale factors less one (0 for a 1024 x 768 window).
    void RePositionScroll(float scaleX, float scaleY);
    // The editor's zoom divisor (1, 2 or 4) lengthens both thumbs.
    void SetZoomRate(int zoom);

    // One step of 5 towards a limit; false (and the thumb at the limit) when it was passed.
    bool Check_Top();
    bool Check_Bottom();
    bool Check_Left();
    bool Check_Right();

    // Read and written by the view.
    int m_vThumbY = kTopLimit;
    int m_hThumbX = kLeftLimit;
    int m_pressed = Nothing; // the part last pressed; the view sets Nothing on button up

    int VThumbLength() const { return m_vThumbLength; }
    int HThumbLength() const { return m_hThumbLength; }
    QPoint LastMouse() const { return m_lastMouse; }
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }
    QPoint ToDesign(QPoint windowPoint) const;
    CRect VThumbRect() const
    {
        return {kVThumbX, m_vThumbY, kVThumbX + kThumbThickness, m_vThumbY + m_vThumbLength};
    }
    CRect HThumbRect() const
    {
        return {m_hThumbX, kHThumbY, m_hThumbX + m_hThumbLength, kHThumbY + kThumbThickness};
    }

private:
    int m_vThumbLength = kThumbLength;
    int m_hThumbLength = kThumbLength;
    QPoint m_lastMouse{0, 0};
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
    std::unique_ptr<CPanbarArt> m_art; // made on the first Draw
};

} // namespace tovik
