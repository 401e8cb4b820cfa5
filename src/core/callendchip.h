#pragma once
// CCallEndChip: Closing marker of a CALL chip.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CCallEndChip : public CChip {
public:
    CCallEndChip() : CChip(Kind::CallEnd) {}
};

} // namespace tovik
