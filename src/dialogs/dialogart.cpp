#include "dialogart.h"

#include <QPainter>

#include "dialoglook.h"

namespace tovik {

CDialogArt& CDialogArt::Instance()
{
    static CDialogArt art;
    // Registration calls Instance() again; the flag is set first so that returns at once.
    static bool filled = false;
    if (!filled) {
        filled = true;
        CDialogLook::RegisterAll();
    }
    return art;
}

void CDialogArt::Register(int id, QSize size, Painter paint)
{
    m_entries.insert(id, CEntry{size, std::move(paint)});
    m_cache.clear();
}

void CDialogArt::Register(const QString& name, QSize size, Painter paint)
{
    const QString key = name.toUpper();
    int id = m_names.value(key, 0);
    if (id == 0) {
        id = m_nextNameId++;
        m_names.insert(key, id);
    }
    Register(id, size, std::move(paint));
}

QSize CDialogArt::Size(int id) const
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? QSize() : it->size;
}

QSize CDialogArt::Size(const QString& name) const { return Size(m_names.value(name.toUpper(), 0)); }

QPixmap CDialogArt::Pixmap(const QString& name, qreal dpr)
{
    int id = m_names.value(name.toUpper(), 0);
    return id ? Pixmap(id, dpr) : QPixmap();
}

QPixmap CDialogArt::Pixmap(int id, qreal dpr)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return {};
    const QString key = QStringLiteral("%1@%2").arg(id).arg(dpr);
    auto hit = m_cache.find(key);
    if (hit != m_cache.end())
        return *hit;
    QSize device = (QSizeF(it->size) * dpr).toSize();
    QImage img(device, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(qreal(device.width()) / it->size.width(), qreal(device.height()) / it->size.height());
        it->paint(p);
    }
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(dpr);
    m_cache.insert(key, pm);
    return pm;
}

} // namespace tovik
