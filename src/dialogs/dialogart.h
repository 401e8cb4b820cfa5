#pragma once
// CDialogArt: the registry of the dialogs' pictures (backgrounds, skinned button faces,
// clickable pictures). A picture has a number or a name (names are matched without regard
// to case, so "Cancel" + "U" finds CANCELU) and a design size, and is drawn by our own code
// at the size it is shown at, so it stays sharp on high-density screens. Each dialog
// registers its own pictures; the shared ones are registered by CDialogLook. GUI thread only.

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace tovik {

class CDialogArt {
public:
    // Paints the picture into a painter already scaled to its design size.
    using Painter = std::function<void(QPainter&)>;

    static CDialogArt& Instance();

    void Register(int id, QSize size, Painter paint);
    void Register(const QString& name, QSize size, Painter paint);

    bool Has(int id) const { return m_entries.contains(id); }
    bool Has(const QString& name) const { return m_names.contains(name.toUpper()); }
    QSize Size(int id) const;
    QSize Size(const QString& name) const;

    // The picture for a device pixel ratio (null for an unknown picture).
    QPixmap Pixmap(int id, qreal dpr = 1.0);
    QPixmap Pixmap(const QString& name, qreal dpr = 1.0);
    // Forgets every rendered picture (they are drawn again when next asked for).
    void ClearCache() { m_cache.clear(); }

private:
    CDialogArt() = default;
    struct CEntry {
        QSize size;
        Painter paint;
    };

    QHash<int, CEntry> m_entries;
    QHash<QString, int> m_names;
    QHash<QString, QPixmap> m_cache;
    int m_nextNameId = 1 << 20;
};

} // namespace tovik
