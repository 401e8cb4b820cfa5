/*
 * Paints the window's own pieces and registers each under its ViewBmp id: the background with top
 * bar, menu words and canvas panel, the round top-bar buttons in up and pressed states, the link
 * status pills, the zoom and undo/redo tiles, and two cursors. PaintMargins is not registered. It
 * paints straight onto a widget, repeating the background's gradients scaled by a factor so the
 * area around the scaled background blends in. Many pieces first fill their whole square with the
 * bar or page colour, so their rounded corners match what lies behind them. Registration relies on
 * neighbouring ids: a button's pressed picture sits at its up id minus one, and undo/redo's other
 * two states at up - 1 and up + 1.
 */
#include "viewart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "artstyle.h"
#include "artwork.h"

namespace tovik {

namespace {

// The menu words of the background and the rectangles their click areas cover.
struct CWord {
    // The click area in the background's design pixels; the text is plain ASCII, read as Latin-1.
    QRectF rect;
    const char* text;
};
const CWord kWords[] = {
    {QRectF(140, 33, 34, 15), "File"},
    {QRectF(210, 33, 60, 15), "RS232"},
    {QRectF(308, 33, 34, 15), "Mode"},
    {QRectF(394, 33, 34, 15), "Help"},
};

// Keyed on the up id alone. RegisterAll passes the up id for pressed pictures too, and BlankUp
// falls to the grey default.
QColor ButtonColour(int role)
{
    switch (role) {
    case ViewBmp::DownUp: return QColor(0x3B, 0x82, 0xF6);
    case ViewBmp::RunUp: return QColor(0x22, 0xA5, 0x5B);
    case ViewBmp::StopUp: return QColor(0xE5, 0x48, 0x4D);
    case ViewBmp::WwwUp: return QColor(0x8B, 0x5C, 0xF6);
    case ViewBmp::ExitUp: return QColor(0x5B, 0x67, 0x7D);
    default: return QColor(0x93, 0xA0, 0xB4);
    }
}

// Blank gets an empty label, which makes PaintButton draw a ring instead of an icon and a word.
QString ButtonLabel(int role)
{
    switch (role) {
    case ViewBmp::DownUp: return QStringLiteral("Down");
    case ViewBmp::RunUp: return QStringLiteral("Run");
    case ViewBmp::StopUp: return QStringLiteral("Stop");
    case ViewBmp::WwwUp: return QStringLiteral("WWW");
    case ViewBmp::ExitUp: return QStringLiteral("Exit");
    default: return {};
    }
}

// Icons are drawn around c, within about 9 pixels of it, with a 3-pixel white pen using round caps
// and joins.
void ButtonIcon(QPainter& p, int role, QPointF c)
{
    QPen pen(Qt::white, 3.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (role) {
    case ViewBmp::DownUp: {
        // The shaft runs from -9 to 3 and the two head strokes meet at its tip (0, 3), just above
        // the bottom of the open tray at y 7.
        p.drawLine(c + QPointF(0, -9), c + QPointF(0, 3));
        p.drawLine(c + QPointF(-5.5, -2.5), c + QPointF(0, 3));
        p.drawLine(c + QPointF(5.5, -2.5), c + QPointF(0, 3));
        QPainterPath tray;
        tray.moveTo(c + QPointF(-9, 1));
        tray.lineTo(c + QPointF(-9, 7));
        tray.lineTo(c + QPointF(9, 7));
        tray.lineTo(c + QPointF(9, 1));
        p.drawPath(tray);
        break;
    }
    case ViewBmp::RunUp: {
        QPainterPath tri;
        tri.moveTo(c + QPointF(-5, -8));
        tri.lineTo(c + QPointF(8, 0));
        tri.lineTo(c + QPointF(-5, 8));
        tri.closeSubpath();
        // Filled white while the round-joined pen is still set, so the triangle gets softened
        // corners.
        p.setBrush(Qt::white);
        p.drawPath(tri);
        break;
    }
    case ViewBmp::StopUp:
        // No pen here, so the square stays exactly 14 pixels with no stroke around it.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 7, 14, 14), 3, 3);
        break;
    case ViewBmp::WwwUp:
        // QPainter keeps its own copy of the pen, so the changed width needs another setPen to
        // take effect.
        pen.setWidthF(2.0);
        p.setPen(pen);
        // A circle, a narrow 4 by 9 ellipse for the meridian and a line for the equator.
        p.drawEllipse(c, 9, 9);
        p.drawEllipse(c, 4, 9);
        p.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
        break;
    case ViewBmp::ExitUp: {
        pen.setWidthF(2.6);
        p.setPen(pen);
        QPainterPath door;
        // A door frame open on its right, and an arrow leaving through it from -2 to 9.
        door.moveTo(c + QPointF(1, -8));
        door.lineTo(c + QPointF(-7, -8));
        door.lineTo(c + QPointF(-7, 8));
        door.lineTo(c + QPointF(1, 8));
        p.drawPath(door);
        p.drawLine(c + QPointF(-2, 0), c + QPointF(9, 0));
        p.drawLine(c + QPointF(5, -4), c + QPointF(9, 0));
        p.drawLine(c + QPointF(5, 4), c + QPointF(9, 0));
        break;
    }
    default: break;
    }
}

// simplified() merges overlapping subpaths into one outline, so the cursor's arrows and centre
// square get one border with no inner seams.
QPainterPath Outlined(const QPainterPath& path) { return path.simplified(); }

void CursorShape(QPainter& p, const QPainterPath& shape)
{
    p.setRenderHint(QPainter::Antialiasing);
    // A dark 1.6-pixel outline around a white fill keeps the cursor visible on light and dark
    // ground.
    QPen outline(QColor(0x1F, 0x29, 0x37), 1.6);
    outline.setJoinStyle(Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawPath(shape);
}

} // namespace

void CViewArt::PaintBackground(QPainter& p)
{
    const qreal w = ViewBmp::BackgroundWidth, h = ViewBmp::BackgroundHeight;
    // A 4 percent lighter-to-darker fall from top to bottom; PaintMargins repeats it so the
    // margins match.
    QLinearGradient page(0, 0, 0, h);
    page.setColorAt(0, CArtStyle::Page().lighter(104));
    page.setColorAt(1, CArtStyle::Page().darker(104));
    p.fillRect(QRectF(0, 0, w, h), page);

    // The top bar with the menu words and the product name.
    QLinearGradient bar(0, 0, 0, 70);
    bar.setColorAt(0, CArtStyle::TopBar().lighter(118));
    bar.setColorAt(1, CArtStyle::TopBar());
    // The bar fills rows 0 to 69, and the 1-pixel translucent line at 69 is its bottom edge.
    p.fillRect(QRectF(0, 0, w, 69), bar);
    p.fillRect(QRectF(0, 69, w, 1), QColor(0, 0, 0, 40));
    for (const CWord& word : kWords) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 30));
        // The pill is 9 pixels wider and 6 taller on each side, so its height is 15 + 12 = 27; a
        // radius of 13.5, half of that, gives fully round ends.
        p.drawRoundedRect(word.rect.adjusted(-9, -6, 9, 6), 13.5, 13.5);
        CArtStyle::FittedText(p, word.rect.adjusted(-8, -4, 8, 4), QString::fromLatin1(word.text), 13, 9,
                              Qt::AlignCenter, Qt::white);
    }
    // The product name may shrink from 22 to 12 pixels to fit its 72 x 34 box.
    CArtStyle::FittedText(p, QRectF(594, 20, 72, 34), QStringLiteral("Tovik"), 22, 12, Qt::AlignCenter,
                          QColor(0xFF, 0xD1, 0x66));
    // Soft wells behind undo and redo and behind the zoom switch.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // Wells from 444 to 502 and from 506 to 588.
    p.drawRoundedRect(QRectF(444, 20, 58, 41), 12, 12);
    p.drawRoundedRect(QRectF(506, 20, 82, 41), 12, 12);

