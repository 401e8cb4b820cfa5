/*
 * Paints one frame in passes: the background over the whole surface, then the program's chains
 * clipped to the canvas (those not under START faded and given hints), the trace and the drop
 * target, then the palette, the carried chip above it, the scroll bars and the zoom switch. The
 * same renderer serves the canvas pass and the carried-chip pass. Its cull rectangle, stop-at chip
 * and stray-mark switch are therefore set before each pass and put back after it.
 */
#include "framecomposer.h"

#include <QPainter>

#include "canvasmarks.h"
#include "core/program.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"

namespace tovik {

CFrameComposer::CFrameComposer(CArtwork& art) : m_art(art), m_renderer(art) {}

void CFrameComposer::SetLayer(Layer layer, LayerPainter paint)
{
    m_layers[static_cast<int>(layer)] = std::move(paint);
}

void CFrameComposer::Compose(QPainter& p, const CProgram& program, const CChip* carried, int zoom,
                             const CCarryPreview* preview)
{
    m_art.Draw(p, ViewBmp::Background, QRect(0, 0, kWidth, kHeight));

    p.save();
    p.setClipRect(kCanvas, Qt::IntersectClip);
    // Culling to the canvas skips chips that the clip would hide anyway. Stop-at keeps the carried
    // chip from also being painted in its old place in the chain.
    m_renderer.SetCull(m_culling ? kCanvas : QRect());
    m_renderer.SetStopAt(carried);
    std::vector<CRect> floating;
    for (const CChip* head : program.ChainHeads()) {
        if (head == program.m_startChip) {
            m_renderer.DrawChain(p, head, zoom);
            continue;
        }
        // Only what hangs under START runs on the robot.
        p.setOpacity(CCanvasMarks::kFloatingOpacity);
        m_renderer.DrawChain(p, head, zoom);
        p.setOpacity(1);
        // The carried chain is left out of the list, so it gets no floating hint while it is on
        // the pointer.
        if (head != carried)
            floating.push_back(head->m_rect);
    }
    for (const CCanvasMarks::CHintPlace& place : CCanvasMarks::PlaceFloatingHints(floating, kCanvas, zoom))
        CCanvasMarks::PaintFloatingHint(p, place);
    // The empty-program hint shows only when START is the only chip, nothing is carried and the
    // view is at 100 %.
    if (program.ChipCount() == 1 && carried == nullptr && zoom == 1 && program.m_startChip != nullptr)
        CCanvasMarks::PaintEmptyHint(p, program.m_startChip->m_rect);
    if (const LayerPainter& trace = m_layers[static_cast<int>(Layer::Trace)])
        trace(p);
    if (carried != nullptr && preview != nullptr)
        CCanvasMarks::PaintTarget(p, *preview);
    p.restore();
    // A long carried chain reaches far below the window: only what shows is painted.
    m_renderer.SetCull(m_culling ? QRect(0, 0, kWidth, kHeight) : QRect());
    m_renderer.SetStopAt(nullptr);

    auto layer = [&](Layer l) {
        const LayerPainter& paint = m_layers[static_cast<int>(l)];
        if (paint) {
            p.save();
            paint(p);
            p.restore();
        }
    };
    layer(Layer::Palette);
    if (carried != nullptr) {
        // Stray marks go off only for the carried chip and back on at once, so the next canvas
        // pass shows them. Zoom 1 is passed because the carried chip is always drawn at full size.
        m_renderer.SetStrayMarks(false);
        m_renderer.DrawChain(p, carried, 1);
        m_renderer.SetStrayMarks(true);
        if (preview != nullptr) {
            p.save();
            p.setClipRect(kCanvas, Qt::IntersectClip);
            CCanvasMarks::PaintInsertion(p, *preview);
            p.restore();
        }
    }
    // Clearing the cull leaves the renderer painting everything for any caller of Renderer()
    // between frames.
    m_renderer.SetCull(QRect());
    layer(Layer::ScrollBars);
    layer(Layer::ZoomSwitch);
    if (zoom == 2)
        CCanvasMarks::PaintOverviewNote(p);
}

} // namespace tovik
