/*
 * Gives the pixel rectangles for drop feedback on the canvas and paints them. The outline goes
 * around the chip, or its owner, that the carried chip would hang under. The insertion line goes
 * across the gap below it, amber when accepted and red when refused.
 */
#include "canvasmarks.h"

#include <QPainter>

#include "core/chip.h"
#include "editstate.h"

namespace tovik {

namespace {

constexpr int kChipWidth = 82;
const QColor kInsertOk(255, 171, 0);
const QColor kInsertOkEdge(196, 112, 0);
const QColor kInsertRefused(222, 53, 53);
const QColor kInsertRefusedEdge(150, 20, 20);

} // namespace

QRect CCanvasMarks::InsertionLine(const CRect& above)
{
    // For above.left 100 and bottom 200 this gives x 94, y 202, width 94 and height 6, reaching 6
    // px past each side of an 82-px chip.
    return QRect(above.left - 6, above.bottom + 2, kChipWidth + 12, 6);
}

QRect CCanvasMarks::TargetOutline(const CChip& above)
{
    // A chip with an owner (a branch head) is outlined through its owner, so the whole container
    // is marked.
    const CChip* shown = above.Owner() != nullptr ? above.Owner() : &above;
    const CRect& r = shown->m_rect;
    return QRect(r.left - 3, r.top - 3, r.Width() + 6, r.Height() + 6);
}

void CCanvasMarks::PaintTarget(QPainter& p, const CCarryPreview& preview)
{
    // With no target chip, nothing is drawn.
    if (preview.above == nullptr)
        return;
    // save and restore keep this pen and brush from leaking into what is painted next.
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
    for (qreal x : {line.left(), line.right()})
        p.drawEllipse(QPointF(x, line.center().y()), r, r);
    if (preview.refused) {
        const QPointF c(line.right(), line.center().y());
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        // A refused drop adds one white diagonal stroke across the right end circle.
        p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
    }
    p.restore();
}

} // namespace tovik
