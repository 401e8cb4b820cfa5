#include "pictogram.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "core/chipkind.h"
#include "typeface.h"

namespace tovik {

namespace {

// All shapes are drawn in a 16 x 16 unit square mapped onto the box.
struct Unit {
    QPainter& p;
    QColor ink;
    QColor cut;

    QPen Pen(qreal w) const
    {
        QPen pen(ink, w);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    void Stroke(qreal w) const
    {
        p.setPen(Pen(w));
        p.setBrush(Qt::NoBrush);
    }
    void Fill(const QColor& c) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    }
};

void Plus(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawEllipse(QRectF(1, 1, 14, 14));
    QPen bar(u.cut, 2.2);
    bar.setCapStyle(Qt::RoundCap);
    u.p.setPen(bar);
    u.p.drawLine(QPointF(8, 4.6), QPointF(8, 11.4));
    u.p.drawLine(QPointF(4.6, 8), QPointF(11.4, 8));
}

void Flag(const Unit& u)
{
    u.Stroke(1.6);
    u.p.drawLine(QPointF(3.5, 14.5), QPointF(3.5, 2));
    QPainterPath f;
    f.moveTo(3.5, 2.2);
    f.cubicTo(6.5, 0.8, 9, 4, 13.5, 2.6);
    f.lineTo(13.5, 9);
    f.cubicTo(9, 10.4, 6.5, 7.2, 3.5, 8.6);
    f.closeSubpath();
    u.Fill(u.ink);
    u.p.drawPath(f);
}

void Gear(const Unit& u)
{
    u.Fill(u.ink);
    QPainterPath g;
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        qreal a = i * 2 * M_PI / teeth;
        QPointF c(8 + 5.2 * qCos(a), 8 + 5.2 * qSin(a));
        g.addEllipse(c, 1.9, 1.9);
    }
    g.addEllipse(QPointF(8, 8), 5.4, 5.4);
    g.setFillRule(Qt::WindingFill);
    u.p.drawPath(g.simplified());
    u.Fill(u.cut);
    u.p.drawEllipse(QPointF(8, 8), 2.1, 2.1);
}

void Servo(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawRoundedRect(QRectF(1.5, 6.5, 13, 8), 2, 2);
    u.Fill(u.cut);
    u.p.drawEllipse(QPointF(5.5, 10.5), 2.4, 2.4);
    u.Stroke(2.0);
    u.p.drawLine(QPointF(5.5, 10.5), QPointF(11, 2.5));
    u.Fill(u.ink);
    u.p.drawEllipse(QPointF(5.5, 10.5), 1.2, 1.2);
}

void Speaker(const Unit& u)
{
    u.Fill(u.ink);
    QPainterPath s;
    s.moveTo(1.5, 6);
    s.lineTo(4.5, 6);
    s.lineTo(8.5, 2.5);
    s.lineTo(8.5, 13.5);
    s.lineTo(4.5, 10);
    s.lineTo(1.5, 10);
    s.closeSubpath();
    u.p.drawPath(s);
    u.Stroke(1.4);
    u.p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
    u.p.drawArc(QRectF(6.5, 2.5, 8.5, 11), -60 * 16, 120 * 16);
}

void Matrix(const Unit& u)
{
    u.Fill(u.ink);
    static const int on[3][3] = {{1, 0, 1}, {0, 1, 0}, {1, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            QPointF centre(3 + c * 5, 3 + r * 5);
            u.p.setOpacity(on[r][c] ? 1.0 : 0.45);
            u.p.drawEllipse(centre, 1.9, 1.9);
        }
    u.p.setOpacity(1.0);
}

void Bulb(const Unit& u, bool lit)
{
    QPainterPath b;
    b.addEllipse(QPointF(8, 6.5), 4.3, 4.3);
    b.addRoundedRect(QRectF(5.7, 9, 4.6, 4), 1, 1);
    b.setFillRule(Qt::WindingFill);
    b = b.simplified();
    if (lit) {
        u.Fill(u.ink);
        u.p.drawPath(b);
        u.Stroke(1.3);
        u.p.drawLine(QPointF(8, 0.3), QPointF(8, 0.9));
        u.p.drawLine(QPointF(1.2, 6.5), QPointF(1.8, 6.5));
        u.p.drawLine(QPointF(14.2, 6.5), QPointF(14.8, 6.5));
        u.p.drawLine(QPointF(2.9, 1.7), QPointF(3.4, 2.2));
        u.p.drawLine(QPointF(13.1, 1.7), QPointF(12.6, 2.2));
    } else {
        u.Stroke(1.4);
        u.p.drawPath(b);
    }
    u.Stroke(1.3);
    u.p.drawLine(QPointF(6.3, 15), QPointF(9.7, 15));
}

// The rounded bold face of the chip captions, so "x=" matches the names written beside it.
QFont LetterFace(qreal px) { return CTypeFace::Rounded(px); }

void Letters(const Unit& u, const QString& text, qreal px)
{
    u.p.setFont(LetterFace(px));
    u.p.setPen(u.ink);
    u.p.drawText(QRectF(-4, -2, 24, 18), Qt::AlignCenter, text);
}

void Calculator(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawRoundedRect(QRectF(2.5, 1, 11, 14.5), 2, 2);
    u.Fill(u.cut);
    u.p.drawRoundedRect(QRectF(4.3, 2.8, 7.4, 3.4), 0.8, 0.8);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            u.p.drawEllipse(QPointF(5.3 + c * 2.7, 8.4 + r * 2.4), 0.85, 0.85);
}

void Clock(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawEllipse(QPointF(8, 8.5), 6.8, 6.8);
    QPen hands(u.cut, 1.6);
    hands.setCapStyle(Qt::RoundCap);
    u.p.setPen(hands);
    u.p.drawLine(QPointF(8, 8.5), QPointF(8, 4.3));
    u.p.drawLine(QPointF(8, 8.5), QPointF(11, 10.2));
}

void CircleArrow(const Unit& u, qreal startDeg, qreal spanDeg, const QRectF& ring)
{
    u.Stroke(1.9);
    u.p.drawArc(ring, int(startDeg * 16), int(spanDeg * 16));
    // Arrow head at the end of the arc.
    qreal end = qDegreesToRadians(startDeg + spanDeg);
    QPointF c = ring.center();
    QPointF tip(c.x() + ring.width() / 2 * qCos(end), c.y() - ring.height() / 2 * qSin(end));
    qreal dir = end + (spanDeg > 0 ? M_PI / 2 : -M_PI / 2);
    QPointF d(qCos(dir), -qSin(dir));
    QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(tip + d * 2.8);
    head.lineTo(tip - n * 2.6 - d * 0.6);
    head.lineTo(tip + n * 2.6 - d * 0.6);
    head.closeSubpath();
    u.Fill(u.ink);
    u.p.drawPath(head);
}

void Repeat(const Unit& u)
{
    u.Stroke(1.9);
    QPainterPath a;
    a.moveTo(3, 9);
    a.lineTo(3, 6.5);
    a.quadTo(3, 4, 5.5, 4);
    a.lineTo(12, 4);
    u.p.drawPath(a);
    QPainterPath b;
    b.moveTo(13, 7);
    b.lineTo(13, 9.5);
    b.quadTo(13, 12, 10.5, 12);
    b.lineTo(4, 12);
    u.p.drawPath(b);
    u.Fill(u.ink);
    QPainterPath h1;
    h1.moveTo(14.5, 4);
    h1.lineTo(11, 1.2);
    h1.lineTo(11, 6.8);
    h1.closeSubpath();
    QPainterPath h2;
    h2.moveTo(1.5, 12);
    h2.lineTo(5, 9.2);
    h2.lineTo(5, 14.8);
    h2.closeSubpath();
    u.p.drawPath(h1);
    u.p.drawPath(h2);
}

void Break(const Unit& u)
{
    u.Stroke(1.8);
    QPainterPath wall;
    wall.moveTo(7, 2.5);
    wall.lineTo(2.5, 2.5);
    wall.lineTo(2.5, 13.5);
    wall.lineTo(7, 13.5);
    u.p.drawPath(wall);
    u.p.drawLine(QPointF(5.5, 8), QPointF(12.5, 8));
    u.Fill(u.ink);
    QPainterPath h;
    h.moveTo(15, 8);
    h.lineTo(11, 4.8);
    h.lineTo(11, 11.2);
    h.closeSubpath();
    u.p.drawPath(h);
}

void Fork(const Unit& u)
{
    u.Stroke(1.9);
    u.p.drawLine(QPointF(8, 15), QPointF(8, 8.5));
    QPainterPath l;
    l.moveTo(8, 9);
    l.quadTo(8, 6, 3.5, 4.5);
    QPainterPath r;
    r.moveTo(8, 9);
    r.quadTo(8, 6, 12.5, 4.5);
    u.p.drawPath(l);
    u.p.drawPath(r);
    u.Fill(u.ink);
    u.p.drawEllipse(QPointF(3, 4), 2, 2);
    u.p.drawEllipse(QPointF(13, 4), 2, 2);
}

void Remote(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawRoundedRect(QRectF(4.5, 1, 7, 15), 2.4, 2.4);
    u.Fill(u.cut);
    u.p.drawEllipse(QPointF(8, 4.3), 1.6, 1.6);
    u.p.drawEllipse(QPointF(6.6, 8.6), 0.9, 0.9);
    u.p.drawEllipse(QPointF(9.4, 8.6), 0.9, 0.9);
    u.p.drawEllipse(QPointF(6.6, 11.6), 0.9, 0.9);
    u.p.drawEllipse(QPointF(9.4, 11.6), 0.9, 0.9);
}

void Eye(const Unit& u)
{
    QPainterPath e;
    e.moveTo(0.8, 8);
    e.quadTo(8, -1, 15.2, 8);
    e.quadTo(8, 17, 0.8, 8);
    u.Fill(u.ink);
    u.p.drawPath(e);
    u.Fill(u.cut);
    u.p.drawEllipse(QPointF(8, 8), 3, 3);
    u.Fill(u.ink);
    u.p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
}

void Switch(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawRoundedRect(QRectF(1.5, 9, 13, 5.5), 1.6, 1.6);
    u.p.drawRoundedRect(QRectF(5, 5.5, 6, 4.5), 1, 1);
    u.Stroke(1.5);
    u.p.drawLine(QPointF(8, 0.8), QPointF(8, 3.2));
    u.p.drawLine(QPointF(6.7, 2), QPointF(8, 3.3));
    u.p.drawLine(QPointF(9.3, 2), QPointF(8, 3.3));
}

void Dice(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    u.Fill(u.cut);
    for (QPointF d : {QPointF(5, 5), QPointF(11, 5), QPointF(8, 8), QPointF(5, 11), QPointF(11, 11)})
        u.p.drawEllipse(d, 1.3, 1.3);
}

void Blocks(const Unit& u)
{
    u.Fill(u.ink);
    u.p.drawRoundedRect(QRectF(1.5, 1.5, 13, 4), 1.3, 1.3);
    u.p.drawRoundedRect(QRectF(4.5, 6.5, 10, 3.5), 1.2, 1.2);
    u.p.drawRoundedRect(QRectF(4.5, 11, 10, 3.5), 1.2, 1.2);
    u.p.drawRect(QRectF(1.5, 4, 2, 10.5));
}

void EndMark(const Unit& u)
{
    u.Stroke(1.8);
    QPainterPath a;
    a.moveTo(13, 3);
    a.lineTo(13, 7);
    a.quadTo(13, 11, 9, 11);
    a.lineTo(3.5, 11);
    u.p.drawPath(a);
    u.Fill(u.ink);
    QPainterPath h;
    h.moveTo(1, 11);
    h.lineTo(5, 7.8);
    h.lineTo(5, 14.2);
    h.closeSubpath();
    u.p.drawPath(h);
}

} // namespace

void CPictogram::Draw(QPainter& p, int kind, const QRectF& box, const QColor& ink, const QColor& cut)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 16.0, box.height() / 16.0);
    Unit u{p, ink, cut};
    switch (kind) {
    case NewFunction: Plus(u); break;
    case Kind::Start: Flag(u); break;
    case Kind::Direction: Gear(u); break;
    case Kind::Servo: Servo(u); break;
    case Kind::Voice: Speaker(u); break;
    case Kind::LedMatrix: Matrix(u); break;
    case Kind::PortOn: Bulb(u, true); break;
    case Kind::PortOff: Bulb(u, false); break;
    case Kind::Var: Letters(u, QStringLiteral("x="), 11); break;
    case Kind::Calculate: Calculator(u); break;
    case Kind::Delay: Clock(u); break;
    case Kind::While: CircleArrow(u, 120, 290, QRectF(2, 2.5, 12, 12)); break;
    case Kind::Loop: Repeat(u); break;
    case Kind::Break: Break(u); break;
    case Kind::If: Fork(u); break;
    case Kind::Remocon: Remote(u); break;
    case Kind::IrSensor: Eye(u); break;
    case Kind::ContactSw: Switch(u); break;
    case Kind::Rand: Dice(u); break;
    case Kind::Call: Blocks(u); break;
    case Kind::LoopEnd:
    case Kind::SensorEnd:
    case Kind::RandEnd:
    case Kind::CallEnd:
    case Kind::IfEnd: EndMark(u); break;
    default: break;
    }
    p.restore();
}

} // namespace tovik
