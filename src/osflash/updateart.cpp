#include "updateart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "dialogs/dialogart.h"
#include "dialogs/dialoglook.h"

namespace tovik {

namespace {

const QColor kInk(0x2B, 0x34, 0x47);
const QColor kBody(0xF5, 0xF8, 0xFC);
const QColor kScreen(0x2B, 0x34, 0x47);
const QColor kEye(0x5E, 0xE6, 0xF0);
const QColor kLampOn(0x3D, 0xD6, 0x8C);
const QColor kLampOff(0xB7, 0xC0, 0xCE);
const QColor kLampBusy(0xFF, 0xB0, 0x3B);
const QColor kLampFail(0xE5, 0x48, 0x4D);
const QColor kAttention(0xFF, 0xD1, 0x66);
const QColor kGood(0x2E, 0xB8, 0x72);
const QColor kBad(0xE5, 0x48, 0x4D);
const QColor kNextFace(0x2E, 0xB8, 0x72); // "go", and clear of the blue plate
// The palette's family colours, as three buttons on the robot's chest.
const QColor kFamilies[] = {QColor(0x14, 0xB8, 0xA6), QColor(0xF5, 0x9E, 0x0B), QColor(0xD9, 0x46, 0xEF)};

enum class Mood { Off, On, Busy, Failed, Happy };

void PaintShadow(QPainter& p, QPointF centre, qreal rx, qreal ry)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 38));
    p.drawEllipse(centre, rx, ry);
}

