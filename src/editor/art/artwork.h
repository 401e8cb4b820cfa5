#pragma once
// CArtwork: the one registry of the editor's pictures. Every picture has a number (or a
// name, matched without regard to case) and a design size; it is drawn by our own code on
// demand, at the exact device size it is shown at, and kept in a cache. So a picture is as
// sharp in a maximised window as at 1024 x 768. Other parts of the editor register their
// own pictures here. Used only from the GUI thread.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QRect;

namespace tovik {

class CArtwork {
public:
    // Paints the picture into a painter that is already scaled to its design size.
    using Painter = std::function<void(QPainter&)>;

    // The registry, with every picture of the editor registered on first use.
    static CArtwork& Instance();

    void Register(int id, QSize size, Painter paint);
    void Register(const QString& name, QSize size, Painter paint);
    // A mask picture: white where the picture `ofId` is drawn, black elsewhere; `size` is
    // the mask's own size (the picture's when not given), the picture cut at its right and bottom.
    void RegisterMask(int maskId, int ofId, QSize size = QSize());

    bool Has(int id) const { return m_entries.contains(id); }
    bool Has(const QString& name) const { return m_names.contains(name.toUpper()); }
    // The design size; an invalid size for an unknown picture.
    QSize Size(int id) const;
    QSize Size(const QString& name) const;
    std::vector<int> Ids() const;

    // The picture at its design size (a null pixmap for an unknown one).
    QPixmap pixmap(int id) { return PixmapFor(id, Size(id)); }
    QPixmap pixmap(const QString& name);
    // The picture rendered for exactly `deviceSize` pixels.
    QPixmap PixmapFor(int id, QSize deviceSize);
    QImage ImageFor(int id, QSize deviceSize);

    // Draws the picture stretched onto `target` (in the painter's logical coordinates),
    // rendered for the device pixels the target covers, so scaling never blurs it.
    void Draw(QPainter& p, int id, const QRect& target);

    // Drops every rendered picture (tests and benchmarks measure a cold start with it).
    void ClearCache() { m_cache.clear(); }

private:
    CArtwork() = default;
    struct CEntry {
        QSize size;
        Painter paint;
        int maskOf = 0;
    };
    QImage Render(const CEntry& e, QSize deviceSize);

    QHash<int, CEntry> m_entries;
    QHash<QString, int> m_names;
    QHash<quint64, QPixmap> m_cache;
    int m_nextNameId = 1 << 20;
};

} // namespace tovik
