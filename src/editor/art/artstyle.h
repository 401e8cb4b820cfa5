#pragma once
// CArtStyle: the look every picture of the editor shares: the family colours (one per
// palette page, the same on the chips of that page), the canvas and bar colours, the one
// rounded type face with its Korean fallback, and the soft shadow. Pictures are drawn in
// their design pixels; whoever renders them scales the painter, so all of this stays crisp.

#include <QColor>
#include <QFont>
#include <QRectF>

#include "core/chipkinds.h"

class QPainter;

namespace tovik {

class CArtStyle {
public:
    // The kind table's family: one colour each.
    using Family = KindFamily;

    struct Colours {
        QColor base; // the body
        QColor band; // the caption band, a shade darker so white text reads well
        QColor light; // highlights and the property box glyph
    };

    static Colours Of(Family f);
    // The family of a chip kind from its row: its palette page, or Neutral for START and
    // the markers.
    static Family FamilyOf(int kind);

    static QColor Page(); // the window around the canvas
    static QColor TopBar(); // the strip behind the top-bar buttons
    static QColor Canvas(); // the canvas; opaque pieces carry it in their corners
    static QColor Ink(); // dark text on light ground
    static QColor Connector(); // the link pieces between chips

    // The program's one face (CTypeFace) at a pixel size.
    static QFont Font(qreal pixelSize, bool bold = true);
    // The application's own widgets (message boxes) in the same face (call once).
    static void ApplyApplicationFont();

    // A soft shadow under a rounded rectangle: a few widening translucent layers.
    static void SoftShadow(QPainter& p, const QRectF& r, qreal radius, qreal depth, int alpha = 60);
    // Text fitted into a box: the pixel size shrinks (down to minPx) until it fits.
    static void FittedText(QPainter& p, const QRectF& box, const QString& text, qreal px, qreal minPx,
                           int flags, const QColor& colour, bool bold = true);
};

} // namespace tovik
