#pragma once
// CTrayArt: the palette's pictures (background with the trash can, tabs, panels, thumbs,
// item buttons), drawn by our own code at their design sizes. A picture is rendered for the
// device pixels it covers on the target and kept, so it is as sharp in a stretched window
// as at 1024 x 768. Owned by one Trayview; used only on the GUI thread.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>

#include "core/rect.h"
#include "trayviewexport.h"

class QPainter;

namespace tovik {

class TRAYVIEW_EXPORT CTrayArt {
public:
    struct Colours {
        QColor base; // buttons and closed tabs
        QColor deep; // open tab, panel frame, thumb
        QColor light; // the inside of the panel
    };
    // Page 1 to 5; 0 is the neutral grey of the column and the trash.
    static Colours PageColours(int page);

    // Design size of a picture; invalid for an unknown number.
    static QSize SizeOf(int id);
    // Paints the picture into a painter already scaled to its design size.
    static void Paint(QPainter& p, int id);
    // The picture rendered for exactly `deviceSize` pixels.
    static QImage Render(int id, QSize deviceSize);

    // Draws the picture with its top-left at `at` (design pixels), unscaled in design terms.
    void Draw(QPainter& target, int id, QPoint at);

    // The trash zone lit red over the bin, while a carried chip is over it.
    static void PaintLitTrash(QPainter& p, const CRect& trash);

    // The face of the names on the function buttons, sized so `text` fits `width`.
    static QFont NameFont(const QString& text, int width);
    // The program's one face (CTypeFace), bold, for every palette text.
    static QFont Face(qreal pixelSize);

private:
    QHash<quint64, QImage> m_cache;
};

} // namespace tovik
