// Which chips will do nothing on the robot as they are set, each case next to the setting
// that makes the same chip work.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/calculatechip.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/idlerule.h"
#include "core/loopchip.h"
#include "core/messages.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/remoconchip.h"
#include "core/servochip.h"
#include "core/variablechip.h"
#include "core/voicechip.h"

namespace tovik {
namespace {

struct IdleCase {
    const char* name;
    int kind;
    std::function<void(CChip&)> set; // from the chip as the palette makes it
    const char* why; // null: the chip does something
};

class IdleRule : public testing::TestWithParam<IdleCase> {};

TEST_P(IdleRule, SaysWhatTheChipNeeds)
{
    const IdleCase& c = GetParam();
    std::unique_ptr<CChip> chip = CChipFactory::Create(c.kind);
    if (c.set)
        c.set(*chip);
    const char* why = CIdleRule::Why(*chip);
    EXPECT_EQ(std::string(why ? why : "(does something)"), std::string(c.why ? c.why : "(does something)"));
}

template <typename T> std::function<void(CChip&)> Set(std::function<void(T&)> f)
{
    return [f](CChip& chip) { f(static_cast<T&>(chip)); };
}

namespace R = Msg::IdleReason;

auto Calculate(const char* result, COperand second)
{
    return Set<CCalculateChip>([=](CCalculateChip& c) {
        c.m_resultVar = result;
        c.m_operand1Kind = COperand::Constant;
        c.m_operand2Kind = second;
        c.m_operand2Var = "B";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Chips, IdleRule,
    testing::Values(
        IdleCase{"CalculateFresh", Kind::Calculate, {}, R::CalculateWithoutResult},
        IdleCase{"CalculateWithoutResult", Kind::Calculate, Calculate("", COperand::Constant),
                 R::CalculateWithoutResult},
        IdleCase{"CalculateWithoutSecond", Kind::Calculate, Calculate("A", COperand::None),
                 R::CalculateWithoutSecond},
        IdleCase{"CalculateComplete", Kind::Calculate, Calculate("A", COperand::Variable), nullptr},
        IdleCase{"VarWithoutName", Kind::Var, {}, R::VarWithoutName},
        IdleCase{"VarNamed", Kind::Var, Set<CVariableChip>([](CVariableChip& c) { c.m_name = "A"; }),
                 nullptr},
        IdleCase{"MotorNone", Kind::Direction, {}, R::MotorWithoutMotor},
        IdleCase{"MotorFour", Kind::Direction, Set<CMotorChip>([](CMotorChip& c) { c.m_motorMask = 8; }),
                 nullptr},
        IdleCase{"ServoNone", Kind::Servo, {}, R::ServoWithoutServo},
        IdleCase{"ServoEight", Kind::Servo, Set<CServoChip>([](CServoChip& c) { c.m_position[7] = 1; }),
                 nullptr},
        IdleCase{"OnNone", Kind::PortOn, {}, R::OnWithoutPort},
        IdleCase{"OffNone", Kind::PortOff, {}, R::OffWithoutPort},
        IdleCase{"OffSeven", Kind::PortOff, Set<CPortChip>([](CPortChip& c) { c.m_portMask = 64; }), nullptr},
        IdleCase{"VoicePortZero", Kind::Voice, Set<CVoiceChip>([](CVoiceChip& c) { c.m_voicePort = 0; }),
                 R::VoiceWithoutPort},
        IdleCase{"VoiceFresh", Kind::Voice, {}, nullptr},
        IdleCase{"DotMatrixPortZero", Kind::LedMatrix,
                 Set<CDotMatrixChip>([](CDotMatrixChip& c) { c.m_port = 0; }), R::DotMatrixWithoutPort},
        // A dark picture still switches the lights off: it does something.
        IdleCase{"DotMatrixFresh", Kind::LedMatrix, {}, nullptr},
        IdleCase{"DelayZero", Kind::Delay, {}, R::DelayWithoutTime},
        IdleCase{"DelayTenth", Kind::Delay, Set<CDelayChip>([](CDelayChip& c) { c.m_tenths = 1; }), nullptr},
        IdleCase{"LoopZero", Kind::Loop, {}, R::LoopWithoutCount},
        IdleCase{"LoopOnce", Kind::Loop, Set<CLoopChip>([](CLoopChip& c) { c.m_count = 1; }), nullptr},
        IdleCase{"RemoteNoKey", Kind::Remocon, {}, R::RemoteWithoutKey},
        IdleCase{"RemoteNoPort", Kind::Remocon, Set<CRemoconChip>([](CRemoconChip& c) {
                     c.m_keyMask = 1;
                     c.m_port = 0;
                 }),
                 R::RemoteWithoutKey},
        IdleCase{"RemoteKeyFive", Kind::Remocon, Set<CRemoconChip>([](CRemoconChip& c) { c.m_keyMask = 16; }),
                 nullptr},
        // Kinds that always act (or whose missing parts the download refuses).
        IdleCase{"Rand", Kind::Rand, {}, nullptr}, IdleCase{"While", Kind::While, {}, nullptr},
        IdleCase{"If", Kind::If, {}, nullptr}, IdleCase{"Break", Kind::Break, {}, nullptr},
        IdleCase{"IrSensor", Kind::IrSensor, {}, nullptr}),
    [](const testing::TestParamInfo<IdleCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace tovik
