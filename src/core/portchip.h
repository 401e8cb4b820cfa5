#pragma once
// CPortChip: what PORT_ON and PORT_OFF share: a mask of output ports (bit n-1 = port n).

#include "chip.h"

namespace tovik {

class CPortChip : public CChip {
public:
    explicit CPortChip(int kind) : CChip(kind)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    uint8_t m_portMask = 0;

protected:
    void CopyParams(const CChip& from) override
    {
        m_portMask = static_cast<const CPortChip&>(from).m_portMask;
    }
};

} // namespace tovik
