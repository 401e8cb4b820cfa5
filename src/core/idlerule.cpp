#include "idlerule.h"

#include <algorithm>

#include "calculatechip.h"
#include "chipkind.h"
#include "delaychip.h"
#include "dotmatrixchip.h"
#include "loopchip.h"
#include "messages.h"
#include "motorchip.h"
#include "portchip.h"
#include "remoconchip.h"
#include "servochip.h"
#include "variablechip.h"
#include "voicechip.h"

namespace tovik {

// Each case is a setting the byte-code compiler turns into no bytes, or into bytes that
// change nothing on the robot (a port mask of 0, a wait of 0, a loop run 0 times).
const char* CIdleRule::Why(const CChip& chip)
{
    namespace R = Msg::IdleReason;
    switch (chip.m_kind) {
    case Kind::Calculate: {
        const auto& c = static_cast<const CCalculateChip&>(chip);
        if (c.m_resultVar.empty())
            return R::CalculateWithoutResult;
        if (c.m_operand2Kind == COperand::None)
            return R::CalculateWithoutSecond;
        return nullptr;
    }
    case Kind::Var:
        return static_cast<const CVariableChip&>(chip).m_name.empty() ? R::VarWithoutName : nullptr;
    case Kind::Direction:
        return static_cast<const CMotorChip&>(chip).m_motorMask == 0 ? R::MotorWithoutMotor : nullptr;
    case Kind::Servo: {
        const auto& p = static_cast<const CServoChip&>(chip).m_position;
        return std::all_of(p.begin(), p.end(), [](uint8_t v) { return v == 0; }) ? R::ServoWithoutServo
                                                                                 : nullptr;
    }
    case Kind::PortOn:
        return static_cast<const CPortChip&>(chip).m_portMask == 0 ? R::OnWithoutPort : nullptr;
    case Kind::PortOff:
        return static_cast<const CPortChip&>(chip).m_portMask == 0 ? R::OffWithoutPort : nullptr;
    case Kind::Voice:
        return static_cast<const CVoiceChip&>(chip).m_voicePort == 0 ? R::VoiceWithoutPort : nullptr;
    case Kind::LedMatrix:
        return static_cast<const CDotMatrixChip&>(chip).m_port == 0 ? R::DotMatrixWithoutPort : nullptr;
    case Kind::Delay:
        return static_cast<const CDelayChip&>(chip).m_tenths == 0 ? R::DelayWithoutTime : nullptr;
    case Kind::Loop: return static_cast<const CLoopChip&>(chip).m_count == 0 ? R::LoopWithoutCount : nullptr;
    case Kind::Remocon: {
        const auto& r = static_cast<const CRemoconChip&>(chip);
        return r.m_port == 0 || r.m_keyMask == 0 ? R::RemoteWithoutKey : nullptr;
    }
    default: return nullptr;
    }
}

} // namespace tovik
