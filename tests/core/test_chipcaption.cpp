// The caption texts and rectangles of every chip kind, as one table, with the edge cases
// that catch off-by-one and formatting faults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/calculatechip.h"
#include "core/callchip.h"
#include "core/chipcaption.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/contactswchip.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/functionrecord.h"
#include "core/ifchip.h"
#include "core/irsensorchip.h"
#include "core/loopchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/randchip.h"
#include "core/remoconchip.h"
#include "core/servochip.h"
#include "core/variablechip.h"
#include "core/voicechip.h"
#include "core/whilechip.h"

namespace tovik {
namespace {

struct CaptionCase {
    const char* name;
    int kind;
    std::function<void(CChip&)> set;
    std::vector<std::string> texts;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

template <class T> std::function<void(CChip&)> With(std::function<void(T&)> f)
{
    return [f](CChip& c) { f(static_cast<T&>(c)); };
}

CFunctionRecord gTurn("TURN");

const CaptionCase kCases[] = {
    {"Start", Kind::Start, nullptr, {}},
    {"Break", Kind::Break, nullptr, {}},
    {"LoopEnd", Kind::LoopEnd, nullptr, {}},
    {"IfEnd", Kind::IfEnd, nullptr, {}},
    {"CallEnd", Kind::CallEnd, nullptr, {}},
    {"NewMotorDrivesNothing", Kind::Direction, nullptr, {" - - - -"}},
    {"MotorTwoBackFourStopped",
     Kind::Direction,
     With<CMotorChip>([](CMotorChip& m) {
         m.m_motorMask = 0xA;
         m.m_reverseMask = 0x2;
         m.m_speed[1] = 15;
         m.m_speed[3] = 0;
     }),
     {" - B - O"}},
    {"MotorStopBeatsBackward",
     Kind::Direction,
     With<CMotorChip>([](CMotorChip& m) {
         m.m_motorMask = 0x3;
         m.m_reverseMask = 0x3;
         m.m_speed[0] = 0;
     }),
     {" O B - -"}},
    {"MotorForward",
     Kind::Direction,
     With<CMotorChip>([](CMotorChip& m) { m.m_motorMask = 0x1; }),
     {" F - - -"}},
    {"ServoSetPositions",
     Kind::Servo,
     With<CServoChip>([](CServoChip& s) {
         s.m_position[0] = 1;
         s.m_position[7] = 214;
     }),
     {" I - - - - - - I"}},
    {"VoicePort", Kind::Voice, With<CVoiceChip>([](CVoiceChip& v) { v.m_voicePort = 4; }), {"Port : 4"}},
    {"VoicePortZeroShowsNothing",
     Kind::Voice,
     With<CVoiceChip>([](CVoiceChip& v) { v.m_voicePort = 0; }),
     {""}},
    {"MatrixPort", Kind::LedMatrix, nullptr, {"Port : 1"}},
    {"MatrixPortZero", Kind::LedMatrix, With<CDotMatrixChip>([](CDotMatrixChip& d) { d.m_port = 0; }), {""}},
    {"PortOnBits",
     Kind::PortOn,
     With<CPortChip>([](CPortChip& p) { p.m_portMask = 0x81; }),
     {" I - - - - - - I"}},
    {"PortOffBits",
     Kind::PortOff,
     With<CPortChip>([](CPortChip& p) { p.m_portMask = 0x06; }),
     {" - I I - - - - -"}},
    {"VarNegative",
     Kind::Var,
     With<CVariableChip>([](CVariableChip& v) {
         v.m_name = "CN";
         v.m_value = -128;
     }),
     {"CN = -128"}},
    {"VarWithoutName", Kind::Var, With<CVariableChip>([](CVariableChip& v) { v.m_value = 5; }), {""}},
    {"CalculateOnlyResultNamed",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) { c.m_resultVar = "A"; }),
     {"???"}},
    {"CalculateOneOperandMissing",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) {
         c.m_resultVar = "A";
         c.m_operand1Kind = COperand::Constant;
     }),
     {"???"}},
    {"CalculateNoResult",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) {
         c.m_operand1Kind = COperand::Constant;
         c.m_operand2Kind = COperand::Constant;
     }),
     {"???"}},
    {"CalculateAdd",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) {
         c.m_resultVar = "CN";
         c.m_operand1Kind = COperand::Variable;
         c.m_operand1Var = "CN";
         c.m_operand2Kind = COperand::Constant;
         c.m_operand2Value = 1;
     }),
     {"CN=CN+1"}},
    {"CalculateMinusIsHangulEu",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) {
         c.m_resultVar = "X";
         c.m_operand1Kind = COperand::Constant;
         c.m_operand1Value = -3;
         c.m_operator = CArith::Subtract;
         c.m_operand2Kind = COperand::Variable;
         c.m_operand2Var = "Y";
     }),
     {"X=-3\u3161Y"}},
    {"CalculateTimes",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) {
         c.m_resultVar = "X";
         c.m_operand1Kind = COperand::Constant;
         c.m_operand1Value = 2;
         c.m_operator = CArith::Multiply;
         c.m_operand2Kind = COperand::Constant;
         c.m_operand2Value = 3;
     }),
     {"X=2*3"}},
    {"CalculateDivide",
     Kind::Calculate,
     With<CCalculateChip>([](CCalculateChip& c) {
         c.m_resultVar = "X";
         c.m_operand1Kind = COperand::Variable;
         c.m_operand1Var = "A";
         c.m_operator = CArith::Divide;
         c.m_operand2Kind = COperand::Variable;
         c.m_operand2Var = "B";
     }),
     {"X=A\u00F7B"}},
    {"DelayZero", Kind::Delay, nullptr, {"0.0"}},
    {"DelayNineTenths", Kind::Delay, With<CDelayChip>([](CDelayChip& d) { d.m_tenths = 9; }), {"0.9"}},
    {"DelayTen", Kind::Delay, With<CDelayChip>([](CDelayChip& d) { d.m_tenths = 10; }), {"1.0"}},
    {"DelayFifteen", Kind::Delay, With<CDelayChip>([](CDelayChip& d) { d.m_tenths = 15; }), {"1.5"}},
    {"DelayHundred", Kind::Delay, With<CDelayChip>([](CDelayChip& d) { d.m_tenths = 100; }), {"10.0"}},
    {"DelayMax", Kind::Delay, With<CDelayChip>([](CDelayChip& d) { d.m_tenths = 255; }), {"25.5"}},
    {"WhileForever", Kind::While, nullptr, {"\u221E"}},
    {"WhileCompareConstant",
     Kind::While,
     With<CWhileChip>([](CWhileChip& w) {
         w.m_condition.m_compare = CCompare::LessEqual;
         w.m_condition.m_var = "CN";
         w.m_condition.m_rightKind = COperand::Constant;
         w.m_condition.m_rightValue = -5;
     }),
     {"CN <= -5"}},
    {"WhileCompareVariable",
     Kind::While,
     With<CWhileChip>([](CWhileChip& w) {
         w.m_condition.m_compare = CCompare::NotEqual;
         w.m_condition.m_var = "A";
         w.m_condition.m_rightKind = COperand::Variable;
         w.m_condition.m_rightVar = "B";
     }),
     {"A <> B"}},
    {"WhileOperatorWithoutVariable",
     Kind::While,
     With<CWhileChip>([](CWhileChip& w) { w.m_condition.m_compare = CCompare::GreaterEqual; }),
     {" >="}},
    {"LoopCount", Kind::Loop, With<CLoopChip>([](CLoopChip& l) { l.m_count = 127; }), {"127"}},
    {"ContactOn", Kind::ContactSw, nullptr, {"Port : 1 ON"}},
    {"IrOff",
     Kind::IrSensor,
     With<CIrSensorChip>([](CIrSensorChip& s) {
         s.m_port = 7;
         s.m_on = 0;
     }),
     {"Port : 7 OFF"}},
    {"RandTime", Kind::Rand, With<CRandChip>([](CRandChip& r) { r.m_time = 25; }), {"2.5"}},
    {"RandZero", Kind::Rand, nullptr, {"0.0"}},
    {"RemoconNew", Kind::Remocon, nullptr, {"7", " - - - - -"}},
    {"RemoconPortZeroKeysOneThree",
     Kind::Remocon,
     With<CRemoconChip>([](CRemoconChip& r) {
         r.m_port = 0;
         r.m_keyMask = 0x5;
     }),
     {"---", "1 -3 - -"}},
    {"IfPortOne", Kind::If, nullptr, {"Port 1"}},
    {"IfMaskFourIsPortThree", Kind::If, With<CIfChip>([](CIfChip& i) { i.m_portMask = 4; }), {"Port 3"}},
    {"IfMaskZeroNothing", Kind::If, With<CIfChip>([](CIfChip& i) { i.m_portMask = 0; }), {""}},
    {"IfTwoBitsNothing", Kind::If, With<CIfChip>([](CIfChip& i) { i.m_portMask = 6; }), {""}},
    {"IfPortEight", Kind::If, With<CIfChip>([](CIfChip& i) { i.m_portMask = 0x80; }), {"Port 8"}},
    {"IfVariable",
     Kind::If,
     With<CIfChip>([](CIfChip& i) {
         i.m_useVariable = 1;
         i.m_condition.m_var = "CN";
         i.m_condition.m_compare = CCompare::Equal;
         i.m_condition.m_rightKind = COperand::Constant;
         i.m_condition.m_rightValue = 3;
     }),
     {"CN == 3"}},
    {"IfVariableAgainstVariable",
     Kind::If,
     With<CIfChip>([](CIfChip& i) {
         i.m_useVariable = 1;
         i.m_condition.m_var = "A";
         i.m_condition.m_compare = CCompare::GreaterEqual;
         i.m_condition.m_rightKind = COperand::Variable;
         i.m_condition.m_rightVar = "B";
     }),
     {"A >= B"}},
    {"IfVariableUnnamed",
     Kind::If,
     With<CIfChip>([](CIfChip& i) {
         i.m_useVariable = 1;
         i.m_condition.m_compare = CCompare::Less;
     }),
     {" <"}},
    {"CallWithFunction", Kind::Call, With<CCallChip>([](CCallChip& c) { c.m_function = &gTurn; }), {"TURN"}},
    {"CallWithoutFunction", Kind::Call, nullptr, {""}},
};

class ChipCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(ChipCaptionTest, TextsOfTheKind)
{
    const CaptionCase& c = GetParam();
    auto chip = CChipFactory::Create(c.kind);
    ASSERT_NE(chip, nullptr);
    if (c.set)
        c.set(*chip);
    EXPECT_EQ(CChipCaption::Texts(*chip), c.texts);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ChipCaptionTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where each caption goes, for a chip at (200, 100): narrow, wide, IF and the REMOCON pair.
TEST(ChipCaptionPlace, RectanglesAtZoomOne)
{
    auto place = [](int kind) {
        auto chip = CChipFactory::Create(kind);
        chip->m_rect = {200, 100, 200 + chip->m_width, 100 + chip->m_height};
        return chip;
    };
    auto delay = place(Kind::Delay);
    EXPECT_EQ(CChipCaption::Lines(*delay), (std::vector<CCaptionLine>{{"0.0", {200, 130, 282, 151}}}));
    auto servo = place(Kind::Servo);
    ASSERT_EQ(CChipCaption::Lines(*servo).size(), 1u);
    EXPECT_EQ(CChipCaption::Lines(*servo)[0].rect, (CRect{190, 130, 292, 151}));
    auto cond = place(Kind::If);
    ASSERT_EQ(CChipCaption::Lines(*cond).size(), 1u);
    EXPECT_EQ(CChipCaption::Lines(*cond)[0].rect, (CRect{253, 105, 374, 140}));
    auto remote = place(Kind::Remocon);
    auto lines = CChipCaption::Lines(*remote);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (CCaptionLine{"7", {230, 110, 282, 151}}));
    EXPECT_EQ(lines[1], (CCaptionLine{" - - - - -", {190, 130, 292, 151}}));
    // Kinds without a caption give no lines, and neither does an empty text.
    EXPECT_TRUE(CChipCaption::Lines(*place(Kind::Start)).empty());
    auto var = place(Kind::Var);
    EXPECT_TRUE(CChipCaption::Lines(*var).empty());
}

// At 50 % and 25 % the rectangles of ordinary chips turn empty, and the IF writes nothing
// away from 100 %; only the REMOCON port still fits at 50 %.
TEST(ChipCaptionPlace, ZoomedOutChipsShowNoCaption)
{
    for (int z : {2, 4}) {
        for (int kind : {Kind::Delay, Kind::Servo, Kind::If, Kind::Loop}) {
            auto chip = CChipFactory::Create(kind);
            chip->SetZoom(z);
            chip->m_rect = {100, 100, 100 + chip->m_width / z, 100 + chip->m_height / z};
            EXPECT_TRUE(CChipCaption::Lines(*chip).empty()) << "kind " << kind << " zoom " << z;
        }
    }
    auto remote = CChipFactory::Create(Kind::Remocon);
    remote->SetZoom(2);
    remote->m_rect = {100, 100, 141, 128};
    auto lines = CChipCaption::Lines(*remote);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (CCaptionLine{"7", {130, 110, 141, 123}}));
    remote->SetZoom(4);
    remote->m_rect = {100, 100, 120, 114};
    EXPECT_TRUE(CChipCaption::Lines(*remote).empty());
}

} // namespace
} // namespace tovik
