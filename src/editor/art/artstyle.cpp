/*
 * Holds the editor's palette and drawing helpers: a colour triple per chip family, fixed page,
 * bar, canvas, ink and connector colours, the rounded typeface, a layered soft shadow, and text
 * that shrinks to fit. FamilyOf maps a chip kind through KindRow to its family and falls back to
 * Neutral when the kind has no row.
 */
#include "artstyle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "trayview/typeface.h"

namespace tovik {

CArtStyle::Colours CArtStyle::Of(Family f)
{
    // Neutral, and any value outside the listed cases, falls through to the grey triple below.
    switch (f) {
    case Family::Functions:
        return {QColor(0x3B, 0x7D, 0xEB), QColor(0x24, 0x5F, 0xC9), QColor(0xDC, 0xE9, 0xFD)};
    case Family::Chips: return {QColor(0x12, 0xA1, 0x96), QColor(0x0B, 0x7A, 0x72), QColor(0xD5, 0xF5, 0xF1)};
    case Family::Delay: return {QColor(0x3F, 0xAE, 0x4F), QColor(0x2C, 0x86, 0x3B), QColor(0xDD, 0xF5, 0xE0)};
    case Family::While: return {QColor(0xF5, 0x8A, 0x1F), QColor(0xD0, 0x68, 0x0C), QColor(0xFE, 0xEB, 0xD6)};
    case Family::IfElse:
        return {QColor(0xC8, 0x3A, 0xC4), QColor(0x9E, 0x25, 0x9B), QColor(0xF7, 0xDC, 0xF6)};
    case Family::Neutral: break;
    }
    return {QColor(0x74, 0x80, 0x92), QColor(0x58, 0x63, 0x74), QColor(0xE6, 0xEA, 0xF0)};
}

CArtStyle::Family CArtStyle::FamilyOf(int kind)
{
    const CKindRow* row = KindRow(kind);
    return row != nullptr ? row->family : Family::Neutral;
}

QColor CArtStyle::Page() { return QColor(0xDD, 0xE6, 0xF1); }
QColor CArtStyle::TopBar() { return QColor(0x2E, 0x3A, 0x59); }
QColor CArtStyle::Canvas() { return QColor(0xFB, 0xFC, 0xFE); }
QColor CArtStyle::Ink() { return QColor(0x2B, 0x34, 0x47); }
QColor CArtStyle::Connector() { return QColor(0x9A, 0xA6, 0xB8); }

QFont CArtStyle::Font(qreal pixelSize, bool bold) { return CTypeFace::Rounded(pixelSize, bold); }

void CArtStyle::ApplyApplicationFont()
{
    QFont f = QApplication::font();
    f.setFamilies(CTypeFace::Families());
    QApplication::setFont(f);
}

void CArtStyle::SoftShadow(QPainter& p, const QRectF& r, qreal radius, qreal depth, int alpha)
{
    p.save();
    p.setPen(Qt::NoPen);
    // The layers are drawn from the widest (grow = depth) to the narrowest (depth / 4). Each layer
    // extends by grow below, a fifth of it above and half of it to each side, so the shadow falls
    // mostly downward.
    const int layers = 4;
    for (int i = layers; i >= 1; --i) {
        qreal grow = depth * i / layers;
        QRectF s = r.adjusted(-grow * 0.5, grow * 0.2, grow * 0.5, grow);
        // Only the part outside the body shows; with the even-odd rule the body's own area
        // is left out (what remains inside it is covered when the body is drawn), so a big
        // panel costs its rim, not its area.
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRoundedRect(s, radius + grow * 0.5, radius + grow * 0.5);
        ring.addRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
        // With alpha 40, the layers get 22, 12, 8 and 7 from widest to narrowest. The narrower
        // layers lie inside the wider ones, so the colour builds up toward the body.
        p.setBrush(QColor(20, 30, 50, alpha / (layers + 1 - i) / 2 + 2));
        p.drawPath(ring);
    }
    p.restore();
}

void CArtStyle::FittedText(QPainter& p, const QRectF& box, const QString& text, qreal px, qreal minPx,
                           int flags, const QColor& colour, bool bold)
{
    // Tries sizes from px down in steps of 0.5 while above minPx and stops at the first one whose
    // width fits the box; only the width is measured, and a px at or below minPx is used as it is.
    qreal size = px;
    QFont f = Font(size, bold);
    while (size > minPx) {
        f = Font(size, bold);
        if (QFontMetricsF(f).horizontalAdvance(text) <= box.width())
            break;
        size -= 0.5;
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

} // namespace tovik
