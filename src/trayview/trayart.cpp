#include "trayart.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "core/chipkinds.h"
#include "pictogram.h"
#include "traypages.h"
#include "typeface.h"

namespace tovik {

namespace {

constexpr int kCacheLimit = 600;

QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

int PageOfItem(int id)
{
    if (id == TrayBmp::UserFunction)
        return 1;
    for (int p = 1; p <= 5; ++p)
        for (int item : CTrayPages::Page(p).items)
            if (item == id)
                return p;
    return 0;
}

// The chip kind an item button creates, whose pictogram it shows; the New button shows
// the plus sign.
int KindOfItem(int id)
{
    switch (id) {
    case TrayBmp::NewFunction: return CPictogram::NewFunction;
    case TrayBmp::DcMotor: return Kind::Direction;
    case TrayBmp::Servo: return Kind::Servo;
    case TrayBmp::Voice: return Kind::Voice;
    case TrayBmp::DotMatrix: return Kind::LedMatrix;
    case TrayBmp::PortOn: return Kind::PortOn;
    case TrayBmp::PortOff: return Kind::PortOff;
    case TrayBmp::Variable: return Kind::Var;
    case TrayBmp::Calculate: return Kind::Calculate;
    case TrayBmp::Delay: return Kind::Delay;
    case TrayBmp::While: return Kind::While;
    case TrayBmp::Break: return Kind::Break;
    case TrayBmp::Loop: return Kind::Loop;
    case TrayBmp::IfElse: return Kind::If;
    case TrayBmp::Remocon: return Kind::Remocon;
    case TrayBmp::IrSensor: return Kind::IrSensor;
    case TrayBmp::ContactSw: return Kind::ContactSw;
    case TrayBmp::Rand: return Kind::Rand;
    default: return Kind::Any; // draws nothing
    }
}

QString LabelOf(int id)
{
    if (id == TrayBmp::NewFunction)
        return QStringLiteral("New");
    return QString::fromUtf8(PaletteName(KindOfItem(id)));
}

const char* TabLabel(int page)
{
    static const char* labels[] = {"Functions", "Chips", "Delay", "While", "IF Else"};
    return labels[page - 1];
}

// Text in one line, or in two lines broken at the last space, at the largest size up to
// `px` that fits the box; centred both ways.
void FittedLabel(QPainter& p, const QRectF& box, const QString& text, qreal px, const QColor& colour)
{
    QStringList lines{text};
    int space = text.lastIndexOf(QLatin1Char(' '));
    // Never smaller than 9 pixels: below that a child cannot read it.
    for (qreal size = px; size >= 9.0; size -= 0.5) {
        QFont f = CTrayArt::Face(size);
        QFontMetricsF fm(f);
        bool oneFits = fm.horizontalAdvance(text) <= box.width();
        if (!oneFits && space > 0) {
            QStringList two{text.left(space), text.mid(space + 1)};
            bool twoFit = fm.horizontalAdvance(two[0]) <= box.width() &&
                fm.horizontalAdvance(two[1]) <= box.width() && fm.height() * 2 <= box.height() + 2;
            if (twoFit) {
                lines = two;
                p.setFont(f);
                break;
            }
        }
        if (oneFits || size - 0.5 < 6.0) {
            p.setFont(f);
            break;
        }
    }
    QFontMetricsF fm(p.font());
    qreal lineHeight = fm.ascent() + fm.descent() * 0.4;
    qreal top = box.center().y() - lineHeight * lines.size() / 2.0;
    p.setPen(colour);
    for (const QString& line : lines) {
        qreal w = fm.horizontalAdvance(line);
        p.drawText(QPointF(box.center().x() - w / 2.0, top + fm.ascent()), line);
        top += lineHeight;
    }
}

void PaintBackground(QPainter& p)
{
    const CTrayArt::Colours grey = CTrayArt::PageColours(0);
    QRectF frame(0.75, 0.75, 112.5, 672.5);
    QLinearGradient fill(0, 0, 0, 674);
    fill.setColorAt(0, QColor(0xF5, 0xF8, 0xFC));
    fill.setColorAt(1, QColor(0xE8, 0xED, 0xF4));
    p.setPen(QPen(QColor(0xC3, 0xCD, 0xDB), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(frame, 14, 14);

    // A soft well behind the accordion (tabs and panel always span y 85 to 526).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xDF, 0xE6, 0xF0));
    p.drawRoundedRect(QRectF(5, 11, 104, 450), 12, 12);

    // The trash: a drop zone with a friendly bin, in the trash rectangle (38, 638)-(125, 726).
    p.save();
    p.translate(13, 568);
    QPen dash(QColor(0xAE, 0xBA, 0xCB), 1.6, Qt::DashLine, Qt::RoundCap);
    dash.setDashPattern({3.0, 2.5});
    p.setPen(dash);
    p.setBrush(QColor(0xE4, 0xEA, 0xF2));
    p.drawRoundedRect(QRectF(2, 2, 83, 84), 14, 14);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 50, 28));
    p.drawEllipse(QRectF(20, 72, 47, 8));
    QPainterPath body;
    body.moveTo(22, 27);
    body.lineTo(65, 27);
    body.lineTo(61, 74);
    body.quadTo(60.5, 77, 57.5, 77);
    body.lineTo(29.5, 77);
    body.quadTo(26.5, 77, 26, 74);
    body.closeSubpath();
    p.setBrush(grey.base);
    p.drawPath(body);
    QPen rib(grey.light, 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rib);
    for (qreal x : {34.0, 43.5, 53.0})
        p.drawLine(QPointF(x, 35), QPointF(x + (x - 43.5) * 0.08, 69));
    p.setPen(Qt::NoPen);
    p.setBrush(grey.deep);
    p.drawRoundedRect(QRectF(16, 18, 55, 8), 4, 4);
    p.drawRoundedRect(QRectF(35, 12, 17, 8), 3.5, 3.5);
    p.setBrush(QColor(0xE4, 0xEA, 0xF2));
    p.drawRoundedRect(QRectF(39, 15, 9, 3), 1.5, 1.5);
    p.restore();
}

} // namespace

void CTrayArt::PaintLitTrash(QPainter& p, const CRect& trash)
{
    // The zone of the background picture's bin, two pixels inside the trash rectangle.
    const QRectF zone(trash.left + 2, trash.top + 2, 83, 84);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(214, 48, 48), 2.4));
    p.setBrush(QColor(235, 64, 64, 80));
    p.drawRoundedRect(zone, 14, 14);
    p.restore();
}

namespace {

void PaintTab(QPainter& p, int page, bool open)
{
    const CTrayArt::Colours c = CTrayArt::PageColours(page);
    p.setPen(Qt::NoPen);
    if (open) {
        QPainterPath tab;
        tab.addRoundedRect(QRectF(0, 0.5, 98, 42), 10, 10);
        QPainterPath foot;
        foot.addRect(QRectF(0, 20, 98, 22));
        p.setBrush(c.deep);
        p.drawPath(tab.united(foot));
    } else {
        p.setBrush(c.deep);
        p.drawRoundedRect(QRectF(0.5, 3, 97, 38.5), 10, 10);
        p.setBrush(c.base);
        p.drawRoundedRect(QRectF(0.5, 0.5, 97, 38), 10, 10);
    }
    FittedLabel(p, QRectF(8, 2, 70, open ? 38 : 35), QString::fromLatin1(TabLabel(page)), 13.5, Qt::white);
    // A small chevron: pointing down on the open page, right on the others.
    QPainterPath chevron;
    if (open) {
        chevron.moveTo(82, 18);
        chevron.lineTo(86.5, 23);
        chevron.lineTo(91, 18);
    } else {
        chevron.moveTo(84.5, 14.5);
        chevron.lineTo(89, 19);
        chevron.lineTo(84.5, 23.5);
    }
    QPen pen(QColor(255, 255, 255, 210), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);
}

void PaintPanel(QPainter& p, int page, int height)
{
    const CTrayArt::Colours c = CTrayArt::PageColours(page);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, -12, 99, height + 12), 11, 11);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(2.5, -12, 94, height + 12 - 2.5), 9, 9);
    QPainterPath clip;
    clip.addRect(QRectF(0, 0, 99, height));
    p.setPen(Qt::NoPen);
    p.setBrush(c.deep);
    p.drawPath(outer.intersected(clip));
    p.setBrush(c.light);
    p.drawPath(inner.intersected(clip));

    // The scroll strip: a channel the thumb exactly fills, with an arrow at each end.
    QColor channel = Mix(c.light, c.base, 0.28);
    p.setBrush(channel);
    p.drawRoundedRect(QRectF(88, 6, 9, 215), 4.5, 4.5);
    p.setBrush(c.deep);
    QPainterPath up;
    up.moveTo(92.5, 8.5);
    up.lineTo(96, 13.5);
    up.lineTo(89, 13.5);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(92.5, 218.5);
    down.lineTo(96, 213.5);
    down.lineTo(89, 213.5);
    down.closeSubpath();
    p.drawPath(up);
    p.drawPath(down);
}

void PaintThumb(QPainter& p, int page)
{
    const CTrayArt::Colours c = CTrayArt::PageColours(page);
    p.setPen(Qt::NoPen);
    p.setBrush(c.deep);
    p.drawRoundedRect(QRectF(0, 0, 9, 25), 4.5, 4.5);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {9.5, 12.5, 15.5})
        p.drawLine(QPointF(2.6, y), QPointF(6.4, y));
}

void PaintItem(QPainter& p, int id)
{
    const int page = PageOfItem(id);
    const CTrayArt::Colours c = CTrayArt::PageColours(page);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 50, 30));
    p.drawRoundedRect(QRectF(1.5, 3.5, 80, 37), 9, 9);
    p.setBrush(c.deep);
    p.drawRoundedRect(QRectF(1, 2.5, 81, 36.5), 9, 9);
    p.setBrush(c.base);
    p.drawRoundedRect(QRectF(1, 0.5, 81, 36), 9, 9);
    if (id == TrayBmp::UserFunction)
        return; // the palette writes the function's name over it
    CPictogram::Draw(p, KindOfItem(id), QRectF(7, 8.5, 19, 19), Qt::white, c.base);
    FittedLabel(p, QRectF(29, 1.5, 50, 34), LabelOf(id), 12.5, Qt::white);
}

} // namespace

CTrayArt::Colours CTrayArt::PageColours(int page)
{
    switch (page) {
    case 1: return {QColor(0x3B, 0x7D, 0xEB), QColor(0x24, 0x5F, 0xC9), QColor(0xE4, 0xEE, 0xFD)};
    case 2: return {QColor(0x12, 0xA1, 0x96), QColor(0x0B, 0x7A, 0x72), QColor(0xDD, 0xF6, 0xF2)};
    case 3: return {QColor(0x3F, 0xAE, 0x4F), QColor(0x2C, 0x86, 0x3B), QColor(0xE3, 0xF6, 0xE5)};
    case 4: return {QColor(0xF5, 0x8A, 0x1F), QColor(0xD0, 0x68, 0x0C), QColor(0xFE, 0xEF, 0xDE)};
    case 5: return {QColor(0xC8, 0x3A, 0xC4), QColor(0x9E, 0x25, 0x9B), QColor(0xF9, 0xE3, 0xF8)};
    default: break;
    }
    return {QColor(0x86, 0x93, 0xA8), QColor(0x66, 0x73, 0x8A), QColor(0xE6, 0xEA, 0xF0)};
}

QSize CTrayArt::SizeOf(int id)
{
    if (id == TrayBmp::Background)
        return {114, 674};
    if (int page = CTrayPages::PageOfPicture(id)) {
        const CTrayPage& pg = CTrayPages::Page(page);
        if (id == pg.panel)
            return {99, pg.panelHeight};
        if (id == pg.thumb)
            return {9, 25};
        return {98, 42};
    }
    if (PageOfItem(id))
        return {83, 41};
    return {};
}

void CTrayArt::Paint(QPainter& p, int id)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (id == TrayBmp::Background) {
        PaintBackground(p);
        return;
    }
    if (int page = CTrayPages::PageOfPicture(id)) {
        const CTrayPage& pg = CTrayPages::Page(page);
        if (id == pg.panel)
            PaintPanel(p, page, pg.panelHeight);
        else if (id == pg.thumb)
            PaintThumb(p, page);
        else
            PaintTab(p, page, id == pg.openTab);
        return;
    }
    if (PageOfItem(id))
        PaintItem(p, id);
}

QImage CTrayArt::Render(int id, QSize deviceSize)
{
    QSize design = SizeOf(id);
    if (!design.isValid() || deviceSize.isEmpty())
        return {};
    QImage img(deviceSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.scale(qreal(deviceSize.width()) / design.width(), qreal(deviceSize.height()) / design.height());
    Paint(p, id);
    return img;
}

void CTrayArt::Draw(QPainter& target, int id, QPoint at)
{
    QSize design = SizeOf(id);
    if (!design.isValid())
        return;
    QRectF place(at, design);
    // Rendered for the pixels the picture covers: the painter's scale times the density
    // of the device it paints on.
    const qreal dpr = target.device() ? target.device()->devicePixelRatioF() : 1.0;
    QSizeF device = target.transform().mapRect(place).size() * dpr;
    QSize size(qMax(1, qRound(device.width())), qMax(1, qRound(device.height())));
    quint64 key = (quint64(quint32(id)) << 32) | (quint64(size.width() & 0xFFFF) << 16) |
        quint64(size.height() & 0xFFFF);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        if (m_cache.size() > kCacheLimit)
            m_cache.clear();
        it = m_cache.insert(key, Render(id, size));
    }
    target.save();
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.drawImage(place, *it);
    target.restore();
}

QFont CTrayArt::Face(qreal pixelSize) { return CTypeFace::Rounded(pixelSize); }

QFont CTrayArt::NameFont(const QString& text, int width)
{
    for (int px = 14; px > 9; --px) {
        QFont f = Face(px);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width - 2)
            return f;
    }
    return Face(9);
}

} // namespace tovik
