#pragma once
// CLoopChip: LOOP: repeats its body m_count times.

#include "blockchip.h"
#include "chipkind.h"

namespace tovik {

class CLoopChip : public CBlockChip {
public:
    CLoopChip() : CBlockChip(Kind::Loop) {}

    uint8_t m_count = 0;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CLoopChip&>(from);
        m_count = o.m_count;
    }
};

} // namespace tovik
