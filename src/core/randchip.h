#pragma once
// CRandChip: RAND: runs its body on a random decision; m_time is a time in tenths of a second.

#include "blockchip.h"
#include "chipkind.h"

namespace tovik {

class CRandChip : public CBlockChip {
public:
    CRandChip() : CBlockChip(Kind::Rand) {}

    uint8_t m_time = 0;
    uint8_t m_on = 1;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CRandChip&>(from);
        m_time = o.m_time;
        m_on = o.m_on;
    }
};

} // namespace tovik
