#pragma once
// CCanvasMarks: what the canvas shows besides the chips themselves, as pixel rules a test
// can ask without a window and the painting that follows them: the insertion line where a
// carried chip would land (amber, or red with a bar when the drop would be refused) and the
// outline of the chip it would hang under; the hint over a chain that does not run, the
// help line on an empty canvas and the overview note at 50 %.
// Everything is in design pixels at 100 %; the model is only read.

#include <QRect>

#include <vector>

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

    // The chip a refused download is about: a red outline around it, a little wider than
    // the target outline, until the program changes.
    static QRect ProblemOutline(const CRect& chip);
    static void PaintProblem(QPainter& p, const CRect& chip);

    // A chain that does not hang under START is drawn faded, with this line over its first
    // chip.
    static constexpr qreal kFloatingOpacity = 0.45;
    static QRect FloatingHint(const CRect& head, int zoom = 1);
    // Where the hints of the chains with these heads go on `canvas`: each above its head,
    // moved inside the canvas; where a hint would overlap one placed before it (heads are
    // taken from the top left), only its sign is shown, moved up or down until it is free.
    struct CHintPlace {
        QRect rect;
        bool withText; // false: the sign alone
    };
    static std::vector<CHintPlace> PlaceFloatingHints(const std::vector<CRect>& heads, const QRect& canvas,
                                                      int zoom = 1);
    static void PaintFloatingHint(QPainter& p, const CHintPlace& place);
    // START alone on the canvas: one line of help under it.
    static QRect EmptyHint(const CRect& start);
    static void PaintEmptyHint(QPainter& p, const CRect& start);
    // At 50 %, where nothing can be edited: a note at the top of the canvas.
    static QRect OverviewNote();
    static void PaintOverviewNote(QPainter& p);

    static const char* FloatingText() { return "Not under START: does not run"; }
    static const char* EmptyText() { return "Drag a chip from the left under START"; }
    static const char* OverviewText() { return "Overview: click 100 % to edit"; }
};

} // namespace tovik
