#pragma once
// CScrollRange: how far the canvas is scrolled and how far it may go, on each axis, and
// the thumb places that show it. Scrolling moves the chips, not a viewport; the offset is
// how far they stand from their start (down: moved up by that much; across: moved left).
//
// A short program keeps the scroll bars' own arithmetic: 10 pixels a vertical thumb
// position and 6 a horizontal one, so the thumbs' tracks cover 5,700 and 4,944 pixels,
// and an arrow, wheel or edge step moves 50 or 30 pixels (5 positions). A program that
// reaches further than that stretches the range until its last chip can be scrolled well
// into the canvas, and a thumb position then stands for more pixels; the steps stay 50 and
// 30 pixels, so the thumb moves less per step. A step at the end of the range goes only as
// far as the range, so the thumbs and the chips always agree. Nothing here needs a window.

namespace tovik {

class CScrollRange {
public:
    struct CAxis {
        int step; // pixels of one arrow, wheel or edge step
        int perPosition; // pixels of one thumb position while the range is not stretched
        int nearLimit, farLimit; // the thumb's places at the start and at the end
        int margin; // room left beyond the last chip at the end of the range
    };
    static constexpr CAxis kVertical{50, 10, 85, 655, 120};
    static constexpr CAxis kHorizontal{30, 6, 49, 873, 100};

    explicit CScrollRange(const CAxis& axis)
        : m_axis(axis), m_limit(DefaultLimit()), m_perPosition(axis.perPosition)
    {}

    // The default range: the thumb's track at the default pixels per position.
    int DefaultLimit() const { return (m_axis.farLimit - m_axis.nearLimit) * m_axis.perPosition; }

    // The far edge (bottom or right) of every shown chip as the chips stand now, the far
    // edge of the canvas, and the thumb's length (64, or 128 at 50 %: a longer thumb is
    // dragged over a shorter track).
    void SetContent(int contentEnd, int canvasEnd, int thumbLength);

    int Offset() const { return m_offset; }
    // The largest offset: the default range, or further when the program reaches further.
    int Limit() const { return m_limit; }
    double PixelsPerPosition() const { return m_perPosition; }

    // The chips' move for one step towards the start (-1) or the end (+1): the step, less
    // at the end of the range, 0 at it. Taking it (Moved) is the caller's business.
    int StepToward(int direction) const;
    // The chips moved by `delta` pixels towards the start (positive: down or right).
    void Moved(int delta) { m_offset -= delta; }
    // Where the thumb shows the offset.
    int Thumb() const;
    // The offset a dragged thumb place stands for.
    int OffsetForThumb(int thumb) const;

private:
    CAxis m_axis;
    int m_offset = 0;
    int m_limit;
    double m_perPosition;
};

} // namespace tovik
