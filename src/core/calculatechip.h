#pragma once
// CCalculateChip: CALCULATE: m_resultVar = operand 1, operator, operand 2. An operand is a
// constant (its value field) or a variable (its name field).

#include <string>

#include "chip.h"
#include "chipkind.h"
#include "condition.h"

namespace tovik {

class CCalculateChip : public CChip {
public:
    CCalculateChip() : CChip(Kind::Calculate)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    CArith m_operator = CArith::Add;
    COperand m_operand1Kind = COperand::None;
    COperand m_operand2Kind = COperand::None;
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
