#pragma once
// CFrameComposer: paints one whole frame of the editor onto the 1024 x 768 design surface,
// in this order: the background, every chain of the program clipped to the canvas area,
// the insertion line of the carried chip, the palette, the chip carried by the mouse (at
// 100 %, above the palette), the scroll bars and the zoom switch. The palette, scroll bars
// and zoom switch are layers that their owners plug in, and so is the trace (the chip a
// virtual robot runs, drawn over the chains inside the canvas); a layer not set is simply
// not drawn.

#include <QRect>

#include <functional>

#include "chiprenderer.h"

class QPainter;

namespace tovik {

class CArtwork;
class CChip;
class CProgram;
struct CCarryPreview;

class CFrameComposer {
public:
    enum class Layer { Palette, ScrollBars, ZoomSwitch, Trace, Count };
    using LayerPainter = std::function<void(QPainter&)>;

    // The canvas area of the design surface: chips are drawn and clipped here.
    static constexpr QRect kCanvas{28, 72, 968, 668};
    static constexpr int kWidth = 1024, kHeight = 768;

    explicit CFrameComposer(CArtwork& art);

    void SetLayer(Layer layer, LayerPainter paint);
    // Painting only the chips that reach the canvas is the normal way; off paints every chip
    // (and lets the clip throw the rest away), for measuring the worst case.
    void SetCulling(bool on) { m_culling = on; }

    // `p` is set up for design coordinates (scaled to the window by the caller). While a
    // chip is carried, `preview` says where it would land (the insertion line).
    void Compose(QPainter& p, const CProgram& program, const CChip* carried, int zoom,
                 const CCarryPreview* preview = nullptr);

    CChipRenderer& Renderer() { return m_renderer; }

private:
    CArtwork& m_art;
    CChipRenderer m_renderer;
    LayerPainter m_layers[static_cast<int>(Layer::Count)];
    bool m_culling = true;
};

} // namespace tovik