    // The canvas panel.
    const QRectF canvas(28, 72, 968, 668);
    // The shadow goes under the panel before the fill covers its inner part.
    CArtStyle::SoftShadow(p, canvas, 8, 5, 50);
    p.setBrush(CArtStyle::Canvas());
    p.setPen(QPen(QColor(0xC4, 0xCF, 0xDE), 1.0));
    // The half-pixel inset keeps the 1-pixel border on whole pixels inside the panel.
    p.drawRoundedRect(canvas.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// client is the widget's area, surface is where the scaled background lies, and factor is
// design-to-surface scale. The gradients are anchored at surface.top(), so each margin row matches
// the background row beside it. Example: factor 1.5 with the surface at top 0 puts the bar from 0
// to 103.5 and the dark line from 103.5 to 105.
void CViewArt::PaintMargins(QPainter& p, const QRect& client, const QRect& surface, double factor)
{
    p.save();
    QRegion margins = QRegion(client).subtracted(QRegion(surface));
    // IntersectClip keeps any clip the caller set and paints only outside the surface.
    p.setClipRegion(margins, Qt::IntersectClip);
    const qreal top = surface.top();
    const qreal height = ViewBmp::BackgroundHeight * factor;
    QLinearGradient page(0, top, 0, top + height);
    page.setColorAt(0, CArtStyle::Page().lighter(104));
    page.setColorAt(1, CArtStyle::Page().darker(104));
    p.fillRect(client, page);
    const qreal barBottom = top + 69 * factor;
    QLinearGradient bar(0, top, 0, top + 70 * factor);
    bar.setColorAt(0, CArtStyle::TopBar().lighter(118));
    bar.setColorAt(1, CArtStyle::TopBar());
    // The bar fill starts at the client's top, which can lie above the surface, and runs down to
    // the scaled bar bottom.
    p.fillRect(QRectF(client.left(), client.top(), client.width(), barBottom - client.top()), bar);
    p.fillRect(QRectF(client.left(), barBottom, client.width(), factor), QColor(0, 0, 0, 40));
    // Restoring drops the margin clip, so later painting reaches the surface again.
    p.restore();
}

void CViewArt::PaintButton(QPainter& p, int role, bool pressed)
{
    const qreal s = ViewBmp::ButtonSize;
    // Stretched over the whole button, so the corners carry the bar's colour.
    QLinearGradient bar(0, -7, 0, 63);
    bar.setColorAt(0, CArtStyle::TopBar().lighter(118));
    bar.setColorAt(1, CArtStyle::TopBar());
    p.fillRect(QRectF(0, 0, s, s), bar);
    QColor face = ButtonColour(role);
    if (pressed)
        face = face.darker(125);
    // Pressing moves the circle's top-left corner 1 pixel in and narrows it by 1, so its right
    // edge stays at 57 and its bottom at 56.
    const qreal shift = pressed ? 1.0 : 0.0;
    const QRectF circle(3 + shift, 2 + shift, 54 - shift, 54 - shift);
    p.setPen(Qt::NoPen);
    // Three shadow ellipses, largest first, each moved down by g and widened by g. Up: g is 2.7,
    // 1.8 and 0.9 at alpha 30. Pressed: 1.2, 0.8 and 0.4 at alpha 18, so the button looks pushed
    // in.
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, pressed ? 18 : 30));
        qreal g = pressed ? i * 0.4 : i * 0.9;
        p.drawEllipse(circle.adjusted(-g * 0.5, g, g * 0.5, g + 0.5));
    }
    p.setBrush(face);
    p.drawEllipse(circle);
    p.setBrush(QColor(255, 255, 255, pressed ? 14 : 36));
    // A faint gloss over the top 45 percent of the circle, dimmer when pressed.
    p.drawEllipse(QRectF(circle.left() + 6, circle.top() + 3, circle.width() - 12, circle.height() * 0.45));
    QString label = ButtonLabel(role);
    QPointF c = circle.center();
    // A blank button gets a ring 9 pixels inside the circle and stops there.
    if (label.isEmpty()) {
        p.setPen(QPen(QColor(255, 255, 255, 140), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(9, 9, -9, -9));
        return;
    }
    // The icon sits 6 above the centre and the word in a 14-pixel row starting 7 below it.
    ButtonIcon(p, role, QPointF(c.x(), c.y() - 6));
    CArtStyle::FittedText(p, QRectF(circle.left() + 6, c.y() + 7, circle.width() - 12, 14), label, 11, 9,
                          Qt::AlignCenter, Qt::white);
}

