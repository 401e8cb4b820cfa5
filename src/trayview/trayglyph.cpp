#include "trayglyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "traypages.h"

namespace tovik {

namespace {

// Every glyph is drawn in a 16 x 16 unit square.
struct Pen {
    QPainter& p;
    QColor ink;
    QColor cut;

    void Stroke(qreal w, const QColor& c) const
    {
        QPen pen(c, w);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    }
    void Stroke(qreal w) const { Stroke(w, ink); }
    void Fill(const QColor& c) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    }
    // An arc of a circle with an arrow head at its end; angles in degrees, counter-clockwise.
    void ArrowArc(QPointF c, qreal r, qreal from, qreal span, qreal w) const
    {
        Stroke(w);
        QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        p.drawArc(box, qRound(from * 16), qRound(span * 16));
        qreal end = qDegreesToRadians(from + span);
        QPointF tip(c.x() + r * qCos(end), c.y() - r * qSin(end));
        // The tangent at the end, in the direction of travel.
        qreal dir = span > 0 ? 1 : -1;
        QPointF t(-qSin(end) * dir, -qCos(end) * dir);
        QPointF n(-t.y(), t.x());
        qreal h = w * 1.9;
        QPainterPath head;
        head.moveTo(tip + t * h);
        head.lineTo(tip + n * h);
        head.lineTo(tip - n * h);
        head.closeSubpath();
        Fill(ink);
        p.drawPath(head);
    }
};

void Plus(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawEllipse(QRectF(1, 1, 14, 14));
    g.Stroke(2.2, g.cut);
    g.p.drawLine(QPointF(8, 4.6), QPointF(8, 11.4));
    g.p.drawLine(QPointF(4.6, 8), QPointF(11.4, 8));
}

void Gear(const Pen& g)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        qreal a = i * M_PI / teeth;
        qreal r = (i % 2 == 0) ? 7.6 : 5.6;
        QPointF q(8 + r * qCos(a - 0.18), 8 + r * qSin(a - 0.18));
        QPointF q2(8 + r * qCos(a + 0.18), 8 + r * qSin(a + 0.18));
        if (i == 0)
            gear.moveTo(q);
        else
            gear.lineTo(q);
        gear.lineTo(q2);
    }
    gear.closeSubpath();
    g.Fill(g.ink);
    g.p.drawPath(gear);
    g.Fill(g.cut);
    g.p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
}

void ServoArm(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawRoundedRect(QRectF(1, 6, 14, 9), 2, 2);
    g.Stroke(2.4);
    g.p.drawLine(QPointF(5, 6.5), QPointF(12.5, 1.8));
    g.Fill(g.ink);
    g.p.drawEllipse(QPointF(5, 6.5), 2.6, 2.6);
    g.Fill(g.cut);
    g.p.drawEllipse(QPointF(5, 6.5), 1.0, 1.0);
}

void Speaker(const Pen& g)
{
    QPainterPath s;
    s.moveTo(1, 5.5);
    s.lineTo(4.5, 5.5);
    s.lineTo(8.5, 2);
    s.lineTo(8.5, 14);
    s.lineTo(4.5, 10.5);
    s.lineTo(1, 10.5);
    s.closeSubpath();
    g.Fill(g.ink);
    g.p.drawPath(s);
    g.Stroke(1.5);
    g.p.drawArc(QRectF(6.5, 5, 6, 6), -60 * 16, 120 * 16);
    g.p.drawArc(QRectF(5.5, 2.2, 10, 11.6), -60 * 16, 120 * 16);
}

void Dots(const Pen& g)
{
    g.Fill(g.ink);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            g.p.drawEllipse(QPointF(2.5 + c * 3.7, 2.5 + r * 3.7), 1.45, 1.45);
}

void Lamp(const Pen& g, bool on)
{
    QPainterPath bulb;
    bulb.addEllipse(QRectF(4, 1.5, 8, 8));
    QPainterPath neck;
    neck.addRoundedRect(QRectF(5.8, 8, 4.4, 4.2), 1, 1);
    bulb = bulb.united(neck);
    if (on) {
        g.Fill(g.ink);
        g.p.drawPath(bulb);
        g.Stroke(1.3);
        const QPointF c(8, 5.5);
        for (qreal a : {150.0, 180.0, 30.0, 0.0, 90.0}) {
            qreal r = qDegreesToRadians(a);
            QPointF d(qCos(r), -qSin(r));
            g.p.drawLine(c + d * 6.3, c + d * 7.6);
        }
    } else {
        g.Stroke(1.4);
        g.p.drawPath(bulb);
    }
    g.Fill(g.ink);
    g.p.drawRoundedRect(QRectF(6, 12.6, 4, 2.4), 0.8, 0.8);
}

void XEquals(const Pen& g)
{
    g.Stroke(2.0);
    g.p.drawLine(QPointF(1.5, 4), QPointF(7, 12));
    g.p.drawLine(QPointF(7, 4), QPointF(1.5, 12));
    g.p.drawLine(QPointF(9.5, 6.2), QPointF(14.5, 6.2));
    g.p.drawLine(QPointF(9.5, 9.8), QPointF(14.5, 9.8));
}

