#include "condition.h"

namespace tovik {

namespace {

constexpr const char* kCompareWords[] = {"", "==", "<>", "<", "<=", ">", ">="};
constexpr const char* kArithWords[] = {"+", "-", "*", "/"};

} // namespace

const char* CompareWord(CCompare compare)
{
    const auto i = static_cast<int>(compare);
    return i >= 0 && i <= static_cast<int>(CCompare::GreaterEqual) ? kCompareWords[i] : "";
}

std::optional<CCompare> CompareFromWord(std::string_view word)
{
    for (int i = static_cast<int>(CCompare::Equal); i <= static_cast<int>(CCompare::GreaterEqual); ++i)
        if (word == kCompareWords[i])
            return static_cast<CCompare>(i);
    return std::nullopt;
}

CCompare NextCompare(CCompare compare, bool withForever)
{
    if (compare == CCompare::GreaterEqual || (compare == CCompare::Forever && !withForever))
        return withForever ? CCompare::Forever : CCompare::Equal;
    return static_cast<CCompare>(static_cast<int>(compare) + 1);
}

const char* ArithWord(CArith op)
{
    const auto i = static_cast<int>(op);
    return i >= 0 && i <= static_cast<int>(CArith::Divide) ? kArithWords[i] : kArithWords[0];
}

std::optional<CArith> ArithFromWord(std::string_view word)
{
    for (int i = 0; i <= static_cast<int>(CArith::Divide); ++i)
        if (word == kArithWords[i])
            return static_cast<CArith>(i);
    return std::nullopt;
}

} // namespace tovik
