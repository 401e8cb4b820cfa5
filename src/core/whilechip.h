#pragma once
// CWhileChip: WHILE: repeats its body forever (m_compare 0) or while m_var compares (1 ==, 2 <>, 3 <,
// 4 <=, 5 >, 6 >=) with the right side: constant (kind 1) or variable (kind 2).

#include <string>

#include "blockchip.h"
#include "chipkind.h"

namespace tovik {

class CWhileChip : public CBlockChip {
public:
    CWhileChip() : CBlockChip(Kind::While) {}

    int32_t m_compare = 0;
    std::string m_var;
    int32_t m_rightKind = 0;
    std::string m_rightVar;
    int8_t m_rightValue = 0;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CWhileChip&>(from);
        m_compare = o.m_compare;
        m_var = o.m_var;
        m_rightKind = o.m_rightKind;
        m_rightVar = o.m_rightVar;
        m_rightValue = o.m_rightValue;
    }
};

} // namespace tovik
