#pragma once
// CBreakChip: BREAK: leaves the innermost WHILE. No parameters, so no property box.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CBreakChip : public CChip {
public:
    CBreakChip() : CChip(Kind::Break) {}
};

} // namespace tovik
