#pragma once
// CDelayChip: DELAY: waits m_tenths tenths of a second.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CDelayChip : public CChip {
public:
    CDelayChip() : CChip(Kind::Delay)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    uint8_t m_tenths = 0;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CDelayChip&>(from);
        m_tenths = o.m_tenths;
    }
};

} // namespace tovik
