#pragma once
// CPortOffChip: switches the output ports of its mask off.

#include "chipkind.h"
#include "portchip.h"

namespace tovik {

class CPortOffChip : public CPortChip {
public:
    CPortOffChip() : CPortChip(Kind::PortOff) {}
};

} // namespace tovik