// The robot, about 80 x 80, its body centred on `c`.
void PaintRobot(QPainter& p, QPointF c, Mood mood)
{
    const bool awake = mood != Mood::Off && mood != Mood::Failed;
    PaintShadow(p, c + QPointF(0, 37), 42, 5);

    // Antenna and its lamp.
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -24), c + QPointF(0, -35));
    QColor lamp = kLampOff;
    if (mood == Mood::On || mood == Mood::Happy)
        lamp = kLampOn;
    else if (mood == Mood::Busy)
        lamp = kLampBusy;
    else if (mood == Mood::Failed)
        lamp = kLampFail;
    if (lamp != kLampOff) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(lamp.red(), lamp.green(), lamp.blue(), 70));
        p.drawEllipse(c + QPointF(0, -40), 9, 9);
    }
    p.setPen(QPen(kInk, 2.0));
    p.setBrush(lamp);
    p.drawEllipse(c + QPointF(0, -40), 5, 5);

    // Wheels behind the body.
    for (qreal dx : {-24.0, 24.0}) {
        p.setPen(QPen(kInk, 2.0));
        p.setBrush(QColor(0x3A, 0x43, 0x56));
        p.drawEllipse(c + QPointF(dx, 26), 9.5, 9.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9A, 0xA5, 0xB8));
        p.drawEllipse(c + QPointF(dx, 26), 3.2, 3.2);
    }

    // Body, face screen, eyes.
    p.setPen(QPen(kInk, 2.2));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(c.x() - 37, c.y() - 24, 74, 48), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(kScreen);
    p.drawRoundedRect(QRectF(c.x() - 27, c.y() - 17, 54, 22), 8, 8);
    for (qreal dx : {-12.0, 12.0}) {
        const QPointF eye = c + QPointF(dx, -6);
        if (awake) {
            p.setPen(Qt::NoPen);
            p.setBrush(kEye);
            p.drawEllipse(eye, 4.6, 4.6);
            p.setBrush(Qt::white);
            p.drawEllipse(eye + QPointF(1.4, -1.4), 1.4, 1.4);
        } else if (mood == Mood::Failed) {
            p.setPen(QPen(QColor(0xFF, 0x8A, 0x8D), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(eye + QPointF(-3.4, -3.4), eye + QPointF(3.4, 3.4));
            p.drawLine(eye + QPointF(-3.4, 3.4), eye + QPointF(3.4, -3.4));
        } else {
            p.setPen(QPen(QColor(0x8E, 0x99, 0xAD), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(eye + QPointF(-4.5, 0.5), eye + QPointF(4.5, 0.5));
        }
    }
    if (mood == Mood::Happy) {
        p.setPen(QPen(kEye, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 8), 200 * 16, 140 * 16);
    }
    // Three chest buttons in the palette's colours.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(awake ? kFamilies[i] : kFamilies[i].lighter(150));
        p.drawEllipse(c + QPointF(-12 + 12 * i, 14), 3.6, 3.6);
    }
}

// A rocker switch with ON above and OFF below, the lever where `on` says, and an arrow
// beside it showing which way to push.
void PaintSwitch(QPainter& p, QRectF r, bool on)
{
    PaintShadow(p, QPointF(r.center().x(), r.bottom() + 3), r.width() / 2 + 2, 3.5);
    p.setPen(QPen(kInk, 2.2));
    p.setBrush(QColor(0xE9, 0xEE, 0xF5));
    p.drawRoundedRect(r, 10, 10);
    const QRectF slot = r.adjusted(9, 9, -9, -9);
    p.setPen(Qt::NoPen);
    p.setBrush(kScreen);
    p.drawRoundedRect(slot, 6, 6);
    const qreal knobH = slot.height() / 2;
    const QRectF knob(slot.left() + 2, on ? slot.top() + 2 : slot.bottom() - knobH - 2 + 4, slot.width() - 4,
                      knobH - 4);
    p.setBrush(on ? kLampOn : QColor(0xF5, 0xF8, 0xFC));
    p.drawRoundedRect(knob, 4, 4);

    QFont face = CDialogLook::Face(11);
    p.setFont(face);
    const QRectF above(r.left() - 10, r.top() - 17, r.width() + 20, 15);
    const QRectF below(r.left() - 10, r.bottom() + 6, r.width() + 20, 15);
    p.setPen(on ? Qt::white : QColor(255, 255, 255, 110));
    p.drawText(above, Qt::AlignCenter, QStringLiteral("ON"));
    p.setPen(on ? QColor(255, 255, 255, 110) : Qt::white);
    p.drawText(below, Qt::AlignCenter, QStringLiteral("OFF"));

    // The push: a bold arrow beside the switch.
    const qreal x = r.right() + 16;
    const qreal from = on ? r.bottom() - 8 : r.top() + 8;
    const qreal to = on ? r.top() + 8 : r.bottom() - 8;
    const qreal head = on ? 8 : -8;
    p.setPen(QPen(kAttention, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(x, from), QPointF(x, to));
    p.drawLine(QPointF(x, to), QPointF(x - 7, to + head));
    p.drawLine(QPointF(x, to), QPointF(x + 7, to + head));
}

// A laptop, about 70 x 48, standing on `base` (its keyboard's front edge, centred).
void PaintLaptop(QPainter& p, QPointF base)
{
    PaintShadow(p, base + QPointF(0, 3), 42, 4);
    const QRectF lid(base.x() - 30, base.y() - 48, 60, 40);
    p.setPen(QPen(kInk, 2.2));
    p.setBrush(QColor(0xE9, 0xEE, 0xF5));
    p.drawRoundedRect(lid, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3B, 0x82, 0xF6));
    p.drawRoundedRect(lid.adjusted(5, 5, -5, -5), 3, 3);
    // A chip on the screen: the editor.
    p.setBrush(QColor(0x14, 0xB8, 0xA6));
    p.drawRoundedRect(QRectF(lid.center().x() - 9, lid.top() + 11, 18, 8), 2, 2);
    p.setBrush(QColor(0xF5, 0x9E, 0x0B));
    p.drawRoundedRect(QRectF(lid.center().x() - 9, lid.top() + 21, 18, 8), 2, 2);
    QPainterPath keyboard;
    keyboard.moveTo(base.x() - 30, base.y() - 8);
    keyboard.lineTo(base.x() + 30, base.y() - 8);
    keyboard.lineTo(base.x() + 38, base.y());
    keyboard.lineTo(base.x() - 38, base.y());
    keyboard.closeSubpath();
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xD3, 0xDA, 0xE6));
    p.drawPath(keyboard);
}

// A round badge with a white tick or cross.
void PaintVerdict(QPainter& p, QPointF c, bool good)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(c + QPointF(0, 1.5), 15, 15);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(good ? kGood : kBad);
    p.drawEllipse(c, 14, 14);
    p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (good) {
        p.drawLine(c + QPointF(-6, 0.5), c + QPointF(-1.5, 5));
        p.drawLine(c + QPointF(-1.5, 5), c + QPointF(6.5, -5));
    } else {
        p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
    }
}

