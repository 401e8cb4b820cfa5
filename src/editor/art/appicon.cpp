/*
 * Draws the program's icon and the project-file icon as square images of any size. Layout works
 * out every rectangle in whole pixels, and Render fills them with the style's colours on a
 * transparent image. The program's icon is a rounded square with three chips, the middle one
 * indented. The project icon is a sheet with its top-right corner cut and two chips below the
 * fold. A connector bar joins each pair of successive chips, and from 32 pixels up every chip gets
 * a darker band. WindowIcon collects the program's icon at every theme size.
 */
#include "appicon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "artstyle.h"

namespace tovik {

namespace {

// Rounds to the nearest pixel, so at size 16, 0.2 gives 3 (3.2) and 0.06 gives 1 (0.96).
int Px(double fraction, int size) { return static_cast<int>(std::lround(fraction * size)); }

// A chip: its body, and from 32 pixels up the darker caption band of the canvas's chips.
void DrawChip(QPainter& p, const QRect& r, CArtStyle::Family family, int size)
{
    const CArtStyle::Colours c = CArtStyle::Of(family);
    // The radius is 22 % of the chip's height, but never under one pixel.
    const qreal radius = std::max(1.0, r.height() * 0.22);
    QPainterPath body;
    body.addRoundedRect(QRectF(r), radius, radius);
    p.fillPath(body, c.base);
    if (size >= 32) {
        // The band is two fifths of the height and at least 2 pixels; clipping to the body keeps
        // the lower corners rounded.
        const int band = std::max(2, r.height() * 2 / 5);
        p.save();
        p.setClipPath(body);
        p.fillRect(QRect(r.left(), r.bottom() + 1 - band, r.width(), band), c.band);
        p.restore();
    }
}

// The link between two chips, as on the canvas.
void DrawConnector(QPainter& p, const QRect& upper, const QRect& lower)
{
    // QRect's bottom() is the last row inside, so the gap starts one row below it; chips that
    // touch or overlap get no connector.
    const int gap = lower.top() - upper.bottom() - 1;
    if (gap <= 0)
        return;
    const int width = std::max(2, upper.width() / 5);
    const int left = upper.left() + (upper.width() - width) / 2;
    p.fillRect(QRect(left, upper.bottom() + 1, width, gap), CArtStyle::Connector());
}

} // namespace

CAppIcon::Geometry CAppIcon::Layout(Kind kind, int size)
{
    Geometry g;
    if (kind == Kind::Application) {
        // At 16 pixels: margin 0, radius max(4, 3) = 4, chips 10 wide from x 3 and 3 high at y 2,
        // 6 and 10, with the middle one starting at x 4 and 9 wide.
        const int margin = size >= 32 ? Px(1.0 / 16, size) : 0;
        g.ground = QRect(margin, margin, size - 2 * margin, size - 2 * margin);
        // From a radius of 4 on, the corner pixel itself stays clear at 16 pixels.
        g.radius = std::max(4, Px(0.2, g.ground.width()));
        // Three chips of one width, the middle one set in as the body of a container.
        const int inner = g.ground.width();
        const int left = g.ground.left() + Px(0.2, inner);
        const int width = g.ground.right() + 1 - Px(0.2, inner) - left;
        const int gap = std::max(1, Px(0.06, inner));
        const int height = (inner - 2 * Px(0.14, inner) - 2 * gap) / 3;
        // Centres the three chips and two gaps vertically; integer division leaves any odd pixel
        // below them.
        const int top = g.ground.top() + (inner - 3 * height - 2 * gap) / 2;
        const int indent = std::max(1, Px(0.08, inner));
        for (int i = 0; i < 3; ++i) {
            const int x = i == 1 ? left + indent : left;
            g.chips[i] = QRect(x, top + i * (height + gap), width - (i == 1 ? indent : 0), height);
        }
        g.chipCount = 3;
        return g;
    }
    // The sheet: upright like a page, its top right corner folded.
    const int sideMargin = Px(0.16, size);
    // At 32 pixels: the sheet is (5, 2, 22, 28), the fold is 5, and the chips are 16 x 5 at (8, 9)
    // and (8, 16).
    const int topMargin = size >= 32 ? Px(1.0 / 16, size) : 0;
    g.ground = QRect(sideMargin, topMargin, size - 2 * sideMargin, size - 2 * topMargin);
    g.radius = std::max(1, Px(0.06, size));
    g.fold = std::max(3, Px(0.24, g.ground.width()));
    const int pad = std::max(2, Px(0.14, g.ground.width()));
    const int left = g.ground.left() + pad;
    const int width = g.ground.right() + 1 - pad - left;
    const int gap = std::max(1, Px(0.05, size));
    const int height = std::max(3, Px(0.16, size));
    // The chips begin below the fold, so the cut corner never covers them.
    const int top = g.ground.top() + g.fold + std::max(1, Px(0.05, size));
    g.chips[0] = QRect(left, top, width, height);
    g.chips[1] = QRect(left, top + height + gap, width, height);
    g.chipCount = 2;
    return g;
}

QImage CAppIcon::Render(Kind kind, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const Geometry g = Layout(kind, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    if (kind == Kind::Application) {
        QPainterPath ground;
        ground.addRoundedRect(QRectF(g.ground), g.radius, g.radius);
        p.fillPath(ground, CArtStyle::TopBar());
    } else {
        // The paper with its corner cut off, the fold a shade darker, and a grey rim.
        const QRectF r(g.ground);
        QPainterPath sheet;
        sheet.moveTo(r.left(), r.top());
        sheet.lineTo(r.right() - g.fold, r.top());
        sheet.lineTo(r.right(), r.top() + g.fold);
        sheet.lineTo(r.right(), r.bottom());
        sheet.lineTo(r.left(), r.bottom());
        sheet.closeSubpath();
        p.fillPath(sheet, CArtStyle::Connector());
        // The grey rim is what shows between the cut sheet and the paper drawn inside it: 2 pixels
        // from 48 up, 1 below that.
        const qreal rim = size >= 48 ? 2.0 : 1.0;
        QPainterPath paper;
        paper.moveTo(r.left() + rim, r.top() + rim);
        paper.lineTo(r.right() - g.fold, r.top() + rim);
        paper.lineTo(r.right() - rim, r.top() + g.fold);
        paper.lineTo(r.right() - rim, r.bottom() - rim);
        paper.lineTo(r.left() + rim, r.bottom() - rim);
        paper.closeSubpath();
        p.fillPath(paper, CArtStyle::Canvas());
        QPainterPath fold;
        fold.moveTo(r.right() - g.fold, r.top());
        fold.lineTo(r.right() - g.fold, r.top() + g.fold);
        fold.lineTo(r.right(), r.top() + g.fold);
        fold.closeSubpath();
        p.fillPath(fold, CArtStyle::Page().darker(115));
    }

    // Colours are chosen by position; a project sheet uses only the first two.
    static constexpr CArtStyle::Family kFamilies[] = {CArtStyle::Family::Chips, CArtStyle::Family::While,
                                                      CArtStyle::Family::IfElse};
    for (int i = 0; i < g.chipCount; ++i) {
        if (i > 0)
            DrawConnector(p, g.chips[i - 1], g.chips[i]);
        DrawChip(p, g.chips[i], kFamilies[i], size);
    }
    return img;
}

QIcon CAppIcon::WindowIcon()
{
    QIcon icon;
    // One pixmap per theme size lets QIcon pick a drawn size instead of scaling a single image.
    for (int size : kThemeSizes)
        icon.addPixmap(QPixmap::fromImage(Render(Kind::Application, size)));
    return icon;
}

} // namespace tovik