void Calculator(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawRoundedRect(QRectF(1, 1, 14, 14), 2.5, 2.5);
    g.Stroke(1.4, g.cut);
    g.p.drawLine(QPointF(4.6, 3), QPointF(4.6, 6.6));   // +
    g.p.drawLine(QPointF(2.8, 4.8), QPointF(6.4, 4.8));
    g.p.drawLine(QPointF(9.6, 4.8), QPointF(13.2, 4.8)); // -
    g.p.drawLine(QPointF(3.2, 9.6), QPointF(6, 12.4));   // x
    g.p.drawLine(QPointF(6, 9.6), QPointF(3.2, 12.4));
    g.p.drawLine(QPointF(9.6, 11), QPointF(13.2, 11));   // division sign
    g.Fill(g.cut);
    g.p.drawEllipse(QPointF(11.4, 9.3), 0.75, 0.75);
    g.p.drawEllipse(QPointF(11.4, 12.7), 0.75, 0.75);
}

void Clock(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawEllipse(QRectF(1, 1, 14, 14));
    g.Stroke(1.6, g.cut);
    g.p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    g.p.drawLine(QPointF(8, 8), QPointF(11, 9.8));
}

void LoopArrow(const Pen& g)
{
    g.ArrowArc(QPointF(8, 8.4), 5.4, 120, -300, 1.9);
}

void StopSign(const Pen& g)
{
    QPainterPath oct;
    for (int i = 0; i < 8; ++i) {
        qreal a = qDegreesToRadians(22.5 + 45.0 * i);
        QPointF q(8 + 7.2 * qCos(a), 8 + 7.2 * qSin(a));
        if (i == 0)
            oct.moveTo(q);
        else
            oct.lineTo(q);
    }
    oct.closeSubpath();
    g.Fill(g.ink);
    g.p.drawPath(oct);
    g.Fill(g.cut);
    g.p.drawRoundedRect(QRectF(3.6, 6.8, 8.8, 2.4), 1, 1);
}

void Repeat(const Pen& g)
{
    g.ArrowArc(QPointF(8, 8), 5.8, 200, -150, 1.8);
    g.ArrowArc(QPointF(8, 8), 5.8, 20, -150, 1.8);
}

void Fork(const Pen& g)
{
    g.Stroke(2.0);
    g.p.drawLine(QPointF(8, 15), QPointF(8, 8.5));
    g.p.drawLine(QPointF(8, 8.5), QPointF(3.2, 3.8));
    g.p.drawLine(QPointF(8, 8.5), QPointF(12.8, 3.8));
    g.Fill(g.ink);
    for (qreal sx : {-1.0, 1.0}) {
        QPointF tip(8 + sx * 6.6, 2);
        QPainterPath h;
        h.moveTo(tip);
        h.lineTo(tip + QPointF(-sx * 4.4, 0.6));
        h.lineTo(tip + QPointF(-sx * 0.6, 4.4));
        h.closeSubpath();
        g.p.drawPath(h);
    }
}

void Remote(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawRoundedRect(QRectF(4, 4.5, 8, 11), 2, 2);
    g.Fill(g.cut);
    g.p.drawEllipse(QPointF(8, 7.6), 1.4, 1.4);
    g.p.drawEllipse(QPointF(6.2, 11.2), 0.9, 0.9);
    g.p.drawEllipse(QPointF(9.8, 11.2), 0.9, 0.9);
    g.Stroke(1.3);
    g.p.drawArc(QRectF(5, 1.4, 6, 4), 30 * 16, 120 * 16);
    g.p.drawArc(QRectF(3, -0.6, 10, 5.4), 35 * 16, 110 * 16);
}

void Eye(const Pen& g)
{
    QPainterPath eye;
    eye.moveTo(0.8, 8);
    eye.quadTo(8, -0.5, 15.2, 8);
    eye.quadTo(8, 16.5, 0.8, 8);
    eye.closeSubpath();
    g.Fill(g.ink);
    g.p.drawPath(eye);
    g.Fill(g.cut);
    g.p.drawEllipse(QPointF(8, 8), 3, 3);
    g.Fill(g.ink);
    g.p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
}

void Switch(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawRoundedRect(QRectF(1, 10, 14, 5), 1.5, 1.5);
    g.p.drawRoundedRect(QRectF(5.5, 6.5, 5, 4), 1, 1);
    g.p.drawEllipse(QRectF(4.5, 1.5, 7, 5.5));
}

void Dice(const Pen& g)
{
    g.Fill(g.ink);
    g.p.drawRoundedRect(QRectF(1.2, 1.2, 13.6, 13.6), 3, 3);
    g.Fill(g.cut);
    for (QPointF q : {QPointF(4.6, 4.6), QPointF(11.4, 4.6), QPointF(8, 8), QPointF(4.6, 11.4),
                      QPointF(11.4, 11.4)})
        g.p.drawEllipse(q, 1.35, 1.35);
}

} // namespace

void CTrayGlyph::Draw(QPainter& p, int id, const QRectF& box, const QColor& ink, const QColor& cut)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 16.0, box.height() / 16.0);
    Pen g{p, ink, cut};
    using namespace TrayBmp;
    switch (id) {
    case NewFunction: Plus(g); break;
    case DcMotor: Gear(g); break;
    case Servo: ServoArm(g); break;
    case Voice: Speaker(g); break;
    case DotMatrix: Dots(g); break;
    case PortOn: Lamp(g, true); break;
    case PortOff: Lamp(g, false); break;
    case Variable: XEquals(g); break;
    case Calculate: Calculator(g); break;
    case Delay: Clock(g); break;
    case While: LoopArrow(g); break;
    case Break: StopSign(g); break;
    case Loop: Repeat(g); break;
    case IfElse: Fork(g); break;
    case Remocon: Remote(g); break;
    case IrSensor: Eye(g); break;
    case ContactSw: Switch(g); break;
    case Rand: Dice(g); break;
    default: break;
    }
    p.restore();
}

} // namespace tovik
