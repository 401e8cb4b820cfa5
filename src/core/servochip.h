#pragma once
// CServoChip: SERVO: positions of up to eight servos; 0 leaves a servo alone, 1..214 set it.

#include <array>

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CServoChip : public CChip {
public:
    CServoChip() : CChip(Kind::Servo)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    std::array<uint8_t, 8> m_position{};

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CServoChip&>(from);
        m_position = o.m_position;
    }
};

} // namespace tovik
