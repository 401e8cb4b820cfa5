#pragma once
// CSensorEndChip: Closing marker of REMOCON, IR_SENSOR and CONTACT_SW.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CSensorEndChip : public CChip {
public:
    CSensorEndChip() : CChip(Kind::SensorEnd) {}
};

} // namespace tovik