// The step's number in a badge, "STEP n OF 4" and the instruction beside it.
void PaintHeader(QPainter& p, int step)
{
    const int number = step >= 3 ? 4 : step + 1;
    const QPointF badge(34, 33);
    QColor fill = Qt::white, ink = CDialogLook::PlateColour(CDialogLook::Plate::Blue).darker(150);
    if (step == 3) {
        fill = kBad;
        ink = Qt::white;
    } else if (step == 4) {
        fill = kGood;
        ink = Qt::white;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawEllipse(badge + QPointF(0, 1.5), 19, 19);
    p.setBrush(fill);
    p.drawEllipse(badge, 18, 18);
    p.setFont(CDialogLook::Face(22));
    p.setPen(ink);
    p.drawText(QRectF(badge.x() - 18, badge.y() - 18, 36, 36), Qt::AlignCenter, QString::number(number));

    p.setFont(CDialogLook::Face(10));
    p.setPen(QColor(255, 255, 255, 190));
    p.drawText(QRectF(62, 14, 226, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("STEP %1 OF 4").arg(number));

    const QString text = CUpdateArt::Instruction(step);
    const QRectF box(62, 28, 226, 24);
    QFont f = CDialogLook::Face(17);
    while (f.pixelSize() > 9 && QFontMetricsF(f).horizontalAdvance(text) > box.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 60));
    p.drawText(box.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void PaintTransfer(QPainter& p)
{
    PaintLaptop(p, QPointF(72, 112));
    // The cable from the laptop to the robot, with the bytes on their way.
    QPainterPath cable;
    cable.moveTo(110, 106);
    cable.cubicTo(140, 122, 160, 78, 192, 92);
    p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    for (qreal t : {0.28, 0.5, 0.72}) {
        p.setPen(QPen(Qt::white, 1.6));
        p.setBrush(kAttention);
        p.drawEllipse(cable.pointAtPercent(t), 4.2, 4.2);
    }
    p.save();
    p.translate(224, 86);
    p.scale(0.72, 0.72);
    PaintRobot(p, QPointF(0, 0), Mood::Busy);
    p.restore();
    // The bar's slot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(QRectF(CUpdateArt::kProgressRect).adjusted(-4, -4, 4, 4), 8, 8);
}

} // namespace

int CUpdateArt::PictureOf(int step)
{
    switch (step) {
    case 0: return UpdateBmp::PowerOff;
    case 1: return UpdateBmp::PowerOn;
    case 2: return UpdateBmp::Transfer;
    case 3: return UpdateBmp::Failed;
    case 4: return UpdateBmp::Complete;
    default: return 0;
    }
}

QString CUpdateArt::Instruction(int step)
{
    switch (step) {
    case 0: return QStringLiteral("Switch the robot OFF");
    case 1: return QStringLiteral("Now switch the robot ON");
    case 2: return QStringLiteral("Wait, and do not unplug it");
    case 3: return QStringLiteral("The upgrade failed");
    case 4: return QStringLiteral("The upgrade is complete!");
    default: return {};
    }
}

void CUpdateArt::PaintStep(QPainter& p, int step)
{
    CDialogLook::PaintPlate(p, kSize, CDialogLook::Plate::Blue);
    PaintHeader(p, step);
    switch (step) {
    case 0:
        PaintRobot(p, QPointF(118, 98), Mood::Off);
        PaintSwitch(p, QRectF(178, 74, 34, 54), false);
        break;
    case 1:
        PaintRobot(p, QPointF(118, 98), Mood::On);
        PaintSwitch(p, QRectF(178, 74, 34, 54), true);
        break;
    case 2: PaintTransfer(p); break;
    case 3:
        PaintRobot(p, QPointF(150, 100), Mood::Failed);
        PaintVerdict(p, QPointF(194, 74), false);
        break;
    case 4:
        PaintRobot(p, QPointF(150, 100), Mood::Happy);
        PaintVerdict(p, QPointF(194, 74), true);
        break;
    default: break;
    }
}

void CUpdateArt::RegisterAll()
{
    CDialogArt& art = CDialogArt::Instance();
    if (art.Has(UpdateBmp::Complete))
        return;
    for (int step = 0; step <= 4; ++step)
        art.Register(PictureOf(step), kSize, [step](QPainter& p) { PaintStep(p, step); });
    const QSize button = kOkRect.size();
    art.Register(QStringLiteral("NEXTU"), button, [button](QPainter& p) {
        CDialogLook::PaintButton(p, button, QStringLiteral("NEXT"), kNextFace, Qt::white, false);
    });
    art.Register(QStringLiteral("NEXTD"), button, [button](QPainter& p) {
        CDialogLook::PaintButton(p, button, QStringLiteral("NEXT"), kNextFace, Qt::white, true);
    });
}

} // namespace tovik
