#pragma once
// CVariableChip: VAR: assigns a constant (-128..127) to a named variable.

#include <string>

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CVariableChip : public CChip {
public:
    CVariableChip() : CChip(Kind::Var)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    std::string m_name;
    int8_t m_value = 0;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CVariableChip&>(from);
        m_name = o.m_name;
        m_value = o.m_value;
    }
};

} // namespace tovik
