/*
 * Draws a push button from registry pictures. CurrentBitmap picks the picture from the enabled and
 * pressed state and says whether it must be hatched. paintEvent draws the shaded frame, then that
 * picture rendered at device pixels, then the optional dim overlay and the focus rectangle.
 * sizeHint sizes the button to the up picture plus its frame.
 */
#include "imagebutton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <qdrawutil.h>

#include "editor/art/artwork.h"

namespace tovik {

namespace {

constexpr int kBorder = 1; // the system border width of the frame

// Every pixel whose column plus row is even takes the button face colour.
void Hatch(QImage& img, QColor face)
{
    // The image is converted first so each scan line can be written as 32-bit QRgb values.
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb c = face.rgba();
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Starting each row at y & 1 offsets odd rows by one. Row 0 paints columns 0, 2, 4 and row
        // 1 paints columns 1, 3, 5, which gives a checkerboard.
        for (int x = (y & 1); x < img.width(); x += 2)
            line[x] = c;
    }
}

} // namespace

CImageButton::CImageButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

int CImageButton::CurrentBitmap(bool* hatched) const
{
    if (hatched != nullptr)
        *hatched = false;
    // Only a disabled button with no picture of its own is hatched. An enabled button never is.
    if (!isEnabled()) {
        if (m_disabledBitmap != 0)
            return m_disabledBitmap;
        if (hatched != nullptr)
            *hatched = true;
        return m_upBitmap;
    }
    if (isDown())
        return m_downBitmap != 0 ? m_downBitmap : m_upBitmap;
    return m_upBitmap;
}

QColor CImageButton::DimOverlay() const
{
    if (isEnabled() || !m_dimColour.isValid())
        return {};
    QColor c = m_dimColour;
    // An alpha of 165 out of 255 covers the picture by about two thirds, so it stays faintly
    // visible.
    c.setAlpha(165);
    return c;
}

QSize CImageButton::sizeHint() const
{
    QSize s = CArtwork::Instance().Size(m_upBitmap);
    // The frame takes two borders on each side, so with kBorder 1 the button is 4 pixels wider and
    // taller than its picture. Without an up picture it falls back to 24 x 24.
    return s.isValid() ? s + QSize(4 * kBorder, 4 * kBorder) : QSize(24, 24);
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect item = rect();
    const bool pressed = isDown();
    // The frame: raised when up, sunken while pressed, its middle filled.
    const QBrush face = palette().button();
    qDrawShadePanel(&p, item, palette(), pressed, 2 * kBorder, &face);

    bool hatched = false;
    const int id = CurrentBitmap(&hatched);
    CArtwork& art = CArtwork::Instance();
    // With no picture the button shows just its frame.
    if (id == 0 || !art.Has(id))
        return;
    const qreal dpr = devicePixelRatio();
    QRect place;
    if (m_stretch != 0) {
        place = item;
    } else {
        QRect inner = item.adjusted(2 * kBorder, 2 * kBorder, -2 * kBorder, -2 * kBorder);
        QSize s = art.Size(id);
        place = QRect(QPoint(0, 0), s);
        place.moveCenter(inner.center());
        if (pressed)
            place.translate(kBorder, kBorder);
        // The clip keeps a picture larger than the inner area, or one shifted by the press, from
        // painting over the frame.
        p.setClipRect(inner);
    }
    // The picture is fetched at device size and tagged with the ratio. At ratio 2, a 16 x 16 place
    // gets a 32 x 32 image drawn in 16 x 16 logical pixels, so it stays sharp.
    const QSize device = (QSizeF(place.size()) * dpr).toSize();
    if (hatched) {
        QImage img = art.ImageFor(id, device);
        Hatch(img, palette().color(QPalette::Button));
        img.setDevicePixelRatio(dpr);
        p.drawImage(place.topLeft(), img);
    } else {
        QPixmap pm = art.PixmapFor(id, device);
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(place.topLeft(), pm);
    }
    if (const QColor dim = DimOverlay(); dim.isValid())
        p.fillRect(place, dim);
    // Clipping is dropped so the focus rectangle, drawn from the picture's place, is not cut by
    // the inner rectangle.
    p.setClipping(false);

    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = place.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

} // namespace tovik
