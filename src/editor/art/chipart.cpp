/*
 * Paints the chip pictures of the bank in design pixels and registers each painter with the
 * artwork registry, which calls it later at whatever device size the picture is shown at. Most
 * painters build on Body (shadow, rounded fill, optional band, top highlight) and then draw the
 * property box, the pictogram and a fitted caption on top. Colours come from the kind's family
 * through CArtStyle, so the chips of one palette page match. RegisterAll binds each bank id to a
 * lambda holding its kind or flags. A mask registered without a size takes its source picture's
 * size at that moment, so the source must already be registered.
 */
#include "chipart.h"

#include <QPainter>
#include <QPainterPath>

#include "artstyle.h"
#include "artwork.h"
#include "core/bitmapid.h"
#include "core/chipkinds.h"
#include "trayview/pictogram.h"

namespace tovik {

namespace {

using Family = CArtStyle::Family;

// The kind table's caption is decoded as UTF-8, so captions that are not plain ASCII keep their
// letters.
QString NameOf(int kind) { return QString::fromUtf8(CaptionName(kind)); }

// Kinds without parameters have no property box on their picture.
bool HasBox(int kind) { return KindRow(kind) != nullptr && KindRow(kind)->propertyBox; }

// The rounded body with its shadow and the darker caption band from `bandTop` down.
void Body(QPainter& p, const QRectF& body, qreal radius, const CArtStyle::Colours& c, qreal bandTop,
          qreal shadow)
{
    // The shadow goes down first so the body covers its inner part; alpha 70 is a little darker
    // than the default 60.
    CArtStyle::SoftShadow(p, body, radius, shadow, 70);
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(c.base);
    p.drawPath(shape);
    // A bandTop at or below the bottom skips the band. IfEnd and the markers pass 99, far below
    // their bottoms (17.5 and 23), so they come out in one flat colour.
    if (bandTop < body.bottom()) {
        p.save();
        // Clipping to the rounded shape lets a plain rectangle take on the lower rounded corners,
        // so the band needs no path of its own.
        p.setClipPath(shape);
        p.setBrush(c.band);
        p.drawRect(QRectF(body.left(), bandTop, body.width(), body.bottom() - bandTop));
        p.restore();
    }
    // A thin light edge on top gives the flat shape a little lift.
    p.save();
    // Only a strip one radius tall is kept, so just the top edge and the upper arcs of the outline
    // show, not the sides.
    p.setClipRect(QRectF(body.left(), body.top(), body.width(), radius));
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen inside the body edge instead of across it; the
    // radius shrinks by the same amount to keep the arcs concentric.
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    p.restore();
}

// The little white box a pupil clicks to set the chip's parameters.
void PropertyBox(QPainter& p, const QRectF& box, const CArtStyle::Colours& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 3, 3);
    p.setBrush(c.base);
    qreal y = box.center().y();
    // Three dots at offsets -3, 0 and +3 from the box centre, which fits well inside the 12-pixel
    // box.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(box.center().x() + i * 3.0, y), 1.1, 1.1);
}

} // namespace

