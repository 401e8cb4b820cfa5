#pragma once
// CProblemMark: the chip a refused download is about, outlined on the canvas until the
// program changes. The editor points it at the chip the message names and clears it on
// every change; it paints into the canvas layer over the chains. It only points at a chip
// of the document's program, never owns one.

#include <QPainter>

#include "canvasmarks.h"
#include "core/chip.h"

namespace tovik {

class CProblemMark {
public:
    void Point(const CChip* chip) { m_chip = chip; }
    void Clear() { m_chip = nullptr; }
    const CChip* Chip() const { return m_chip; }
    void Paint(QPainter& p) const
    {
        if (m_chip != nullptr)
            CCanvasMarks::PaintProblem(p, m_chip->m_rect);
    }

private:
    const CChip* m_chip = nullptr;
};

} // namespace tovik
