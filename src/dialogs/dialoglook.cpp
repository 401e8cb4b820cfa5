#include "dialoglook.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "core/chipkind.h"
#include "dialogart.h"
#include "dialogpictures.h"
#include "trayview/pictogram.h"
#include "trayview/trayart.h"
#include "trayview/typeface.h"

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
    CDialogLook::PaintCard(p, size, 0, QStringLiteral("Enter New Function Name:"), Kind::Call);
}

} // namespace

void CDialogLook::RegisterAll()
{
    const QSize wide(103, 39);
    RegisterButton(QStringLiteral("OK"), wide, QStringLiteral("OK"), kBlueButton, Qt::white);
    RegisterButton(QStringLiteral("Cancel"), QSize(102, 39), QStringLiteral("Cancel"), kRedButton, Qt::white);
    RegisterButton(QStringLiteral("OK_GRAY"), wide, QStringLiteral("OK"), kGrayButton, Ink());
    RegisterButton(QStringLiteral("CANCEL_GRAY"), wide, QStringLiteral("Cancel"), kGrayButton, Ink());
    // The message boxes' answers.
    RegisterButton(QStringLiteral("YES"), wide, QStringLiteral("Yes"), kBlueButton, Qt::white);
    RegisterButton(QStringLiteral("NO"), wide, QStringLiteral("No"), kGrayButton, Ink());
    RegisterButton(QStringLiteral("LATER"), wide, QStringLiteral("Later"), kGrayButton, Ink());
    // The answers when a project file changed on the disk: keep both, or replace it.
    RegisterButton(QStringLiteral("NEW_NAME"), wide, QCoreApplication::translate("CDialogLook", "New name"),
                   kBlueButton, Qt::white);
    RegisterButton(QStringLiteral("REPLACE"), wide, QCoreApplication::translate("CDialogLook", "Replace"),
                   kGrayButton, Ink());
    // The connection doctor's offer to make the teacher's fix.
    RegisterButton(QStringLiteral("FIX_IT"), wide, QCoreApplication::translate("CDialogLook", "Fix it"),
                   kBlueButton, Qt::white);
    CDialogArt::Instance().Register(DialogBmp::NewFunction, QSize(227, 142), PaintNewFunctionBackground);
    CDialogPictures::RegisterAll();
}

QFont CDialogLook::Face(qreal pixelSize, bool bold) { return CTypeFace::Rounded(pixelSize, bold); }

CDialogLook::Colours CDialogLook::Family(int page)
{
    CTrayArt::Colours c = CTrayArt::PageColours(page);
    return {c.base, c.deep, c.light};
}

int CDialogLook::PageOf(int kind)
{
    return kind >= Kind::Call && kind < Kind::Any && kind / 1000 <= 5 ? kind / 1000 : 0;
}

QColor CDialogLook::PlateColour(Plate plate) { return Family(plate == Plate::Gray ? 0 : 1).base; }

QColor CDialogLook::Ink() { return QColor(0x2B, 0x34, 0x47); }

QColor CDialogLook::Panel(const Colours& c)
{
    // Half way from the family tint to white: light enough for dark text and white boxes.
    const QColor l = c.light;
    return QColor((l.red() + 255 * 2) / 3, (l.green() + 255 * 2) / 3, (l.blue() + 255 * 2) / 3);
}

QColor CDialogLook::Muted() { return QColor(0x9A, 0xA6, 0xB8); }

void CDialogLook::PaintCard(QPainter& p, QSize size, int page, const QString& title, int pictogramKind)
{
    const Colours c = Family(page);
    const qreal w = size.width(), h = size.height();
    // The body in the family colour, a little lighter at the top like the chips.
    QLinearGradient body(0, 0, 0, kHeader);
    body.setColorAt(0, c.base.lighter(110));
    body.setColorAt(1, c.base);
    p.fillRect(QRectF(0, 0, w, h), c.base);
    p.fillRect(QRectF(0, 0, w, kHeader), body);
    p.setPen(QPen(c.deep, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));

    // The panel, sunk a little into the body (a header picture alone has none).
    if (h > kHeader + 24) {
        const QRectF panel(5, kHeader, w - 10, h - kHeader - 5);
        p.setPen(Qt::NoPen);
        p.setBrush(c.deep);
        p.drawRoundedRect(panel.adjusted(0, -1, 0, 0), 12, 12);
        p.setBrush(Panel(c));
        p.drawRoundedRect(panel.adjusted(0, 0.5, 0, 0), 12, 12);
    }

    if (title.isEmpty())
        return;
    // Pictogram and title centred together in the band.
    const qreal px = 15;
    QFont f = Face(px);
    const qreal icon = pictogramKind >= 0 ? 20 : 0;
    const qreal gap = icon > 0 ? 8 : 0;
    qreal text = QFontMetricsF(f).horizontalAdvance(title);
    const qreal room = w - 24 - icon - gap;
    while (text > room && f.pixelSize() > 9) {
        f.setPixelSize(f.pixelSize() - 1);
        text = QFontMetricsF(f).horizontalAdvance(title);
    }
    const qreal left = (w - icon - gap - qMin(text, room)) / 2;
    if (icon > 0)
        CPictogram::Draw(p, pictogramKind, QRectF(left, (kHeader - icon) / 2, icon, icon), Qt::white, c.base);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 50));
    const QRectF box(left + icon + gap, 0, room, kHeader);
    p.drawText(box.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, title);
}

void CDialogLook::PaintPlate(QPainter& p, QSize size, Plate plate)
{
    // One colour all over, for dialogs that write white text anywhere on it.
    const Colours c = Family(plate == Plate::Gray ? 0 : 1);
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, c.base.lighter(108));
    fill.setColorAt(1, c.base.darker(106));
    p.fillRect(r, fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.deep, 1.0));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
}

void CDialogLook::PaintTitle(QPainter& p, const QRectF& box, const QString& text, qreal px)
{
    QFont f = Face(px);
    while (f.pixelSize() > 8 && QFontMetricsF(f).horizontalAdvance(text) > box.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 50));
    p.drawText(box.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

void CDialogLook::PaintLabel(QPainter& p, const QRectF& box, const QString& text, qreal px,
                             const QColor& colour, int flags, bool bold)
{
    QFont f = Face(px, bold);
    while (f.pixelSize() > 8 && QFontMetricsF(f).horizontalAdvance(text) > box.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

void CDialogLook::PaintWell(QPainter& p, const QRectF& r, const Colours& c, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 22));
    p.drawRoundedRect(r.translated(0, 1.5), radius, radius);
    p.setBrush(Qt::white);
    p.setPen(QPen(c.base, 2.0));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

void CDialogLook::PaintGroup(QPainter& p, const QRectF& r, const Colours& c)
{
    QColor fill = c.light;
    fill.setAlpha(200);
    p.setPen(QPen(QColor(c.base.red(), c.base.green(), c.base.blue(), 60), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(r, 10, 10);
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
    if (face.lightness() > 200) {
        // A light face on a light panel needs a rim to stand out.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 35), 1.0));
        p.drawRoundedRect(top.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    p.setFont(Face(15));
    p.setPen(ink);
    p.drawText(top, Qt::AlignCenter, label);
}

} // namespace tovik