// Body spans x 1 to 81 and y 0.5 to 53, with the band from 29.5; the caption sits in the body just
// above the band.
void CChipArt::PaintChip(QPainter& p, int kind)
{
    // FamilyOf gives Neutral for START and the markers, so those share one body colour.
    const auto c = CArtStyle::Of(CArtStyle::FamilyOf(kind));
    const QRectF body(1, 0.5, 80, 52.5);
    Body(p, body, 9, c, 29.5, 3);
    // The box runs from 67.5 to 79.5, leaving 1.5 pixels to the body's right edge at 81.
    if (HasBox(kind))
        PropertyBox(p, QRectF(67.5, 3.5, 12, 12), c);
    // For the remote control the pictogram moves left to 18 and the caption narrows to 45 pixels,
    // so the display (46 to 66) fits just before the property box at 67.5. The early return keeps
    // the centred layout below from drawing over it.
    if (kind == Kind::Remocon) {
        // The port number is written at the right of the top band, into a small display.
        CPictogram::Draw(p, kind, QRectF(18, 2, 14, 14), Qt::white, c.base);
        CArtStyle::FittedText(p, QRectF(3, 16.5, 45, 12.5), NameOf(kind), 10, 9, Qt::AlignCenter, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(c.band);
        p.drawRoundedRect(QRectF(46, 8.5, 20, 15.5), 4, 4);
        return;
    }
    // Centred on the body: 34 + 14 / 2 = 41, and the body's centre is 1 + 80 / 2 = 41. The caption
    // box 3 to 79 is centred on 41 as well.
    CPictogram::Draw(p, kind, QRectF(34, 2.5, 14, 14), Qt::white, c.base);
    CArtStyle::FittedText(p, QRectF(3, 16.5, 76, 12.5), NameOf(kind), 10, 9, Qt::AlignCenter, Qt::white);
}

void CChipArt::PaintIf(QPainter& p)
{
    const auto c = CArtStyle::Of(Family::IfElse);
    const QRectF body(1, 0.5, 172, 41.5);
    Body(p, body, 10, c, 24.5, 3);
    PropertyBox(p, QRectF(159.5, 3.5, 12, 12), c);
    CPictogram::Draw(p, Kind::If, QRectF(20, 3.5, 15, 15), Qt::white, c.base);
    // The caption sits right of the pictogram (20 to 35) and may shrink from 13 to 9 pixels.
    CArtStyle::FittedText(p, QRectF(36, 3, 30, 17), NameOf(Kind::If), 13, 9, Qt::AlignCenter, Qt::white);
    // The display the condition is written into (centred where the caption is centred).
    p.setPen(Qt::NoPen);
    p.setBrush(c.band);
    // The display runs from 70 to 157, stopping short of the property box at 159.5.
    p.drawRoundedRect(QRectF(70, 3.5, 87, 17), 5, 5);
    // Where each branch hangs: yes under the left column, no under the right one. A tick
    // and a cross in front of the words, so they read as answers, not as menus to open.
    auto label = [&](qreal centre, const QString& text, bool yes) {
        // The mark sits 15 left of the centre it is given, at y 33, about the middle of the band
        // from 24.5 to 42. Example for yes: x = 26, the tick spans 22.5 to 29.5, and the text
        // starts at 32.
        const qreal x = centre - 15, y = 33;
        QPen pen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (yes) {
            QPainterPath tick;
            tick.moveTo(x - 3.5, y);
            tick.lineTo(x - 1, y + 2.5);
            tick.lineTo(x + 3.5, y - 3);
            p.drawPath(tick);
        } else {
            p.drawLine(QPointF(x - 3, y - 3), QPointF(x + 3, y + 3));
            p.drawLine(QPointF(x - 3, y + 3), QPointF(x + 3, y - 3));
        }
        CArtStyle::FittedText(p, QRectF(x + 6, 26, 30, 14), text, 10, 9, Qt::AlignLeft | Qt::AlignVCenter,
                              Qt::white);
    };
    // The no label goes through the same layout at 133, so the cross lies at x 118 and its word
    // starts at 124.
    label(41, QStringLiteral("yes"), true);
    label(133, QStringLiteral("no"), false);
}

void CChipArt::PaintIfEnd(QPainter& p)
{
    const auto c = CArtStyle::Of(Family::Neutral);
    // The neutral end bar carries a dot in the IF colour, tying it to the IF picture it closes.
    const auto accent = CArtStyle::Of(Family::IfElse);
    const QRectF body(1, 0.5, 171, 17);
    Body(p, body, 7, c, 99, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(accent.base);
    p.drawEllipse(QPointF(10, 9), 3, 3);
    CArtStyle::FittedText(p, QRectF(20, 1, 133, 16), QStringLiteral("end IF"), 10, 9, Qt::AlignCenter,
                          Qt::white);
}

// Opaque markers first fill their whole 82 x 26 square with the canvas colour, so the corners and
// the shadow sit on canvas rather than on transparency.
void CChipArt::PaintMarker(QPainter& p, int kind, bool opaque)
{
    if (opaque)
        p.fillRect(QRectF(0, 0, 82, 26), CArtStyle::Canvas());
    const auto c = CArtStyle::Of(Family::Neutral);
    // The dot names the owner: Functions for CallEnd, While for LoopEnd, and IfElse for every
    // other kind, SensorEnd included.
    Family owner = kind == Kind::CallEnd ? Family::Functions
        : kind == Kind::LoopEnd          ? Family::While
                                         : Family::IfElse;
    const QRectF body(1, 0.5, 80, 22.5);
    Body(p, body, 8, c, 99, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(CArtStyle::Of(owner).base);
    p.drawEllipse(QPointF(10.5, 11.75), 3.2, 3.2);
    CPictogram::Draw(p, kind, QRectF(58, 4.5, 14, 14), Qt::white, c.base);
    CArtStyle::FittedText(p, QRectF(16, 2, 42, 19.5), QStringLiteral("end"), 10, 9, Qt::AlignCenter,
                          Qt::white);
}

void CChipArt::PaintConnector(QPainter& p)
{
    // The whole picture is filled with canvas colour. The neck from 14.5 to 26.5 is centred on
    // 20.5, half of the 41-pixel width.
    p.fillRect(QRectF(0, 0, 41, 6), CArtStyle::Canvas());
    p.setPen(Qt::NoPen);
    p.setBrush(CArtStyle::Connector());
    // A short neck in the middle: between chips it joins them, stacked it makes a dotted line.
    p.drawRoundedRect(QRectF(14.5, 0, 12, 6), 3, 3);
}

void CChipArt::PaintExpandIcon(QPainter& p, int family, bool expanded, int w, int h)
{
    // The family comes in as an int and is cast back to the enum; RegisterAll passes int(f).
    const auto c = CArtStyle::Of(static_cast<Family>(family));
    // Drawn opaquely over the chip, so the corners carry the chip's colour.
    p.fillRect(QRectF(0, 0, w, h), c.base);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    QPen pen(c.band, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    QPointF m(w / 2.0, h / 2.0);
    p.drawLine(QPointF(m.x() - 3, m.y()), QPointF(m.x() + 3, m.y()));
    // A minus is always drawn; a collapsed icon adds the vertical stroke and so shows a plus.
    if (!expanded)
        p.drawLine(QPointF(m.x(), m.y() - 3), QPointF(m.x(), m.y() + 3));
}

void CChipArt::RegisterAll()
{
    CArtwork& a = CArtwork::Instance();
    const QSize chip(Bmp::ChipWidth, Bmp::ChipHeight);
    const struct {
        int id;
        int kind;
    } chips[] = {
        {Bmp::Start, Kind::Start},         {Bmp::Calculate, Kind::Calculate},
        {Bmp::ContactSw, Kind::ContactSw}, {Bmp::Delay, Kind::Delay},
        {Bmp::Direction, Kind::Direction}, {Bmp::Call, Kind::Call},
        {Bmp::IrSensor, Kind::IrSensor},   {Bmp::Rand, Kind::Rand},
        {Bmp::LedMatrix, Kind::LedMatrix}, {Bmp::PortOff, Kind::PortOff},
        {Bmp::PortOn, Kind::PortOn},       {Bmp::Remocon, Kind::Remocon},
        {Bmp::Servo, Kind::Servo},         {Bmp::Var, Kind::Var},
        {Bmp::Voice, Kind::Voice},         {Bmp::While, Kind::While},
        {Bmp::Break, Kind::Break},         {Bmp::Loop, Kind::Loop},
    };
    for (const auto& e : chips) {
        // The kind is copied out first and captured by value. Capturing the loop reference instead
        // would leave the lambda pointing into the local table after RegisterAll returns.
        int kind = e.kind;
        a.Register(e.id, chip, [kind](QPainter& p) { PaintChip(p, kind); });
    }
    const QSize marker(Bmp::MarkerWidth, Bmp::MarkerHeight);
    // CallEnd is left transparent; SensorEnd and LoopEnd ask for the opaque canvas fill.
    a.Register(Bmp::CallEnd, marker, [](QPainter& p) { PaintMarker(p, Kind::CallEnd, false); });
    a.Register(Bmp::SensorEnd, marker, [](QPainter& p) { PaintMarker(p, Kind::SensorEnd, true); });
    a.Register(Bmp::LoopEnd, marker, [](QPainter& p) { PaintMarker(p, Kind::LoopEnd, true); });
    a.Register(Bmp::If, QSize(Bmp::IfWidth, Bmp::IfHeight), [](QPainter& p) { PaintIf(p); });
    a.Register(Bmp::IfEnd, QSize(Bmp::IfEndWidth, Bmp::IfEndHeight), [](QPainter& p) { PaintIfEnd(p); });
    a.Register(Bmp::Connector, QSize(Bmp::ConnectorWidth, Bmp::ConnectorHeight),
               [](QPainter& p) { PaintConnector(p); });

    // Masks: white where the picture is, black elsewhere, taken from a picture of their size.
    a.RegisterMask(Bmp::ChipMask, Bmp::Start);
    // The IF mask has its own size; the mask renderer scales If by the ratio of the two sizes and
    // cuts it at the right and bottom where the mask is smaller.
    a.RegisterMask(Bmp::IfMask, Bmp::If, QSize(Bmp::IfMaskWidth, Bmp::IfMaskHeight));
    // No size given, so IfEnd's size is read now; this works only because IfEnd was registered
    // above. The same holds for ChipMask with Start and for CallEnd below.
    a.RegisterMask(Bmp::IfEndMask, Bmp::IfEnd);
    a.RegisterMask(Bmp::SmallMarkerMask, Bmp::CallEnd);

    // The outer lambda takes the registry by reference, which is fine within this call. The
    // painter copies f, expanded, w and h because it is kept in the registry and runs long after
    // this call.
    auto icon = [&](int id, Family f, bool expanded, int w, int h) {
        a.Register(id, QSize(w, h), [=](QPainter& p) { PaintExpandIcon(p, int(f), expanded, w, h); });
    };
    icon(Bmp::LoopIconCollapsed, Family::While, false, Bmp::LoopIconWidth, Bmp::LoopIconHeight);
    icon(Bmp::LoopIconExpanded, Family::While, true, Bmp::LoopIconWidth, Bmp::LoopIconHeight);
    icon(Bmp::BranchIconCollapsed, Family::IfElse, false, Bmp::IconWidth, Bmp::IconHeight);
    icon(Bmp::BranchIconExpanded, Family::IfElse, true, Bmp::IconWidth, Bmp::IconHeight);
    icon(Bmp::CallIconCollapsed, Family::Functions, false, Bmp::IconWidth, Bmp::IconHeight);
    icon(Bmp::CallIconExpanded, Family::Functions, true, Bmp::IconWidth, Bmp::IconHeight);
}

} // namespace tovik
