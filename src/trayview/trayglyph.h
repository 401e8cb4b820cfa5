#pragma once
// CTrayGlyph: the small white pictograms on the palette's item buttons, one per item
// picture (the same idea as on the chips: motor, servo, speaker, dot matrix, lamp on and
// off, x=, calculator, clock, loop arrows, break, fork, remote, eye, switch, dice, plus).
// Vector shapes drawn into any square box, so they stay sharp at every window size.

#include <QColor>
#include <QRectF>

class QPainter;

namespace tovik {

class CTrayGlyph {
public:
    // Draws the glyph of the item picture `id` into `box` in `ink`; `cut` is the colour
    // behind it, for holes. Pictures without a glyph draw nothing.
    static void Draw(QPainter& p, int id, const QRectF& box, const QColor& ink, const QColor& cut);
};

} // namespace tovik
