#pragma once
// CDialogPictures: registers every picture the property dialogs show: the signs several
// dialogs share (check mark, plus and minus, comparison and calculation operators, motor
// arrows), tinted in the colour of each chip family that uses them, and then each dialog's
// own background and pictures. Called once when the dialog art registry is first used.

#include <QRectF>

class QPainter;

namespace tovik {

class CDialogPictures {
public:
    static void RegisterAll();

    // A raised rounded tile in the family colour of `page` (or white when `plain`), the
    // way the chips stand on the canvas; the sign is drawn on top by the caller.
    static void PaintTile(QPainter& p, const QRectF& r, int page, bool plain, qreal radius);
    // A comparison operator sign (IF and WHILE codes: 0 ==, 1 <>, 2 <, 3 <=, 4 >, 5 >=;
    // -1 forever) drawn in `box` with the pen colour of the painter.
    static void PaintComparison(QPainter& p, const QRectF& box, int op);
};

} // namespace tovik
