#pragma once
// CChipCaption: the short white texts written on a chip picture that show its parameters,
// and the rectangles they are written in. Kept free of any drawing library so the texts
// can be checked without a window; the editor's renderer only draws what this returns.
// Texts are UTF-8. Rectangles are relative to the chip's m_rect and are not scaled by the
// zoom, so at 50 % and 25 % most of them come out empty and nothing is written.

#include <string>
#include <vector>

#include "chip.h"
#include "condition.h"

namespace tovik {

struct CCaptionLine {
    std::string text;
    CRect rect;
    bool operator==(const CCaptionLine&) const = default;
};

class CChipCaption {
public:
    // The lines to write on the chip as it stands now (its kind, parameters, m_rect and
    // m_zoom), in drawing order. Lines with no text or an empty rectangle are left out.
    static std::vector<CCaptionLine> Lines(const CChip& chip);

    // The texts alone, whatever the rectangles (the REMOCON has two, every other kind at
    // most one); empty for kinds that show nothing.
    static std::vector<std::string> Texts(const CChip& chip);

    // The caption rectangles of a chip at r.
    static CRect Narrow(const CRect& r) { return {r.left, r.top + 30, r.right, r.bottom - 5}; }
    static CRect Wide(const CRect& r) { return {r.left - 10, r.top + 30, r.right + 10, r.bottom - 5}; }
    static CRect IfArea(const CRect& r) { return {r.left + 53, r.top + 5, r.right, r.bottom - 5}; }
    static CRect RemoconPort(const CRect& r) { return {r.left + 30, r.top + 10, r.right, r.bottom - 5}; }

    // The operator signs of CALCULATE: + , the Hangul letter eu for minus, * and the division sign.
    static const char* CalculateSign(CArith op);
    // A comparison word with its leading space; empty for Forever.
    static std::string CompareSign(CCompare compare);
    // A time in tenths as the DELAY chip writes it: 15 -> "1.5", 5 -> "0.5", 100 -> "10.0".
    static std::string Tenths(int tenths);
};

} // namespace tovik
