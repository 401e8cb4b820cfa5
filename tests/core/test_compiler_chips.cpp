// The bytes of one chip: every simple kind, the 8-bit rules, the bytes left out for names
// missing from the variable list, and the variable tests of IF and WHILE.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/bytecodecompiler.h"
#include "core/calculatechip.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/ifchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/servochip.h"
#include "core/variablechip.h"
#include "core/voicechip.h"
#include "core/whilechip.h"
#include "test_compiler_builder.h"

namespace tovik {
namespace {

struct CChipCase {
    const char* name;
    int kind;
    std::function<void(CChip*)> set;
    const char* bytes; // what the chip adds to the main program
};

// The program is START and the one chip. Two variables, A (index 00) and B (01), come from
// VAR chips in a floating chain, which is not compiled but feeds the variable list; a VAR
// chip in the main flow comes before them in the walk and takes index 00 for its name.
class ChipBytes : public testing::TestWithParam<CChipCase> {};

TEST_P(ChipBytes, Encodes)
{
    CProgram program;
    test::CCompilerProgramBuilder b(program);
    auto* a = b.Float<CVariableChip>(Kind::Var);
    a->m_name = "A";
    b.Append<CVariableChip>(a, Kind::Var)->m_name = "B";
    GetParam().set(b.Main(GetParam().kind));
    ASSERT_TRUE(program.RebuildVariables());
    CBytecodeCompiler compiler;
    compiler.CompileImage(program);
    const std::string head = "01 00 03 50 00 00 50 01 00 ";
    std::string text = CBytecodeCompiler::ImageText(compiler.m_image);
    ASSERT_EQ(text.substr(0, head.size()), head);
    ASSERT_EQ(text.substr(text.size() - 2), "1F");
    std::string chip = text.substr(head.size(), text.size() - head.size() - 2);
    if (!chip.empty())
        chip.pop_back(); // the space before 1F
    EXPECT_EQ(chip, GetParam().bytes);
}

template <class T> std::function<void(CChip*)> With(std::function<void(T&)> set)
{
    return [set](CChip* chip) { set(*static_cast<T*>(chip)); };
}

INSTANTIATE_TEST_SUITE_P(
    SimpleChips, ChipBytes,
    testing::Values(
        CChipCase{"PortOn", Kind::PortOn, With<CPortChip>([](auto& c) { c.m_portMask = 0x03; }), "12 03"},
        CChipCase{"PortOff", Kind::PortOff, With<CPortChip>([](auto& c) { c.m_portMask = 0x81; }), "13 81"},
        CChipCase{"Delay", Kind::Delay, [](CChip* c) { static_cast<CDelayChip*>(c)->m_tenths = 255; },
                  "02 FF"},
        CChipCase{"MotorNone", Kind::Direction, [](CChip*) {}, "12 00"},
        CChipCase{"MotorsForwardAndBackward", Kind::Direction, With<CMotorChip>([](auto& c) {
                      c.m_motorMask = 0x03;
                      c.m_reverseMask = 0x02;
                      c.m_speed = {15, 7, 15, 15};
                  }),
                  "10 1F 10 47 12 0F"},
        // A speed wider than its four bits is not masked: it runs into the other fields.
        CChipCase{"MotorSpeedUnmasked", Kind::Direction, With<CMotorChip>([](auto& c) {
                      c.m_motorMask = 0x08;
                      c.m_speed = {0, 0, 0, 20};
                  }),
                  "10 D4 12 C0"},
        CChipCase{"ServoNone", Kind::Servo, [](CChip*) {}, "12 00"},
        CChipCase{"ServosInOrder", Kind::Servo, With<CServoChip>([](auto& c) {
                      c.m_position[2] = 214;
                      c.m_position[0] = 10;
                  }),
                  "11 01 0F 11 04 DB 12 05"},
        CChipCase{"ServoPositionWrapsOnEightBits", Kind::Servo,
                  With<CServoChip>([](auto& c) { c.m_position[7] = 251; }), "11 80 00 12 80"},
        CChipCase{"VoicePort3", Kind::Voice, With<CVoiceChip>([](auto& c) { c.m_voicePort = 3; }),
                  "12 04 02 02 13 04"},
        CChipCase{"VoicePort0", Kind::Voice, With<CVoiceChip>([](auto& c) { c.m_voicePort = 0; }), ""},
        // Ports past 8 have no bit in a byte; the entry stays two digits wide.
        CChipCase{"VoicePortPastEight", Kind::Voice, With<CVoiceChip>([](auto& c) { c.m_voicePort = 9; }),
                  "12 00 02 02 13 00"},
        CChipCase{"DotMatrixFont", Kind::LedMatrix, With<CDotMatrixChip>([](auto& c) {
                      c.m_port = 2;
                      c.m_fontColor = 1;
                      c.m_fontRotate = 2;
                      c.m_fontIndex = 0x41;
                      c.m_rotate = 3; // not part of the image
                      c.m_fontKind = 1; // nor this
                  }),
                  "70 92 41 12 02"},
        // Colour 4 and up is not masked: it overlaps the rotation bits.
        CChipCase{"DotMatrixColourNotMasked", Kind::LedMatrix, With<CDotMatrixChip>([](auto& c) {
                      c.m_fontColor = 5;
                      c.m_fontRotate = 2;
                  }),
                  "70 D0 00 12 01"},
        CChipCase{"DotMatrixRotationOffTheByte", Kind::LedMatrix, With<CDotMatrixChip>([](auto& c) {
                      c.m_fontRotate = 4;
                      c.m_port = 1;
                  }),
                  "70 00 00 12 01"},
        CChipCase{"DotMatrixPattern", Kind::LedMatrix, With<CDotMatrixChip>([](auto& c) {
                      c.m_dataType = 0;
                      c.m_port = 3;
                      c.m_fontData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF};
                  }),
                  "70 05 01 02 03 04 05 06 07 08 09 FF 12 04"},
        CChipCase{"DotMatrixPort0", Kind::LedMatrix, With<CDotMatrixChip>([](auto& c) { c.m_port = 0; }), ""},
        CChipCase{"VarKnown", Kind::Var, With<CVariableChip>([](auto& c) {
                      c.m_name = "B";
                      c.m_value = -128;
                  }),
                  "50 00 80"},
        CChipCase{"BreakAlone", Kind::Break, [](CChip*) {}, "03 WHILEBREAK XX"}),
    [](const auto& info) { return std::string(info.param.name); });

// A CALCULATE chip: result, operand kinds, operator.
constexpr COperand kNone = COperand::None, kConst = COperand::Constant, kVar = COperand::Variable;

std::function<void(CChip*)> Calc(const char* result, COperand kind1, const char* var1, int value1, CArith op,
                                 COperand kind2, const char* var2, int value2)
{
    return With<CCalculateChip>([=](auto& c) {
        c.m_resultVar = result;
        c.m_operand1Kind = kind1;
        c.m_operand1Var = var1;
        c.m_operand1Value = static_cast<int8_t>(value1);
        c.m_operator = op;
        c.m_operand2Kind = kind2;
        c.m_operand2Var = var2;
        c.m_operand2Value = static_cast<int8_t>(value2);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Calculate, ChipBytes,
    testing::Values(
        CChipCase{"VarPlusConst", Kind::Calculate, Calc("A", kVar, "A", 0, CArith::Add, kConst, "", 1),
                  "51 00 54 01 4A 00"},
        CChipCase{"ConstTimesVar", Kind::Calculate, Calc("A", kConst, "", 3, CArith::Multiply, kVar, "B", 0),
                  "52 03 53 01 4E 00"},
        CChipCase{"ConstMinusConst", Kind::Calculate,
                  Calc("B", kConst, "", -2, CArith::Subtract, kConst, "", 0), "52 FE 54 00 4B 01"},
        CChipCase{"Divide", Kind::Calculate, Calc("B", kVar, "B", 0, CArith::Divide, kVar, "A", 0),
                  "51 01 53 00 4F 01"},
        CChipCase{"NoSecondOperand", Kind::Calculate, Calc("A", kVar, "A", 0, CArith::Add, kNone, "", 0), ""},
        CChipCase{"NoResult", Kind::Calculate, Calc("", kVar, "A", 0, CArith::Add, kConst, "", 1), ""},
        CChipCase{"MissingFirstStopsAtOnce", Kind::Calculate,
                  Calc("A", kVar, "X", 0, CArith::Subtract, kConst, "", 1), ""},
        CChipCase{"MissingSecondKeepsTheFirst", Kind::Calculate,
                  Calc("A", kVar, "A", 0, CArith::Divide, kVar, "Z", 0), "51 00"},
        CChipCase{"MissingResultKeepsTheOperator", Kind::Calculate,
                  Calc("Q", kVar, "A", 0, CArith::Add, kConst, "", 1), "51 00 54 01 4A"},
        CChipCase{"UnknownOperatorHasNoByte", Kind::Calculate,
                  Calc("A", kVar, "A", 0, static_cast<CArith>(7), kConst, "", 1), "51 00 54 01 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// An IF with a variable test and empty branches: the test, then 03 to the else side (the
// same address as the end, since both branches are empty), 03 to the end.
std::function<void(CChip*)> IfVar(CCompare compare, const char* var, COperand rightKind, const char* rightVar,
                                  int rightValue)
{
    return With<CIfChip>([=](auto& c) {
        c.m_useVariable = 1;
        c.m_condition.m_compare = compare;
        c.m_condition.m_var = var;
        c.m_condition.m_rightKind = rightKind;
        c.m_condition.m_rightVar = rightVar;
        c.m_condition.m_rightValue = static_cast<int8_t>(rightValue);
    });
}

INSTANTIATE_TEST_SUITE_P(
    IfTests, ChipBytes,
    testing::Values(CChipCase{"Equal", Kind::If, IfVar(CCompare::Equal, "A", kConst, "", 7),
                              "51 00 54 07 42 03 00 14 03 00 14"},
                    CChipCase{"NotEqual", Kind::If, IfVar(CCompare::NotEqual, "A", kVar, "B", 0),
                              "51 00 53 01 45 03 00 14 03 00 14"},
                    CChipCase{"Less", Kind::If, IfVar(CCompare::Less, "A", kConst, "", -1),
                              "51 00 54 FF 41 03 00 14 03 00 14"},
                    CChipCase{"LessOrEqual", Kind::If, IfVar(CCompare::LessEqual, "B", kConst, "", 0),
                              "51 01 54 00 44 03 00 14 03 00 14"},
                    CChipCase{"Greater", Kind::If, IfVar(CCompare::Greater, "A", kConst, "", 0),
                              "51 00 54 00 40 03 00 14 03 00 14"},
                    CChipCase{"GreaterOrEqual", Kind::If, IfVar(CCompare::GreaterEqual, "A", kConst, "", 0),
                              "51 00 54 00 43 03 00 14 03 00 14"},
                    CChipCase{"OtherCompareIsGreaterOrEqual", Kind::If,
                              IfVar(static_cast<CCompare>(10), "A", kConst, "", 0),
                              "51 00 54 00 43 03 00 14 03 00 14"},
                    // After a load a constant's word also sits in m_rightVar; kind 1 still means 54.
                    CChipCase{"ConstantWithTextInRightVar", Kind::If,
                              IfVar(CCompare::Equal, "A", kConst, "5", 5),
                              "51 00 54 05 42 03 00 14 03 00 14"},
                    CChipCase{"MissingRightVariableLeavesItsBytesOut", Kind::If,
                              IfVar(CCompare::Equal, "A", kVar, "Z", 0), "51 00 42 03 00 12 03 00 12"},
                    CChipCase{"NoRightSideNoTest", Kind::If, IfVar(CCompare::Equal, "A", kNone, "", 0),
                              "03 00 0F 03 00 0F"},
                    CChipCase{"EmptyVariableNoTest", Kind::If, IfVar(CCompare::Equal, "", kConst, "", 0),
                              "03 00 0F 03 00 0F"},
                    CChipCase{"PortTestIgnoresVariables", Kind::If, With<CIfChip>([](auto& c) {
                                  c.m_portMask = 0x40;
                                  c.m_condition.m_var = "Z";
                              }),
                              "20 40 03 00 11 03 00 11"}),
    [](const auto& info) { return std::string(info.param.name); });

// A WHILE with a variable test and an empty body: the test, 03 END, 03 back to the test.
std::function<void(CChip*)> WhileVar(CCompare compare, const char* var, COperand rightKind,
                                     const char* rightVar, int rightValue)
{
    return With<CWhileChip>([=](auto& c) {
        c.m_condition.m_compare = compare;
        c.m_condition.m_var = var;
        c.m_condition.m_rightKind = rightKind;
        c.m_condition.m_rightVar = rightVar;
        c.m_condition.m_rightValue = static_cast<int8_t>(rightValue);
    });
}

INSTANTIATE_TEST_SUITE_P(
    WhileTests, ChipBytes,
    testing::Values(CChipCase{"Equal", Kind::While, WhileVar(CCompare::Equal, "A", kConst, "", 3),
                              "51 00 54 03 42 03 00 14 03 00 09"},
                    CChipCase{"NotEqual", Kind::While, WhileVar(CCompare::NotEqual, "A", kConst, "", 3),
                              "51 00 54 03 45 03 00 14 03 00 09"},
                    CChipCase{"Less", Kind::While, WhileVar(CCompare::Less, "A", kVar, "B", 0),
                              "51 00 53 01 41 03 00 14 03 00 09"},
                    CChipCase{"LessOrEqual", Kind::While, WhileVar(CCompare::LessEqual, "A", kConst, "", 3),
                              "51 00 54 03 44 03 00 14 03 00 09"},
                    CChipCase{"Greater", Kind::While, WhileVar(CCompare::Greater, "A", kConst, "", 3),
                              "51 00 54 03 40 03 00 14 03 00 09"},
                    CChipCase{"GreaterOrEqual", Kind::While,
                              WhileVar(CCompare::GreaterEqual, "A", kConst, "", 3),
                              "51 00 54 03 43 03 00 14 03 00 09"},
                    CChipCase{"OtherCompareIsGreaterOrEqual", Kind::While,
                              WhileVar(static_cast<CCompare>(7), "A", kConst, "", 3),
                              "51 00 54 03 43 03 00 14 03 00 09"},
                    CChipCase{"ForeverIgnoresItsVariable", Kind::While,
                              WhileVar(CCompare::Forever, "A", kConst, "", 3), "03 00 09"},
                    CChipCase{"MissingVariableLoopsForever", Kind::While,
                              WhileVar(CCompare::Equal, "Z", kConst, "", 3), "03 00 09"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovik
