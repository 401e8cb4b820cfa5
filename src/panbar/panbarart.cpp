#include "panbarart.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace tovik {

namespace {

constexpr int kCacheLimit = 200;

const QColor kTrack(0xF0, 0xF4, 0xF9);
const QColor kTrackEdge(0xB9, 0xC5, 0xD6);
const QColor kButton(0x93, 0xA2, 0xBA);
const QColor kButtonPressed(0x3B, 0x7D, 0xEB);
const QColor kThumb(0x93, 0xA2, 0xBA);
const QColor kThumbPressed(0x3B, 0x7D, 0xEB);

void Track(QPainter& p, QSize s)
{
    p.setPen(QPen(kTrackEdge, 1.0));
    p.setBrush(kTrack);
    qreal r = qMin(s.width(), s.height()) / 2.0 - 0.5;
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1.0, s.height() - 1.0), r, r);
}

// A rounded square with a white triangle pointing in `dir` (0 up, 1 down, 2 left, 3 right).
void Arrow(QPainter& p, int dir, bool pressed)
{
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? kButtonPressed : kButton);
    p.drawRoundedRect(QRectF(0, 0, 13, 13), 4, 4);
    QPainterPath tri;
    tri.moveTo(6.5, 3.6);
    tri.lineTo(10.2, 8.8);
    tri.lineTo(2.8, 8.8);
    tri.closeSubpath();
    static const qreal angle[] = {0, 180, 270, 90};
    p.translate(6.5, 6.5);
    p.rotate(angle[dir]);
    p.translate(-6.5, -6.5);
    p.setBrush(Qt::white);
    p.drawPath(tri);
}

void Thumb(QPainter& p, QSize s, bool vertical, bool pressed)
{
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? kThumbPressed : kThumb);
    qreal r = (vertical ? s.width() : s.height()) / 2.0;
    p.drawRoundedRect(QRectF(0, 0, s.width(), s.height()), r, r);
    // Three grip lines in the middle.
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.3, Qt::SolidLine, Qt::RoundCap));
    QPointF c(s.width() / 2.0, s.height() / 2.0);
    for (int i = -1; i <= 1; ++i) {
        if (vertical)
            p.drawLine(c + QPointF(-3.2, i * 3.0), c + QPointF(3.2, i * 3.0));
        else
            p.drawLine(c + QPointF(i * 3.0, -3.2), c + QPointF(i * 3.0, 3.2));
    }
}

} // namespace

QSize CPanbarArt::SizeOf(int id)
{
    using namespace PanbarBmp;
    if (id >= Up && id <= RightPressed)
        return {13, 13};
    switch (id) {
    case VThumb:
    case VThumbPressed: return {14, 64};
    case HThumb:
    case HThumbPressed: return {64, 14};
    case HTrack: return {919, 16};
    case VTrack: return {16, 666};
    default: return {};
    }
}

void CPanbarArt::Paint(QPainter& p, int id, QSize size)
{
    using namespace PanbarBmp;
    p.setRenderHint(QPainter::Antialiasing);
    if (id >= Up && id <= RightPressed) {
        Arrow(p, (id - Up) / 2, (id - Up) % 2 == 1);
        return;
    }
    switch (id) {
    case VThumb:
    case VThumbPressed: Thumb(p, size, true, id == VThumbPressed); break;
    case HThumb:
    case HThumbPressed: Thumb(p, size, false, id == HThumbPressed); break;
    case HTrack:
    case VTrack: Track(p, size); break;
    default: break;
    }
}

QImage CPanbarArt::Render(int id, QSize size, QSize deviceSize)
{
    if (!SizeOf(id).isValid() || size.isEmpty() || deviceSize.isEmpty())
        return {};
    QImage img(deviceSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.scale(qreal(deviceSize.width()) / size.width(), qreal(deviceSize.height()) / size.height());
    Paint(p, id, size);
    return img;
}

void CPanbarArt::Draw(QPainter& target, int id, QPoint at, QSize size)
{
    if (!size.isValid())
        size = SizeOf(id);
    if (!size.isValid() || size.isEmpty())
        return;
    QRectF place(at, size);
    // Rendered for the pixels the picture covers: the painter's scale times the density
    // of the device it paints on.
    const qreal dpr = target.device() ? target.device()->devicePixelRatioF() : 1.0;
    QSizeF device = target.transform().mapRect(place).size() * dpr;
    QSize dev(qMax(1, qRound(device.width())), qMax(1, qRound(device.height())));
    QString key = QStringLiteral("%1:%2x%3:%4x%5")
                      .arg(id)
                      .arg(size.width())
                      .arg(size.height())
                      .arg(dev.width())
                      .arg(dev.height());
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        if (m_cache.size() > kCacheLimit)
            m_cache.clear();
        it = m_cache.insert(key, Render(id, size, dev));
    }
    target.save();
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.drawImage(place, *it);
    target.restore();
}

} // namespace tovik
