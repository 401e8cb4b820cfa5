#pragma once
// CPortOnChip: switches the output ports of its mask on.

#include "chipkind.h"
#include "portchip.h"

namespace tovik {

class CPortOnChip : public CPortChip {
public:
    CPortOnChip() : CPortChip(Kind::PortOn) {}
};

} // namespace tovik
