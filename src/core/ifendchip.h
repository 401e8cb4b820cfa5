#pragma once
// CIfEndChip: Closing marker of IF; it stands under the longer of the two branches.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CIfEndChip : public CChip {
public:
    CIfEndChip() : CChip(Kind::IfEnd) {}
};

} // namespace tovik
