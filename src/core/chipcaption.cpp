#include "chipcaption.h"

#include "calculatechip.h"
#include "callchip.h"
#include "chipkind.h"
#include "contactswchip.h"
#include "delaychip.h"
#include "dotmatrixchip.h"
#include "functionrecord.h"
#include "ifchip.h"
#include "irsensorchip.h"
#include "loopchip.h"
#include "motorchip.h"
#include "portchip.h"
#include "randchip.h"
#include "remoconchip.h"
#include "servochip.h"
#include "variablechip.h"
#include "voicechip.h"
#include "whilechip.h"

namespace tovik {

namespace {

enum class Place { None, Narrow, Wide, If };

std::string Num(int v) { return std::to_string(v); }

// " I" for every set entry, " -" for the others: the row of ports or servos.
template <typename Pred> std::string Row(int count, Pred isSet)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += isSet(i) ? " I" : " -";
    return s;
}

std::string MotorText(const CMotorChip& c)
{
    std::string s;
    for (int m = 0; m < 4; ++m) {
        if (!(c.m_motorMask & (1 << m)))
            s += " -";
        else if (c.m_speed[m] == 0)
            s += " O";
        else if (c.m_reverseMask & (1 << m))
            s += " B";
        else
            s += " F";
    }
    return s;
}

std::string CalculateText(const CCalculateChip& c)
{
    if (c.m_operand1Kind == COperand::None || c.m_operand2Kind == COperand::None || c.m_resultVar.empty())
        return "???";
    auto operand = [](COperand kind, int value, const std::string& var) {
        return kind == COperand::Constant ? Num(value) : var;
    };
    return c.m_resultVar + "=" + operand(c.m_operand1Kind, c.m_operand1Value, c.m_operand1Var) +
        CChipCaption::CalculateSign(c.m_operator) +
        operand(c.m_operand2Kind, c.m_operand2Value, c.m_operand2Var);
}

// The comparison texts of WHILE and IF: the variable, the operator and, when the variable is
// named, the right side (the variable, or the signed constant otherwise).
std::string CompareText(const CCondition& c)
{
    std::string s = c.m_var + CChipCaption::CompareSign(c.m_compare);
    if (IsComparison(c.m_compare) && !c.m_var.empty())
        s += " " + (c.RightIsVariable() ? c.m_rightVar : Num(c.m_rightValue));
    return s;
}

std::string WhileText(const CWhileChip& c)
{
    if (c.m_condition.m_compare == CCompare::Forever)
        return c.m_condition.m_var + "\u221E";
    return CompareText(c.m_condition);
}

std::string IfText(const CIfChip& c)
{
    if (c.m_useVariable == 0) {
        for (int n = 1; n <= 8; ++n)
            if (c.m_portMask == (1 << (n - 1)))
                return "Port " + Num(n);
        return {};
    }
    return CompareText(c.m_condition);
}

std::string SensorText(int port, int on) { return "Port : " + Num(port) + " " + (on ? "ON" : "OFF"); }

// The one caption of every kind but REMOCON, and where it goes.
std::string SingleText(const CChip& chip, Place& place)
{
    place = Place::Narrow;
    switch (chip.m_kind) {
    case Kind::Direction: return MotorText(static_cast<const CMotorChip&>(chip));
    case Kind::Servo: {
        const auto& c = static_cast<const CServoChip&>(chip);
        place = Place::Wide;
        return Row(8, [&](int i) { return c.m_position[i] != 0; });
    }
    case Kind::Voice: {
        int port = static_cast<const CVoiceChip&>(chip).m_voicePort;
        return port == 0 ? std::string{} : "Port : " + Num(port);
    }
    case Kind::LedMatrix: {
        int port = static_cast<const CDotMatrixChip&>(chip).m_port;
        return port == 0 ? std::string{} : "Port : " + Num(port);
    }
    case Kind::PortOn:
    case Kind::PortOff: {
        int mask = static_cast<const CPortChip&>(chip).m_portMask;
        place = Place::Wide;
        return Row(8, [&](int i) { return (mask & (1 << i)) != 0; });
    }
    case Kind::Var: {
        const auto& c = static_cast<const CVariableChip&>(chip);
        return c.m_name.empty() ? std::string{} : c.m_name + " = " + Num(c.m_value);
    }
    case Kind::Calculate: place = Place::Wide; return CalculateText(static_cast<const CCalculateChip&>(chip));
    case Kind::Delay: return CChipCaption::Tenths(static_cast<const CDelayChip&>(chip).m_tenths);
    case Kind::While: return WhileText(static_cast<const CWhileChip&>(chip));
    case Kind::Loop: return Num(static_cast<const CLoopChip&>(chip).m_count);
    case Kind::ContactSw: {
        const auto& c = static_cast<const CContactSwChip&>(chip);
        place = Place::Wide;
        return SensorText(c.m_port, c.m_on);
    }
    case Kind::IrSensor: {
        const auto& c = static_cast<const CIrSensorChip&>(chip);
        place = Place::Wide;
        return SensorText(c.m_port, c.m_on);
    }
    case Kind::Rand:
        place = Place::Wide;
        return CChipCaption::Tenths(static_cast<const CRandChip&>(chip).m_time);
    case Kind::If: place = Place::If; return IfText(static_cast<const CIfChip&>(chip));
    case Kind::Call: {
        const auto* f = static_cast<const CCallChip&>(chip).m_function;
        return f == nullptr ? std::string{} : f->m_name;
    }
    default: place = Place::None; return {};
    }
}

std::string RemoconPortText(const CRemoconChip& c) { return c.m_port == 0 ? "---" : Num(c.m_port); }

std::string RemoconKeyText(const CRemoconChip& c)
{
    std::string s;
    for (int k = 1; k <= 5; ++k)
        s += (c.m_keyMask & (1 << (k - 1))) ? Num(k) : " -";
    return s;
}

bool Drawable(const CRect& r) { return r.top < r.bottom && r.left < r.right; }

} // namespace

