#pragma once
// CCalculateChip: CALCULATE: m_resultVar = operand 1, operator (0 + 1 - 2 * 3 /), operand 2.
// Operand kinds: 0 none, 1 constant (the value field), 2 variable (the name field).

#include <string>

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CCalculateChip : public CChip {
public:
    CCalculateChip() : CChip(Kind::Calculate)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    int32_t m_operator = 0;
    int32_t m_operand1Kind = 0;
    int32_t m_operand2Kind = 0;
    int8_t m_operand1Value = 0;
    int8_t m_operand2Value = 0;
    std::string m_operand1Var;
    std::string m_operand2Var;
    std::string m_resultVar;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CCalculateChip&>(from);
        m_operator = o.m_operator;
        m_operand1Kind = o.m_operand1Kind;
        m_operand2Kind = o.m_operand2Kind;
        m_operand1Value = o.m_operand1Value;
        m_operand2Value = o.m_operand2Value;
        m_operand1Var = o.m_operand1Var;
        m_operand2Var = o.m_operand2Var;
        m_resultVar = o.m_resultVar;
    }
};

} // namespace tovik
