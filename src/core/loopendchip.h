#pragma once
// CLoopEndChip: Closing marker of WHILE and LOOP.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CLoopEndChip : public CChip {
public:
    CLoopEndChip() : CChip(Kind::LoopEnd) {}
};

} // namespace tovik
