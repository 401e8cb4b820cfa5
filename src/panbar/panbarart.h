#pragma once
// CPanbarArt: the pictures of the scroll bars (arrows, thumbs, tracks), drawn by our own
// code. A thumb is painted at the length it is shown at rather than stretched, so its
// rounded ends stay round at every zoom; every picture is rendered for the device pixels
// it covers and kept. Owned by one Panbar; used only on the GUI thread.

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>

#include "panbarexport.h"

class QPainter;

namespace tovik {

namespace PanbarBmp {
constexpr int Up = 2000, UpPressed = 2001; // 13 x 13
constexpr int Down = 2002, DownPressed = 2003;
constexpr int Left = 2004, LeftPressed = 2005;
constexpr int Right = 2006, RightPressed = 2007;
constexpr int VThumb = 2008, VThumbPressed = 2009; // 14 x 64
constexpr int HThumb = 2010, HThumbPressed = 2011; // 64 x 14
constexpr int HTrack = 2012; // 919 x 16
constexpr int VTrack = 2014; // 16 x 666
} // namespace PanbarBmp

class PANBAR_EXPORT CPanbarArt {
public:
    // Design size of a picture; invalid for an unknown number.
    static QSize SizeOf(int id);
    // Paints the picture at `size` design pixels into a painter scaled to design pixels.
    static void Paint(QPainter& p, int id, QSize size);
    static QImage Render(int id, QSize size, QSize deviceSize);

    // Draws the picture at `at` with `size` design pixels (its own size when invalid).
    void Draw(QPainter& target, int id, QPoint at, QSize size = {});

private:
    QHash<QString, QImage> m_cache;
};

} // namespace tovik
