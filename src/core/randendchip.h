#pragma once
// CRandEndChip: Closing marker of RAND.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CRandEndChip : public CChip {
public:
    CRandEndChip() : CChip(Kind::RandEnd) {}
};

} // namespace tovik