void CViewArt::PaintLinkStatus(QPainter& p, bool up)
{
    const QRectF r(0, 0, ViewBmp::StatusWidth, ViewBmp::StatusHeight);
    // The corners take the shade the page gradient ends in.
    p.fillRect(r, CArtStyle::Page().darker(104));
    p.setPen(Qt::NoPen);
    p.setBrush(up ? QColor(0x22, 0xA5, 0x5B) : QColor(0xE5, 0x48, 0x4D));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 3, 3);
    // Minimum and maximum are both 9, so this text never shrinks.
    CArtStyle::FittedText(p, QRectF(12, 0, 24, 16), up ? QStringLiteral("ON") : QStringLiteral("OFF"), 9, 9,
                          Qt::AlignCenter, Qt::white);
}

void CViewArt::PaintLinkVirtual(QPainter& p)
{
    const QRectF r(0, 0, ViewBmp::StatusWidth, ViewBmp::StatusHeight);
    p.fillRect(r, CArtStyle::Page().darker(104));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8B, 0x5C, 0xF6));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    p.setBrush(Qt::white);
    // A small white screen with two dots. Its word has only 23 pixels and may shrink down to 6.
    p.drawRoundedRect(QRectF(3.5, 4, 9, 8), 2, 2);
    p.setBrush(QColor(0x8B, 0x5C, 0xF6));
    p.drawEllipse(QPointF(6.3, 8), 1.1, 1.1);
    p.drawEllipse(QPointF(9.7, 8), 1.1, 1.1);
    CArtStyle::FittedText(p, QRectF(13, 0, 23, 16), QStringLiteral("ON"), 9, 6, Qt::AlignCenter, Qt::white);
}

