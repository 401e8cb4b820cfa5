#pragma once
// The tests of IF and WHILE and the operands of CALCULATE. An IF on a variable and a WHILE
// compare a variable with a right side in the same way, so they share CCondition and one
// numbering of the comparisons. Every text or byte these stand for is chosen in one place:
// the words of the project file and the captions here, the C operators in the C export,
// the comparison bytes in the compiler.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovik {

// What an operand is. The values are the places in the operand lists of the property
// dialogs ("-----", "Value", then the variables).
enum class COperand : int32_t { None = 0, Constant = 1, Variable = 2 };

// The comparisons. Forever is WHILE's "no test: repeat for ever"; an IF holds one of the
// other six (the reader and the IF dialog give it no other).
enum class CCompare : int32_t { Forever = 0, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The arithmetic of CALCULATE.
enum class CArith : int32_t { Add = 0, Subtract, Multiply, Divide };

struct CCondition {
    CCompare m_compare = CCompare::Forever;
    std::string m_var; // the left side, a variable
    COperand m_rightKind = COperand::None;
    std::string m_rightVar;
    int8_t m_rightValue = 0;

    bool operator==(const CCondition&) const = default;
    // Both sides chosen: what a comparison needs before it is written anywhere.
    bool HasSides() const { return !m_var.empty() && m_rightKind != COperand::None; }
    bool RightIsVariable() const { return m_rightKind == COperand::Variable; }
};

// One of the six comparisons (not Forever, nor a value no file or dialog gives).
constexpr bool IsComparison(CCompare compare)
{
    return compare >= CCompare::Equal && compare <= CCompare::GreaterEqual;
}

// The comparison as the project file and the captions write it: "==", "<>", "<", "<=", ">"
// or ">="; empty for Forever, which each of them writes its own way.
const char* CompareWord(CCompare compare);
// A word of the project file back; nothing for any other word (the infinity sign included).
std::optional<CCompare> CompareFromWord(std::string_view word);
// The next comparison as the dialogs' operator picture cycles: an IF goes round the six
// comparisons, a WHILE round Forever and the six.
CCompare NextCompare(CCompare compare, bool withForever);

// "+", "-", "*" or "/", as the project file and the C text write the arithmetic (a value no
// file or dialog gives is written as "+"), and back.
const char* ArithWord(CArith op);
std::optional<CArith> ArithFromWord(std::string_view word);

} // namespace tovik