const char* CChipCaption::CalculateSign(CArith op)
{
    switch (op) {
    case CArith::Add: return "+";
    case CArith::Subtract: return "\u3161"; // Hangul letter eu, the program's minus sign
    case CArith::Multiply: return "*";
    case CArith::Divide: return "\u00F7";
    }
    return "";
}

std::string CChipCaption::CompareSign(CCompare compare)
{
    return IsComparison(compare) ? std::string(" ") + CompareWord(compare) : std::string();
}

std::string CChipCaption::Tenths(int tenths)
{
    if (tenths > 9)
        return Num(tenths / 10) + "." + Num(tenths % 10);
    return "0." + Num(tenths);
}

std::vector<std::string> CChipCaption::Texts(const CChip& chip)
{
    if (chip.m_kind == Kind::Remocon) {
        const auto& c = static_cast<const CRemoconChip&>(chip);
        return {RemoconPortText(c), RemoconKeyText(c)};
    }
    Place place;
    std::string text = SingleText(chip, place);
    if (place == Place::None)
        return {};
    return {text};
}

std::vector<CCaptionLine> CChipCaption::Lines(const CChip& chip)
{
    std::vector<CCaptionLine> lines;
    auto add = [&](std::string text, const CRect& r) {
        if (!text.empty() && Drawable(r))
            lines.push_back({std::move(text), r});
    };
    const CRect& r = chip.m_rect;
    if (chip.m_kind == Kind::Remocon) {
        const auto& c = static_cast<const CRemoconChip&>(chip);
        add(RemoconPortText(c), RemoconPort(r));
        add(RemoconKeyText(c), Wide(r));
        return lines;
    }
    Place place;
    std::string text = SingleText(chip, place);
    switch (place) {
    case Place::Narrow: add(std::move(text), Narrow(r)); break;
    case Place::Wide: add(std::move(text), Wide(r)); break;
    case Place::If:
        if (chip.m_zoom == 1)
            add(std::move(text), IfArea(r));
        break;
    case Place::None: break;
    }
    return lines;
}

} // namespace tovik