void CViewArt::PaintZoom(QPainter& p, bool fifty, bool selected)
{
    const qreal s = ViewBmp::ZoomSize;
    // The bar colour made darker, the same for every zoom tile, like the undo tiles.
    p.fillRect(QRectF(0, 0, s, s), CArtStyle::TopBar().darker(115));
    p.setPen(Qt::NoPen);
    // Selected: a solid white tile with bar-coloured text. Otherwise a faint tile with near-white
    // text.
    p.setBrush(selected ? QColor(255, 255, 255) : QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(1.5, 1.5, s - 3, s - 3), 8, 8);
    CArtStyle::FittedText(p, QRectF(2, 2, s - 4, s - 4),
                          fifty ? QStringLiteral("50%") : QStringLiteral("100%"), 10, 9, Qt::AlignCenter,
                          selected ? CArtStyle::TopBar() : QColor(255, 255, 255, 220));
}

void CViewArt::PaintUndo(QPainter& p, bool redo, int state)
{
    const qreal s = ViewBmp::UndoSize;
    p.fillRect(QRectF(0, 0, s, s), CArtStyle::TopBar().darker(115));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // State 0 is the normal tile, 1 a brighter one, and 2 a faint tile whose ink also drops to
    // alpha 80.
    p.setBrush(QColor(255, 255, 255, state == 1 ? 70 : state == 2 ? 18 : 40));
    p.drawRoundedRect(QRectF(1.5, 1.5, s - 3, s - 3), 8, 8);
    // A hook-shaped arrow: back to the left for undo, mirrored for redo.
    if (redo) {
        // Translating by s and then scaling x by -1 maps x to s - x. The square tile is drawn
        // before, so only the arrow is mirrored.
        p.translate(s, 0);
        p.scale(-1, 1);
    }
    const QColor ink(255, 255, 255, state == 2 ? 80 : 235);
    QPen pen(ink, 2.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    // The hook runs right from 9 to 16, curves down to y 21 and comes back to 12; the head opens
    // from its start at (8, 11).
    hook.moveTo(9, 11);
    hook.lineTo(16, 11);
    hook.cubicTo(23, 11, 23, 21, 16, 21);
    hook.lineTo(12, 21);
    p.drawPath(hook);
    QPainterPath head;
    head.moveTo(12.5, 6.5);
    head.lineTo(8, 11);
    head.lineTo(12.5, 15.5);
    p.drawPath(head);
}

void CViewArt::PaintDragCursor(QPainter& p)
{
    // Four arrows from the centre: "this chip moves with you". Hot spot at the centre.
    QPainterPath arrows;
    const QPointF c(16, 16);
    // One up-pointing arrow is rotated 0, 90, 180 and 270 degrees about (16, 16); each shaft
    // starts 2 pixels out and its tip reaches 14.5 out.
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(90 * i);
        QPainterPath a;
        a.moveTo(-2.2, -2);
        a.lineTo(-2.2, -9);
        a.lineTo(-5.5, -9);
        a.lineTo(0, -14.5);
        a.lineTo(5.5, -9);
        a.lineTo(2.2, -9);
        a.lineTo(2.2, -2);
        a.closeSubpath();
        arrows.addPath(t.map(a));
    }
    // The centre square fills the gap between the four shafts so they join into one shape.
    arrows.addRect(QRectF(c.x() - 2.2, c.y() - 2.2, 4.4, 4.4));
    CursorShape(p, Outlined(arrows));
}

