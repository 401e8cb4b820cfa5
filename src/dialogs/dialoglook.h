#pragma once
// CDialogLook: the look every picture-drawn dialog shares: the plate the background
// pictures are made of (light blue, or gray for the system dialogs) with its four screw
// heads and white title, the skinned OK and Cancel faces, and the one rounded type face.
// It registers the shared pictures in CDialogArt; dialogs use its painters for their own.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace tovik {

namespace DialogBmp {
constexpr int NewFunction = 18006; // 227 x 142, gray plate
} // namespace DialogBmp

class CDialogLook {
public:
    enum class Plate { Blue, Gray };

    // Registers the button faces and the backgrounds of the dialogs of this folder.
    static void RegisterAll();

    // The rounded face at a pixel size; Korean text falls back to an installed Korean face.
    static QFont Face(qreal pixelSize, bool bold = true);
    static QColor PlateColour(Plate plate);
    static QColor Ink(); // dark text on light ground

    // A background plate of `size` with its screw heads.
    static void PaintPlate(QPainter& p, QSize size, Plate plate);
    // White title text, centred in `box`, shrunk to fit.
    static void PaintTitle(QPainter& p, const QRectF& box, const QString& text, qreal px = 14);
    // A skinned push-button face: `face` is its colour, `ink` the label colour.
    static void PaintButton(QPainter& p, QSize size, const QString& label, QColor face, QColor ink,
                            bool pressed);
};

} // namespace tovik
