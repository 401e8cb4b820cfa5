#pragma once
// CDialogLook: the look every picture-drawn dialog shares, in the style of the chips and
// the palette: the dialog is a card in the colour of its chip family (the palette page
// the chip comes from), a header band with the family's white pictogram and white title,
// and a light rounded panel that holds the controls. Labels are dark on the panel, empty
// check frames are white wells with a coloured rim. It also paints the skinned button
// faces and gives the one rounded type face. It registers the shared pictures in
// CDialogArt; each dialog registers its own background with these painters.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include "dialogbitmaps.h"

class QPainter;

namespace tovik {

class CDialogLook {
public:
    enum class Plate { Blue, Gray };
    // The three colours of a family: `base` the body, `deep` a darker shade (rims, text on
    // the panel), `light` a pale tint.
    struct Colours {
        QColor base;
        QColor deep;
        QColor light;
    };
    // Height of the header band of every card.
    static constexpr int kHeader = 40;

    // Registers the button faces and the shared tinted pictures.
    static void RegisterAll();

    // The program's one face (CTypeFace) at a pixel size.
    static QFont Face(qreal pixelSize, bool bold = true);
    // Palette page 1 Functions, 2 Chips, 3 Delay, 4 While, 5 IF Else; 0 the neutral grey.
    static Colours Family(int page);
    // The palette page a chip kind comes from (0 for kinds without one).
    static int PageOf(int kind);
    static QColor PlateColour(Plate plate);
    static QColor Ink(); // dark text on light ground
    static QColor Panel(const Colours& c); // the light panel inside a card
    static QColor Muted(); // disabled controls and hints

    // A card of `size`: family body, header band with the pictogram of `pictogramKind`
    // (none when it is 0 or negative) and `title`, and the light panel below it.
    static void PaintCard(QPainter& p, QSize size, int page, const QString& title, int pictogramKind = -1);
    // A plate of one colour (no panel) for the system dialogs, which write their own white
    // title (PaintTitle) and texts on it.
    static void PaintPlate(QPainter& p, QSize size, Plate plate);
    // White title text, centred in `box`, shrunk to fit.
    static void PaintTitle(QPainter& p, const QRectF& box, const QString& text, qreal px = 14);
    // Dark text on the panel, shrunk to fit its box.
    static void PaintLabel(QPainter& p, const QRectF& box, const QString& text, qreal px,
                           const QColor& colour, int flags = 0x0081 /* AlignLeft | AlignVCenter */,
                           bool bold = true);
    // An empty check frame: a white well with a rim in the family colour.
    static void PaintWell(QPainter& p, const QRectF& r, const Colours& c, qreal radius = 8);
    // A soft rounded group box on the panel, a shade of the family tint.
    static void PaintGroup(QPainter& p, const QRectF& r, const Colours& c);
    // A skinned push-button face: `face` is its colour, `ink` the label colour.
    static void PaintButton(QPainter& p, QSize size, const QString& label, QColor face, QColor ink,
                            bool pressed);
};

} // namespace tovik
