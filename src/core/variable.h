#pragma once
// CVariable: one entry of the program's variable list, as the first VAR chip of a name
// defines it.

#include <cstdint>
#include <string>

namespace tovik {

struct CVariable {
    std::string m_name;
    int8_t m_value = 0;
    bool operator==(const CVariable&) const = default;
};

} // namespace tovik
