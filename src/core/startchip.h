#pragma once
// CStartChip: The START chip: head of the main flow; there is exactly one per program. It never moves
// when its chain is laid out.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CStartChip : public CChip {
public:
    CStartChip() : CChip(Kind::Start) {}

protected:
    CRect LayoutSelf(const CRect&, bool) override { return m_rect; }
};

} // namespace tovik
