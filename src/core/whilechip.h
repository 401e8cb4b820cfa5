#pragma once
// CWhileChip: WHILE: repeats its body for ever (CCompare::Forever) or while its variable
// compares with the right side.

#include "blockchip.h"
#include "chipkind.h"
#include "condition.h"

namespace tovik {

class CWhileChip : public CBlockChip {
public:
    CWhileChip() : CBlockChip(Kind::While) {}

    CCondition m_condition;

protected:
    void CopyParams(const CChip& from) override
    {
        m_condition = static_cast<const CWhileChip&>(from).m_condition;
    }
};

} // namespace tovik
