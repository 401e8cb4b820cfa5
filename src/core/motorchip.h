#pragma once
// CMotorChip: DIRECTION: drives up to four DC motors. Bit n-1 of a mask stands for motor n.

#include <array>

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CMotorChip : public CChip {
public:
    CMotorChip() : CChip(Kind::Direction)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    uint8_t m_motorMask = 0;
    uint8_t m_reverseMask = 0;
    std::array<uint8_t, 4> m_speed{15, 15, 15, 15};

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CMotorChip&>(from);
        m_motorMask = o.m_motorMask;
        m_reverseMask = o.m_reverseMask;
        m_speed = o.m_speed;
    }
};

} // namespace tovik
