#pragma once
// CCanvasMarks: what the canvas shows besides the chips themselves, as pixel rules a test
// can ask without a window and the painting that follows them: the insertion line where a
// carried chip would land (amber, or red with a bar when the drop would be refused) and the
// outline of the chip it would hang under.
// Everything is in design pixels at 100 %; the model is only read.

#include <QRect>

#include "core/rect.h"

class QPainter;

namespace tovik {

class CChip;
struct CCarryPreview;

class CCanvasMarks {
public:
    // Across the gap under the chip (or branch head) the carried chip would hang under,
    // over the connector, a little wider than a chip.
    static QRect InsertionLine(const CRect& above);
    // Around the chip the carried one would hang under (a branch's container for a branch).
    static QRect TargetOutline(const CChip& above);

    // The outline goes under the carried chip, the line over it (the carried chip, centred
    // on the pointer, covers the gap it is aimed at).
    static void PaintTarget(QPainter& p, const CCarryPreview& preview);
    static void PaintInsertion(QPainter& p, const CCarryPreview& preview);
};

} // namespace tovik
