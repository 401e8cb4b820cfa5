#include "artwork.h"

#include <QPainter>

#include <algorithm>

#include "chipart.h"
#include "viewart.h"

namespace tovik {

namespace {

quint64 Key(int id, QSize s)
{
    return (quint64(quint32(id)) << 32) | (quint64(s.width() & 0xFFFF) << 16) | quint64(s.height() & 0xFFFF);
}

// Rendered pictures are small; the cache only grows with new window sizes, so a full flush
// now and then is all the housekeeping it needs.
constexpr int kCacheLimit = 2000;

} // namespace

CArtwork& CArtwork::Instance()
{
    static CArtwork art;
    // Registration calls Instance() again; the flag is set before, so that returns at once.
    static bool filled = false;
    if (!filled) {
        filled = true;
        CChipArt::RegisterAll();
        CViewArt::RegisterAll();
    }
    return art;
}

void CArtwork::Register(int id, QSize size, Painter paint)
{
    m_entries.insert(id, CEntry{size, std::move(paint), 0});
    m_cache.clear();
}

void CArtwork::Register(const QString& name, QSize size, Painter paint)
{
    QString key = name.toUpper();
    int id = m_names.value(key, 0);
    if (id == 0) {
        id = m_nextNameId++;
        m_names.insert(key, id);
    }
    Register(id, size, std::move(paint));
}

void CArtwork::RegisterMask(int maskId, int ofId, QSize size)
{
    m_entries.insert(maskId, CEntry{size.isValid() ? size : Size(ofId), {}, ofId});
}

QSize CArtwork::Size(int id) const
{
    auto it = m_entries.constFind(id);
    return it == m_entries.constEnd() ? QSize() : it->size;
}

QSize CArtwork::Size(const QString& name) const { return Size(m_names.value(name.toUpper(), 0)); }

std::vector<int> CArtwork::Ids() const
{
    std::vector<int> ids;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        if (it.key() < (1 << 20))
            ids.push_back(it.key());
    std::sort(ids.begin(), ids.end());
    return ids;
}

QPixmap CArtwork::pixmap(const QString& name)
{
    int id = m_names.value(name.toUpper(), 0);
    return id == 0 ? QPixmap() : pixmap(id);
}

QImage CArtwork::Render(const CEntry& e, QSize deviceSize)
{
    if (e.maskOf != 0) {
        // Alpha of the picture becomes the mask's white; a smaller mask cuts the picture.
        const QSize of = Size(e.maskOf);
        QSize srcSize(qRound(qreal(deviceSize.width()) * of.width() / e.size.width()),
                      qRound(qreal(deviceSize.height()) * of.height() / e.size.height()));
        QImage src = ImageFor(e.maskOf, srcSize);
        QImage mask(deviceSize, QImage::Format_RGB32);
        for (int y = 0; y < mask.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < mask.width(); ++x)
                out[x] = qAlpha(in[x]) > 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        return mask;
    }
    QImage img(deviceSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(qreal(deviceSize.width()) / e.size.width(), qreal(deviceSize.height()) / e.size.height());
    e.paint(p);
    p.end();
    return img;
}

QImage CArtwork::ImageFor(int id, QSize deviceSize)
{
    auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd() || deviceSize.isEmpty())
        return {};
    return Render(*it, deviceSize);
}

QPixmap CArtwork::PixmapFor(int id, QSize deviceSize)
{
    if (deviceSize.isEmpty())
        return {};
    quint64 key = Key(id, deviceSize);
    auto hit = m_cache.constFind(key);
    if (hit != m_cache.constEnd())
        return *hit;
    QImage img = ImageFor(id, deviceSize);
    if (img.isNull())
        return {};
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    QPixmap pm = QPixmap::fromImage(std::move(img));
    m_cache.insert(key, pm);
    return pm;
}

void CArtwork::Draw(QPainter& p, int id, const QRect& target)
{
    if (target.isEmpty())
        return;
    // Device pixels relative to the painter's origin: the world transform and the device's
    // pixel ratio (a widget's offset inside its window is whole pixels and changes nothing).
    const qreal dpr = p.device()->devicePixelRatio();
    const QTransform world = p.worldTransform();
    const QTransform dt = dpr == 1.0 ? world : world * QTransform::fromScale(dpr, dpr);
    if (dt.isIdentity()) {
        p.drawPixmap(target.topLeft(), PixmapFor(id, target.size()));
        return;
    }
    if (dt.type() > QTransform::TxScale) {
        p.drawPixmap(target, pixmap(id));
        return;
    }
    // Snap the target to whole device pixels and render the picture for exactly those.
    QRectF dev = dt.mapRect(QRectF(target));
    int l = qRound(dev.left()), t = qRound(dev.top());
    QSize size(qRound(dev.right()) - l, qRound(dev.bottom()) - t);
    if (size.isEmpty())
        return;
    QPixmap pm = PixmapFor(id, size);
    p.setWorldTransform(QTransform());
    if (dpr != 1.0) {
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(QPointF(l / dpr, t / dpr), pm);
    } else {
        p.drawPixmap(QPoint(l, t), pm);
    }
    p.setWorldTransform(world);
}

} // namespace tovik
