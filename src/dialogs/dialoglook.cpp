#include "dialoglook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "dialogart.h"

namespace tovik {

namespace {

const QColor kBlueButton(0x3B, 0x82, 0xF6);
const QColor kRedButton(0xE5, 0x48, 0x4D);
const QColor kGrayButton(0xEE, 0xF1, 0xF5);

void RegisterButton(const QString& caption, QSize size, const QString& label, QColor face, QColor ink)
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(caption + QLatin1Char('U'), size,
                 [=](QPainter& p) { CDialogLook::PaintButton(p, size, label, face, ink, false); });
    art.Register(caption + QLatin1Char('D'), size,
                 [=](QPainter& p) { CDialogLook::PaintButton(p, size, label, face, ink, true); });
}

void PaintNewFunctionBackground(QPainter& p)
{
    const QSize size(227, 142);
    CDialogLook::PaintPlate(p, size, CDialogLook::Plate::Gray);
    CDialogLook::PaintTitle(p, QRectF(16, 9, 195, 26), QStringLiteral("Enter New Function Name:"), 13.5);
    // A soft well around the name box (placed by the dialog at 30, 46, 167 x 30).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(26, 42, 175, 38), 11, 11);
}

} // namespace

void CDialogLook::RegisterAll()
{
    const QSize wide(103, 39);
    RegisterButton(QStringLiteral("OK"), wide, QStringLiteral("OK"), kBlueButton, Qt::white);
    RegisterButton(QStringLiteral("Cancel"), QSize(102, 39), QStringLiteral("Cancel"), kRedButton, Qt::white);
    RegisterButton(QStringLiteral("OK_GRAY"), wide, QStringLiteral("OK"), kGrayButton, Ink());
    RegisterButton(QStringLiteral("CANCEL_GRAY"), wide, QStringLiteral("Cancel"), kGrayButton, Ink());
    CDialogArt::Instance().Register(DialogBmp::NewFunction, QSize(227, 142), PaintNewFunctionBackground);
}

QFont CDialogLook::Face(qreal pixelSize, bool bold)
{
    QFont f;
    f.setFamilies(
        {QStringLiteral("Comfortaa"), QStringLiteral("NanumSquareRound"), QStringLiteral("NanumGothic")});
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QColor CDialogLook::PlateColour(Plate plate)
{
    return plate == Plate::Gray ? QColor(0x86, 0x93, 0xA8) : QColor(0x6F, 0xB3, 0xF0);
}

QColor CDialogLook::Ink() { return QColor(0x2B, 0x34, 0x47); }

void CDialogLook::PaintPlate(QPainter& p, QSize size, Plate plate)
{
    const QColor base = PlateColour(plate);
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, base.lighter(108));
    fill.setColorAt(1, base.darker(106));
    p.fillRect(r, fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(base.darker(135), 1.0));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    // Four screw heads, one in each corner.
    const qreal inset = 8.5;
    for (QPointF c :
         {QPointF(inset, inset), QPointF(size.width() - inset, inset), QPointF(inset, size.height() - inset),
          QPointF(size.width() - inset, size.height() - inset)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 45));
        p.drawEllipse(c + QPointF(0, 0.6), 3.6, 3.6);
        p.setBrush(QColor(0xE3, 0xE8, 0xEF));
        p.drawEllipse(c, 3.3, 3.3);
        p.setPen(QPen(base.darker(140), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-1.8, 1.2), c + QPointF(1.8, -1.2));
    }
}

void CDialogLook::PaintTitle(QPainter& p, const QRectF& box, const QString& text, qreal px)
{
    QFont f = Face(px);
    while (f.pixelSize() > 8 && QFontMetricsF(f).horizontalAdvance(text) > box.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 60));
    p.drawText(box.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

void CDialogLook::PaintButton(QPainter& p, QSize size, const QString& label, QColor face, QColor ink,
                              bool pressed)
{
    const qreal w = size.width(), h = size.height();
    const qreal radius = 12;
    const qreal press = pressed ? 2.0 : 0.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(2, 4, w - 4, h - 5), radius, radius);
    if (!pressed) {
        p.setBrush(face.darker(122));
        p.drawRoundedRect(QRectF(2, 3, w - 4, h - 5), radius, radius);
    }
    p.setBrush(pressed ? face.darker(108) : face);
    QRectF top(2, 1 + press, w - 4, h - 7);
    p.drawRoundedRect(top, radius, radius);
    p.setFont(Face(15));
    p.setPen(ink);
    p.drawText(top, Qt::AlignCenter, label);
}

} // namespace tovik