void CViewArt::PaintBoxCursor(QPainter& p)
{
    // A pencil: "set this chip". Hot spot at its tip, the bottom-left corner.
    QPainterPath pencil;
    // The tip is at (2, 30), the rounded end is near (28, 4), and the body lies between.
    pencil.moveTo(2, 30);
    pencil.lineTo(4, 22);
    pencil.lineTo(22, 4);
    pencil.quadTo(25, 1, 28, 4);
    pencil.quadTo(31, 7, 28, 10);
    pencil.lineTo(10, 28);
    pencil.closeSubpath();
    CursorShape(p, pencil);
    // Two cross strokes divide the outline into tip, shaft and end.
    p.setPen(QPen(QColor(0x1F, 0x29, 0x37), 1.4));
    p.drawLine(QPointF(4, 22), QPointF(10, 28));
    p.drawLine(QPointF(19, 7), QPointF(25, 13));
    // The small triangle at the very tip is filled dark.
    p.setBrush(QColor(0x1F, 0x29, 0x37));
    QPainterPath tip;
    tip.moveTo(2, 30);
    tip.lineTo(3, 26);
    tip.lineTo(6, 29);
    tip.closeSubpath();
    p.drawPath(tip);
}

void CViewArt::RegisterAll()
{
    CArtwork& a = CArtwork::Instance();
    a.Register(ViewBmp::Background, QSize(ViewBmp::BackgroundWidth, ViewBmp::BackgroundHeight),
               [](QPainter& p) { PaintBackground(p); });
    const QSize button(ViewBmp::ButtonSize, ViewBmp::ButtonSize);
    // BlankUp is included; with no label it gets the ring picture and the grey colour.
    for (int up : {ViewBmp::BlankUp, ViewBmp::DownUp, ViewBmp::RunUp, ViewBmp::StopUp, ViewBmp::WwwUp,
                   ViewBmp::ExitUp}) {
        a.Register(up, button, [up](QPainter& p) { PaintButton(p, up, false); });
        // The pressed picture goes at up - 1 but is painted for the up id, so colour and label
        // match.
        a.Register(up - 1, button, [up](QPainter& p) { PaintButton(p, up, true); });
    }
    const QSize status(ViewBmp::StatusWidth, ViewBmp::StatusHeight);
    a.Register(ViewBmp::LinkUp, status, [](QPainter& p) { PaintLinkStatus(p, true); });
    a.Register(ViewBmp::LinkDown, status, [](QPainter& p) { PaintLinkStatus(p, false); });
    a.Register(ViewBmp::LinkVirtual, status, [](QPainter& p) { PaintLinkVirtual(p); });
    const QSize zoom(ViewBmp::ZoomSize, ViewBmp::ZoomSize);
    a.Register(ViewBmp::Zoom100On, zoom, [](QPainter& p) { PaintZoom(p, false, true); });
    a.Register(ViewBmp::Zoom100Off, zoom, [](QPainter& p) { PaintZoom(p, false, false); });
    a.Register(ViewBmp::Zoom50On, zoom, [](QPainter& p) { PaintZoom(p, true, true); });
    a.Register(ViewBmp::Zoom50Off, zoom, [](QPainter& p) { PaintZoom(p, true, false); });
    const QSize undo(ViewBmp::UndoSize, ViewBmp::UndoSize);
    for (bool redo : {false, true}) {
        // Each of undo and redo registers three states: 0 at up, 1 at up - 1, 2 at up + 1.
        const int up = redo ? ViewBmp::RedoUp : ViewBmp::UndoUp;
        a.Register(up, undo, [redo](QPainter& p) { PaintUndo(p, redo, 0); });
        a.Register(up - 1, undo, [redo](QPainter& p) { PaintUndo(p, redo, 1); });
        a.Register(up + 1, undo, [redo](QPainter& p) { PaintUndo(p, redo, 2); });
    }
    const QSize cursor(ViewBmp::CursorSize, ViewBmp::CursorSize);
    a.Register(ViewBmp::DragCursor, cursor, [](QPainter& p) { PaintDragCursor(p); });
    a.Register(ViewBmp::BoxCursor, cursor, [](QPainter& p) { PaintBoxCursor(p); });
}

} // namespace tovik
