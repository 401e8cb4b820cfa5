/*
 * Turns the canvas's extra marks into pixel rectangles computed from chip rectangles alone, and
 * paints each mark inside the rectangle its geometry function returns, so a test that checks a
 * rectangle checks what is drawn. Every paint function brackets its work in save and restore, so
 * the caller's pen, brush, font and render hints come back unchanged. PlaceFloatingHints lays out
 * the hints of all floating chains in one greedy pass, so later hints give way to earlier ones.
 * Texts go through QCoreApplication::translate under one fixed context.
 */
#include "canvasmarks.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

#include "core/chip.h"
#include "editor/art/artstyle.h"
#include "editstate.h"
#include "framecomposer.h"

namespace tovik {

namespace {

// Width of a chip at 100 %, used only to size the insertion line.
constexpr int kChipWidth = 82;
// Amber fill and darker edge for an accepted drop, and the red pair for a refused one; the fills
// also colour the target outline, and the red one colours the problem outline.
const QColor kInsertOk(255, 171, 0);
const QColor kInsertOkEdge(196, 112, 0);
const QColor kInsertRefused(222, 53, 53);
const QColor kInsertRefusedEdge(150, 20, 20);

} // namespace

QRect CCanvasMarks::InsertionLine(const CRect& above)
{
    // Starts 6 px left of the chip and is 12 px wider than a chip: for above.left = 200 and bottom
    // = 300 it spans x 194 to 287 at y 302, 6 px high.
    return QRect(above.left - 6, above.bottom + 2, kChipWidth + 12, 6);
}

QRect CCanvasMarks::TargetOutline(const CChip& above)
{
    // A chip with an owner is outlined through the owner's rectangle, so a branch shows its whole
    // container.
    const CChip* shown = above.Owner() != nullptr ? above.Owner() : &above;
    const CRect& r = shown->m_rect;
    return QRect(r.left - 3, r.top - 3, r.Width() + 6, r.Height() + 6);
}

QRect CCanvasMarks::ProblemOutline(const CRect& chip)
{
    // 5 px outside the chip on every side, 2 px more than the target outline's 3 px.
    return QRect(chip.left - 5, chip.top - 5, chip.Width() + 10, chip.Height() + 10);
}

void CCanvasMarks::PaintProblem(QPainter& p, const CRect& chip)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInsertRefused, 3));
    p.setBrush(Qt::NoBrush);
    // The rectangle is pulled in by half a pixel so the stroke sits on pixel centres.
    p.drawRoundedRect(QRectF(ProblemOutline(chip)).adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    p.restore();
}

void CCanvasMarks::PaintTarget(QPainter& p, const CCarryPreview& preview)
{
    // With no chip to hang under there is no outline; PaintInsertion makes the same check.
    if (preview.above == nullptr)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(preview.refused ? kInsertRefused : kInsertOk, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(TargetOutline(*preview.above)).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    p.restore();
}

void CCanvasMarks::PaintInsertion(QPainter& p, const CCarryPreview& preview)
{
    if (preview.above == nullptr)
        return;
    const QRectF line = InsertionLine(preview.above->m_rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(preview.refused ? kInsertRefusedEdge : kInsertOkEdge, 1));
    p.setBrush(preview.refused ? kInsertRefused : kInsertOk);
    p.drawRoundedRect(line.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Round ends that stand out from the connectors; a refused place shows a "no" sign.
    const qreal r = 5;
    // One circle of radius 5 on each end, centred on the line's middle height.
    for (qreal x : {line.left(), line.right()})
        p.drawEllipse(QPointF(x, line.center().y()), r, r);
    if (preview.refused) {
        const QPointF c(line.right(), line.center().y());
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        // A single white diagonal across the right-hand circle.
        p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
    }
    p.restore();
}

// Zoom 1 gives a 230 x 14 box, 16 px above the head, for the sign and text; any other zoom gives a
// 13 x 13 box, 14 px above it.
QRect CCanvasMarks::FloatingHint(const CRect& head, int zoom)
{
    // At 50 % the chains stand close together: the sign alone.
    return zoom == 1 ? QRect(head.left, head.top - 16, 230, 14) : QRect(head.left, head.top - 14, 13, 13);
}

std::vector<CCanvasMarks::CHintPlace> CCanvasMarks::PlaceFloatingHints(const std::vector<CRect>& heads,
                                                                       const QRect& canvas, int zoom)
{
    std::vector<size_t> order(heads.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Top to bottom, then left to right, so hints higher on the canvas claim their space first;
    // stable_sort keeps identical heads in input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return heads[a].top != heads[b].top ? heads[a].top < heads[b].top : heads[a].left < heads[b].left;
    });
    // Clamps a rectangle into the canvas; when it is larger than the canvas, the max pins its
    // top-left corner to the canvas's top-left corner.
    auto inside = [&](QRect r) {
        r.moveLeft(
            std::clamp(r.left(), canvas.left(), std::max(canvas.left(), canvas.right() + 1 - r.width())));
        r.moveTop(
            std::clamp(r.top(), canvas.top(), std::max(canvas.top(), canvas.bottom() + 1 - r.height())));
        return r;
    };
    std::vector<CHintPlace> places(heads.size());
    std::vector<QRect> taken;
    auto free = [&](const QRect& r) {
        return std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(r); });
    };
    // places is filled by original index, so the result lines up with heads even though the heads
    // are visited in sorted order.
    for (size_t i : order) {
        const QRect note = inside(FloatingHint(heads[i], zoom));
        CHintPlace place{note, zoom == 1};
        if (!free(note)) {
            // The sign alone, stepped up and then down from its place until nothing is under it.
            const QRect sign = inside(FloatingHint(heads[i], 2));
            place = {sign, false};
            const int step = sign.height() + 1;
            for (int k = 1; !free(place.rect) && k < 2 * canvas.height() / step + 2; ++k) {
                // Tries up and down in turn at growing distances: with step 14 the shifts are -14,
                // +14, -28, +28 and so on; positions not wholly inside the canvas are skipped, and
                // if none is free the sign keeps the last position that was inside.
                const int shift = (k % 2 == 1 ? -1 : 1) * ((k + 1) / 2) * step;
                const QRect tried = sign.translated(0, shift);
                if (canvas.contains(tried))
                    place.rect = tried;
            }
        }
        // A sign left overlapping is recorded too, so later hints avoid it.
        taken.push_back(place.rect);
        places[i] = place;
    }
    return places;
}

void CCanvasMarks::PaintFloatingHint(QPainter& p, const CHintPlace& place)
{
    const QRect& r = place.rect;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A small "not running" sign: a circle with a bar.
    const QPointF c(r.left() + 6, r.center().y() + 0.5);
    p.setPen(QPen(QColor(0x8A, 0x94, 0xA6), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5, 5);
    p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    if (place.withText) {
        p.setPen(QColor(0x6B, 0x75, 0x88));
        p.setFont(CArtStyle::Font(11));
        p.drawText(r.adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("tovik::CCanvasMarks", FloatingText()));
    }
    p.restore();
}

// 420 x 22 px, 16 px below START, starting at its left edge.
QRect CCanvasMarks::EmptyHint(const CRect& start) { return QRect(start.left, start.bottom + 16, 420, 22); }

void CCanvasMarks::PaintEmptyHint(QPainter& p, const CRect& start)
{
    const QRect r = EmptyHint(start);
    p.save();
    p.setPen(QColor(0x6B, 0x75, 0x88));
    p.setFont(CArtStyle::Font(16));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("tovik::CCanvasMarks", EmptyText()));
    p.restore();
}

QRect CCanvasMarks::OverviewNote()
{
    // 300 x 28 px, centred across the canvas, its top 40 px above the canvas bottom.
    const QRect canvas = CFrameComposer::kCanvas;
    // At the foot of the canvas, where an overview seldom has chips.
    return QRect(canvas.center().x() - 150, canvas.bottom() - 40, 300, 28);
}

void CCanvasMarks::PaintOverviewNote(QPainter& p)
{
    const QRectF r = OverviewNote();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shadow is painted first and the panel over it.
    CArtStyle::SoftShadow(p, r, 14, 3, 40);
    p.setPen(QPen(QColor(0xD5, 0xDC, 0xE6), 1));
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.setPen(CArtStyle::Ink());
    p.setFont(CArtStyle::Font(14));
    p.drawText(r, Qt::AlignCenter, QCoreApplication::translate("tovik::CCanvasMarks", OverviewText()));
    p.restore();
}

} // namespace tovik
