#pragma once
// CPictogram: the small white pictograms on the chip pictures, one per chip kind (motor,
// servo, speaker, dot matrix, lamp on / off, x=, calculator, clock, loop arrows, break,
// fork, remote, eye, switch, dice, function, flag). Drawn as vector shapes into any box,
// so they stay sharp at every size the pictures are rendered at.

#include <QColor>
#include <QRectF>

class QPainter;

namespace tovik {

class CPictogram {
public:
    // Draws the pictogram of the chip kind into the square `box` in `ink`; `cut` is the
    // colour behind it, used where a shape needs a hole. Unknown kinds draw nothing.
    static void Draw(QPainter& p, int kind, const QRectF& box, const QColor& ink, const QColor& cut);
};

} // namespace tovik
