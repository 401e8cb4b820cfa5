#pragma once
// CChipRenderer: draws chips and whole chains the way the bitmap bank describes them:
// picture, caption, expand icon, the connector pieces between chips, the bodies of
// containers and the IF's two columns with their filling and bridge pieces; a band in the
// family colour beside each unfolded container down to its marker, a red mark on a BREAK
// that cannot run, an amber one on a chip that will do nothing on the robot as it is set
// (the core's CIdleRule), and at 50 % the values that fit. The model is only read; all
// pictures go through the artwork registry so any scale stays sharp.

#include <QColor>
#include <QRect>

#include <functional>

class QPainter;

namespace tovik {

class CArtwork;
class CChip;
class CIfChip;

class CChipRenderer {
public:
    explicit CChipRenderer(CArtwork& art);

    // Draws the chip and every chip after it in its chain, with bodies, at zoom divisor z.
    void DrawChain(QPainter& p, const CChip* first, int z) { DrawChainAt(p, first, z, 0); }

    // The band a shown container draws from itself down to its closing marker, left of its
    // column (further left the deeper it is nested, so nested bands stand side by side);
    // empty for a folded container and for every other chip.
    static QRect BandRect(const CChip& container, int depth, int z);
    // The mark on a BREAK the robot could not run (no WHILE around it).
    static QRect StrayBreakMark(const CChip& chip, int z);
    // The mark on a chip that will do nothing on the robot: on its right edge, below the
    // property box, half outside the chip so it hides none of the chip's words.
    static QRect IdleMark(const CChip& chip, int z);
    static constexpr QColor kStrayColour{222, 53, 53};
    static constexpr QColor kIdleColour{236, 150, 20};
    // Where a value is written on a chip at 50 %, when it fits there.
    static QRect OverviewCaptionRect(const CChip& chip);
    // Marks on chips that cannot run or do nothing: on for the program, off for the
    // carried chip.
    void SetStrayMarks(bool on) { m_strayMarks = on; }

    // Chips whose rectangle misses this design rectangle are not painted (their bodies and
    // followers still are). The canvas clips them anyway; this only saves the work. An
    // empty rectangle (the default) paints everything.
    void SetCull(const QRect& r) { m_cull = r; }

    // Called with every picture drawn (its number and design rectangle), before culling;
    // lets the geometry be checked without looking at pixels.
    using Recorder = std::function<void(int id, const QRect& r)>;
    void SetRecorder(Recorder r) { m_recorder = std::move(r); }

    // A chain that meets this chip stops before it: the carried chip is drawn on its own
    // above the palette, and drawing it a second time in its old flow would show twice.
    void SetStopAt(const CChip* chip) { m_stopAt = chip; }

    // The caption texts of one chip (used by DrawChain; public for the carried chip).
    void DrawCaption(QPainter& p, const CChip& chip);

private:
    void DrawChainAt(QPainter& p, const CChip* first, int z, int depth);
    // Draws the chip itself and its bodies; returns whether the next chip gets a connector.
    bool DrawOne(QPainter& p, const CChip& chip, int z, int depth);
    void DrawIf(QPainter& p, const CIfChip& chip, int z, int depth);
    void DrawBand(QPainter& p, const CChip& chip, int z, int depth);
    void DrawStrayMark(QPainter& p, const CChip& chip, int z);
    void DrawIdleMark(QPainter& p, const CChip& chip, int z);
    static void DrawMark(QPainter& p, const QRectF& mark, QColor colour, int z);
    void DrawOverviewCaption(QPainter& p, const CChip& chip);
    void Picture(QPainter& p, int id, const QRect& r);
    void Connector(QPainter& p, const CChip& chip, int x, int y, int z);
    void ExpandIcon(QPainter& p, const CChip& chip, int x, int y, int z);

    CArtwork& m_art;
    QRect m_cull;
    const CChip* m_stopAt = nullptr;
    Recorder m_recorder;
    bool m_strayMarks = true;
};

} // namespace tovik
