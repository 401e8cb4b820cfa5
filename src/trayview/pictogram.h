#pragma once
// CPictogram: the small white pictograms of the chip kinds (motor, servo, speaker, dot
// matrix, lamp on / off, x=, calculator, clock, loop arrows, break, fork, remote, eye,
// switch, dice, function, flag, end marks), plus the New button's plus sign. One drawing
// for the chip pictures in the editor and the palette's item buttons, so both show the
// same icon. Drawn as vector shapes into any box, so they stay sharp at every size.

#include <QColor>
#include <QRectF>

#include "trayviewexport.h"

class QPainter;

namespace tovik {

class TRAYVIEW_EXPORT CPictogram {
public:
    // The plus sign of the Functions page's New button; no chip has this kind.
    static constexpr int NewFunction = -1;

    // Draws the pictogram of the chip kind into the square `box` in `ink`; `cut` is the
    // colour behind it, used where a shape needs a hole. Unknown kinds draw nothing.
    static void Draw(QPainter& p, int kind, const QRectF& box, const QColor& ink, const QColor& cut);
};

} // namespace tovik
