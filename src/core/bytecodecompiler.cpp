#include "bytecodecompiler.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "calculatechip.h"
#include "callchip.h"
#include "chain.h"
#include "chipkinds.h"
#include "contactswchip.h"
#include "delaychip.h"
#include "dotmatrixchip.h"
#include "functionrecord.h"
#include "hex.h"
#include "ifchip.h"
#include "irsensorchip.h"
#include "loopchip.h"
#include "messages.h"
#include "motorchip.h"
#include "portchip.h"
#include "randchip.h"
#include "remoconchip.h"
#include "robotconst.h"
#include "servochip.h"
#include "variablechip.h"
#include "voicechip.h"
#include "whilechip.h"

namespace tovik {

namespace {

// Placeholder labels: the high-byte entry of a jump address not known yet; the low-byte
// entry holds kLow until the label is patched.
constexpr const char* kStart = "START";
constexpr const char* kLow = "XX";
constexpr const char* kIfNo = "IF_NO";
constexpr const char* kIfYes = "IF_YES";
constexpr const char* kWhileStop = "WHILESTOP";
constexpr const char* kWhileBreak = "WHILEBREAK";
constexpr const char* kLoopEnd = "LOOP_END";
constexpr const char* kSensorEnd = "SENSOR_END";
constexpr const char* kRandEnd = "RAND_END";

// The one-bit mask of port (motor, servo) n. Ports beyond 8 have no bit in a byte: 0, so
// a port number read from a file can never produce an entry wider than two digits.
unsigned PortMask(int n) { return n >= 1 && n <= 8 ? 1u << (n - 1) : 0u; }

// The test byte of a comparison. Forever has none (a WHILE without a test writes no test
// bytes); anything without a byte of its own compares with >=.
uint8_t CompareByte(CCompare compare)
{
    switch (compare) {
    case CCompare::Equal: return TOVIK_OP_TEST_EQ;
    case CCompare::NotEqual: return TOVIK_OP_TEST_NE;
    case CCompare::Less: return TOVIK_OP_TEST_LT;
    case CCompare::LessEqual: return TOVIK_OP_TEST_LE;
    case CCompare::Greater: return TOVIK_OP_TEST_GT;
    case CCompare::GreaterEqual:
    case CCompare::Forever: break;
    }
    return TOVIK_OP_TEST_GE;
}

// The operator byte of CALCULATE's arithmetic; none for a value no file or dialog gives.
std::optional<uint8_t> ArithByte(CArith op)
{
    switch (op) {
    case CArith::Add: return TOVIK_OP_ADD;
    case CArith::Subtract: return TOVIK_OP_SUB;
    case CArith::Multiply: return TOVIK_OP_MUL;
    case CArith::Divide: return TOVIK_OP_DIV;
    }
    return std::nullopt;
}

// The variables each kind reads, which the download's check requires in the list.

void CalculateReads(const CChip& chip, std::vector<const std::string*>& names)
{
    const auto& c = static_cast<const CCalculateChip&>(chip);
    if (c.m_operand1Kind == COperand::Variable)
        names.push_back(&c.m_operand1Var);
    if (c.m_operand2Kind == COperand::Variable)
        names.push_back(&c.m_operand2Var);
}

// WHILE and IF share the rule once their test is known to use variables.
void TestReads(const CCondition& c, std::vector<const std::string*>& names)
{
    names.push_back(&c.m_var);
    if (c.RightIsVariable())
        names.push_back(&c.m_rightVar);
}

void WhileReads(const CChip& chip, std::vector<const std::string*>& names)
{
    const auto& w = static_cast<const CWhileChip&>(chip);
    if (w.m_condition.m_compare != CCompare::Forever)
        TestReads(w.m_condition, names);
}

void IfReads(const CChip& chip, std::vector<const std::string*>& names)
{
    const auto& f = static_cast<const CIfChip&>(chip);
    if (f.m_useVariable != 0)
        TestReads(f.m_condition, names);
}

} // namespace

struct CBytecodeCompiler::KindCode {
    ChipKind kind;
    // The variables the chip reads; null for none.
    void (*reads)(const CChip&, std::vector<const std::string*>&);
    // Its own bytes; null when its structure writes them all.
    void (CBytecodeCompiler::*encode)(const CChip&);
    // A container's structure around its body; null for a chip without one.
    void (CBytecodeCompiler::*structure)(CChip*);
};

const CBytecodeCompiler::KindCode* CBytecodeCompiler::CodeOf(int kind)
{
    using C = CBytecodeCompiler;
    static constexpr KindCode kCodes[] = {
        {ChipKind::Start, nullptr, &C::EncodeStart, nullptr},
        {ChipKind::Call, nullptr, &C::EncodeCall, nullptr},
        {ChipKind::Direction, nullptr, &C::EncodeMotor, nullptr},
        {ChipKind::Servo, nullptr, &C::EncodeServo, nullptr},
        {ChipKind::Voice, nullptr, &C::EncodeVoice, nullptr},
        {ChipKind::LedMatrix, nullptr, &C::EncodeDotMatrix, nullptr},
        {ChipKind::PortOn, nullptr, &C::EncodePorts, nullptr},
        {ChipKind::PortOff, nullptr, &C::EncodePorts, nullptr},
        {ChipKind::Var, nullptr, &C::EncodeVariable, nullptr},
        {ChipKind::Calculate, CalculateReads, &C::EncodeCalculate, nullptr},
        {ChipKind::Delay, nullptr, &C::EncodeDelay, nullptr},
        {ChipKind::While, WhileReads, &C::EncodeWhileTest, &C::EncodeWhile},
        {ChipKind::Break, nullptr, &C::EncodeBreak, nullptr},
        {ChipKind::Loop, nullptr, &C::EncodeLoopTest, &C::EncodeLoop},
        {ChipKind::If, IfReads, &C::EncodeIfTest, &C::EncodeIf},
        {ChipKind::Remocon, nullptr, nullptr, &C::EncodeRemocon},
        {ChipKind::IrSensor, nullptr, nullptr, &C::EncodeSensor},
        {ChipKind::ContactSw, nullptr, nullptr, &C::EncodeSensor},
        {ChipKind::Rand, nullptr, nullptr, &C::EncodeRand},
    };
    TOVIK_TABLE_CHECK(HasEveryFileKind(kCodes, true),
                      "every kind that stands in a program needs its byte code");
    TOVIK_TABLE_CHECK(std::ranges::all_of(kCodes, [](const KindCode& c) { return c.encode || c.structure; }));
    TOVIK_TABLE_CHECK(std::ranges::all_of(kCodes, [](const KindCode& c) {
        return (c.structure != nullptr) == Kind::IsNestingBlock(ToInt(c.kind));
    }));
    return KindEntry(kCodes, kind);
}

// ---------------------------------------------------------------- checks

CCheckResult CBytecodeCompiler::CheckProgram(const CProgram& program) const
{
    CCheckResult result;
    if (program.m_chips.size() <= 1) {
        result.m_message = Msg::EmptyProgram;
        return result;
    }
    for (size_t i = 1; i < program.m_chips.size(); ++i) {
        if (CChain::IsStrayBreak(program.m_chips[i].get())) {
            result.m_message = Msg::BreakPosition;
            return result;
        }
    }
    result.m_chipCount = program.ChipCount();
    return result;
}

std::string CBytecodeCompiler::VariableUseProblem(const CProgram& program, const CChip** at) const
{
    auto known = [&](const std::string& name) {
        for (const CVariable& v : program.m_variables)
            if (v.m_name == name)
                return true;
        return false;
    };
    std::string problem;
    // The first name of `names` that is no variable: what the message names.
    auto check = [&](const char* kind, const std::vector<const std::string*>& names) {
        for (const std::string* name : names) {
            if (known(*name))
                continue;
            char text[256];
            if (name->empty())
                std::snprintf(text, sizeof text, Msg::UndefinedReason::NoneChosen, kind);
            else
                std::snprintf(text, sizeof text, Msg::UndefinedReason::NotDeclared,
                              name->substr(0, 200).c_str());
            problem = text;
            return false;
        }
        return true;
    };
    auto found = [&](const CChip* chip) {
        if (at != nullptr)
            *at = chip;
        return problem;
    };
    // In walk order, so the same program names the same chip after a save and a reopen.
    for (const CChip* chip : program.WalkOrder()) {
        const KindCode* code = CodeOf(chip->m_kind);
        if (code == nullptr || code->reads == nullptr)
            continue;
        std::vector<const std::string*> names;
        code->reads(*chip, names);
        if (!check(std::string(KindRow(code->kind)->keyword).c_str(), names))
            return found(chip);
    }
    return {};
}

bool CBytecodeCompiler::CheckVariableUse(const CProgram& program) const
{
    return VariableUseProblem(program).empty();
}

CCheckResult CBytecodeCompiler::CheckForDownload(CProgram& program) const
{
    CCheckResult result = CheckProgram(program);
    if (!result.Ok())
        return result;
    if (!program.RebuildVariables())
        result.m_message = Msg::VariableDefine;
    else if (std::string problem = VariableUseProblem(program); !problem.empty())
        result.m_message = std::string(Msg::UndefinedVariable) + "\r\n\r\n" + problem;
    if (!result.Ok())
        result.m_chipCount = 0;
    return result;
}

// ---------------------------------------------------------------- the image as a whole

void CBytecodeCompiler::CompileImage(const CProgram& program)
{
    m_program = &program;
    m_labels.clear();
    m_image.clear();
    m_chipAt.clear();
    m_current = program.m_startChip;
    Byte(TOVIK_OP_GOTO_MAIN);
    Placeholder(kStart);

    // The function area: each called function once, in the order its first CALL chip with
    // a body comes in the program's walk order (CALL chips in floating chains count too).
    std::vector<const std::string*> emitted;
    for (const CChip* chip : program.WalkOrder()) {
        if (chip->m_kind != Kind::Call)
            continue;
        const auto& call = static_cast<const CCallChip&>(*chip);
        if (call.m_function == nullptr || call.m_body->m_next == nullptr)
            continue;
        const std::string& name = call.m_function->m_name;
        bool seen = false;
        for (const std::string* e : emitted)
            if (*e == name)
                seen = true;
        if (seen)
            continue;
        emitted.push_back(&name);
        m_labels.push_back(name);
        m_labels.push_back(Hex::Word(static_cast<unsigned>(Count())));
        SetCurrent(&call);
        EncodeChain(call.m_body->m_next);
        // The return belongs to no chip: the robot is back at the CALL chip that called.
        SetCurrent(nullptr);
        Byte(TOVIK_OP_RETURN);
    }

    EncodeChain(program.m_startChip);
    SetCurrent(nullptr);
    Byte(TOVIK_OP_END);
    SetCurrent(nullptr);
    m_program = nullptr;
}

std::string CBytecodeCompiler::FinishImage(std::vector<std::string>& image)
{
    if (image.size() > static_cast<size_t>(kMaxEntries))
        return Msg::EepromOverflow;
    while (image.size() % kPageSize != 0)
        image.emplace_back("00");
    return {};
}

std::string CBytecodeCompiler::ImageText(const std::vector<std::string>& image)
{
    std::string text;
    text.reserve(image.size() * 3);
    for (const std::string& entry : image) {
        if (!text.empty())
            text += ' ';
        text += entry;
    }
    return text;
}

bool CBytecodeCompiler::ImageBytes(const std::vector<std::string>& image, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    bytes.reserve(image.size());
    for (const std::string& entry : image) {
        const int value = Hex::ByteValue(entry);
        if (value < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

// ---------------------------------------------------------------- dispatch and structures

void CBytecodeCompiler::EncodeChain(CChip* first)
{
    const CChip* outer = m_current;
    for (CChip* chip = first; chip != nullptr; chip = chip->m_next) {
        SetCurrent(chip);
        const KindCode* code = CodeOf(chip->m_kind);
        if (code != nullptr && code->structure != nullptr)
            (this->*code->structure)(chip);
        else
            EncodeSimple(chip);
        // The chip after a container is its closing marker, which encodes to nothing, so
        // the walk goes on behind the whole structure.
    }
    // What the enclosing structure emits after this chain is its own.
    SetCurrent(outer);
}

// 20 mask (or the variable test), 03 ELSE, yes branch, 03 END, ELSE: else branch, END:
void CBytecodeCompiler::EncodeIf(CChip* chip)
{
    EncodeSimple(chip);
    EncodeChain(chip->Body()->m_next);
    int n = Count();
    Patch(kIfNo, n + 3, n - 1, 1);
    // The jump over the else branch belongs to no chip: the robot leaves the IF there.
    SetCurrent(nullptr);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kIfYes);
    SetCurrent(chip);
    EncodeChain(chip->ElseBody()->m_next);
    int m = Count();
    Patch(kIfYes, m, m - 1, 1);
}

// s: [variable test, 03 END], body, 03 s, END:
void CBytecodeCompiler::EncodeWhile(CChip* chip)
{
    int s = Count();
    EncodeSimple(chip);
    EncodeChain(chip->Body()->m_next);
    Byte(TOVIK_OP_JUMP);
    Address(s);
    int e = Count();
    Patch(kWhileStop, e, e - 1, s + 1);
    PatchBreaks(e, e - 1, s + 1);
}

// 60 50 10 00 51 10, s: 54 count 41 03 END, body, 4C 10 03 s, END: 61
void CBytecodeCompiler::EncodeLoop(CChip* chip)
{
    for (unsigned b :
         std::initializer_list<unsigned>{TOVIK_OP_LOOP_OPEN, TOVIK_OP_SET_VAR, TOVIK_LOOP_COUNTER_VAR, 0,
                                         TOVIK_OP_LEFT_VAR, TOVIK_LOOP_COUNTER_VAR})
        Byte(b);
    int s = Count();
    EncodeSimple(chip);
    EncodeChain(chip->Body()->m_next);
    Byte(TOVIK_OP_INC);
    Byte(TOVIK_LOOP_COUNTER_VAR);
    Byte(TOVIK_OP_JUMP);
    Address(s);
    int e = Count();
    Patch(kLoopEnd, e, e - 1, s + 1);
    Byte(TOVIK_OP_LOOP_CLOSE);
}

// s: 21 port 22 keys 03 X, body, 03 M, X: 03 END, M: 03 s, END:
void CBytecodeCompiler::EncodeRemocon(CChip* chip)
{
    const auto& r = static_cast<const CRemoconChip&>(*chip);
    if (r.m_port == 0 || r.m_keyMask == 0)
        return; // no keys to wait for: the body is left out too
    int s = Count();
    Byte(TOVIK_OP_REMOTE_PORT);
    Byte(PortMask(r.m_port));
    Byte(TOVIK_OP_TEST_KEYS);
    Byte(r.m_keyMask);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kIfNo);
    EncodeChain(chip->Body()->m_next);
    int n = Count();
    Patch(kIfNo, n + 3, n - 1, 1);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kIfYes);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kWhileBreak);
    int m = Count();
    Patch(kIfYes, m, m - 1, 1);
    Byte(TOVIK_OP_JUMP);
    Address(s);
    int e = Count();
    PatchBreaks(e, e - 1, s + 1);
}

// On:  s: 20 port 03 X, body, 03 M, X: 03 END, M: 03 s, END:
// Off: s: 20 port 03 X, 03 END, 03 M, X: body, M: 03 s, END:
void CBytecodeCompiler::EncodeSensor(CChip* chip)
{
    uint8_t port = 0;
    uint8_t on = 0;
    if (chip->m_kind == Kind::IrSensor) {
        const auto& c = static_cast<const CIrSensorChip&>(*chip);
        port = c.m_port;
        on = c.m_on;
    } else {
        const auto& c = static_cast<const CContactSwChip&>(*chip);
        port = c.m_port;
        on = c.m_on;
    }
    int s = Count();
    Byte(TOVIK_OP_TEST_PORT);
    Byte(PortMask(port));
    Byte(TOVIK_OP_JUMP);
    Placeholder(kIfNo);
    auto bodyOrExit = [&](bool body) {
        if (body) {
            EncodeChain(chip->Body()->m_next);
        } else {
            Byte(TOVIK_OP_JUMP);
            Placeholder(kSensorEnd);
        }
    };
    bodyOrExit(on != 0);
    int n = Count();
    Patch(kIfNo, n + 3, n - 1, 1);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kIfYes);
    bodyOrExit(on == 0);
    int m = Count();
    Patch(kIfYes, m, m - 1, 1);
    Byte(TOVIK_OP_JUMP);
    Address(s);
    int e = Count();
    Patch(kSensorEnd, e, e - 1, s + 1);
}

// 80 time 03 END, body, END: 81
void CBytecodeCompiler::EncodeRand(CChip* chip)
{
    const auto& r = static_cast<const CRandChip&>(*chip);
    int s = Count();
    Byte(TOVIK_OP_RAND);
    Byte(r.m_time);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kRandEnd);
    EncodeChain(chip->Body()->m_next);
    int e = Count();
    Patch(kRandEnd, e, e - 1, s + 1);
    SetCurrent(nullptr); // the end of a RAND block does nothing
    Byte(TOVIK_OP_RAND_END);
}

// ---------------------------------------------------------------- one chip

void CBytecodeCompiler::EncodeSimple(CChip* chip)
{
    // Closing markers and branch heads have no bytes but count as compiled.
    const KindCode* code = CodeOf(chip->m_kind);
    if (code != nullptr && code->encode != nullptr)
        (this->*code->encode)(*chip);
    m_compiledCount.store(m_compiledCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The main program begins here: patch the jump of the image head, then give every
// variable its start value 0.
void CBytecodeCompiler::EncodeStart(const CChip&)
{
    for (size_t i = 0; i + 1 < m_image.size(); ++i)
        if (m_image[i] == kStart) {
            SetAddressAt(i, Count());
            break;
        }
    for (size_t i = 0; i < m_program->m_variables.size(); ++i) {
        Byte(TOVIK_OP_SET_VAR);
        Byte(static_cast<unsigned>(i));
        Byte(0);
    }
}

// Per driven motor: 10 and (motor-1)<<6 | 16 when forward | speed, on 8 bits; then the
// two port bits of every driven motor are switched on.
void CBytecodeCompiler::EncodeMotor(const CChip& chip)
{
    const auto& c = static_cast<const CMotorChip&>(chip);
    unsigned ports = 0;
    for (int n = 1; n <= 4; ++n) {
        unsigned bit = 1u << (n - 1);
        if ((c.m_motorMask & bit) == 0)
            continue;
        unsigned b = ((n - 1u) << 6) | ((c.m_reverseMask & bit) == 0 ? 16u : 0u) | c.m_speed[n - 1];
        Byte(TOVIK_OP_MOTOR);
        Byte(b);
        ports |= 3u << (2 * (n - 1));
    }
    Byte(TOVIK_OP_PORT_ON);
    Byte(ports);
}

// Per set servo: 11, its mask, position + 5 on 8 bits; then the set servos' ports on.
void CBytecodeCompiler::EncodeServo(const CChip& chip)
{
    const auto& c = static_cast<const CServoChip&>(chip);
    unsigned ports = 0;
    for (int n = 1; n <= 8; ++n) {
        uint8_t position = c.m_position[n - 1];
        if (position == 0)
            continue;
        Byte(TOVIK_OP_SERVO);
        Byte(PortMask(n));
        Byte(position + 5u);
        ports |= PortMask(n);
    }
    Byte(TOVIK_OP_PORT_ON);
    Byte(ports);
}

// A short pulse on the voice module's port: on, 0.2 s, off.
void CBytecodeCompiler::EncodeVoice(const CChip& chip)
{
    uint8_t port = static_cast<const CVoiceChip&>(chip).m_voicePort;
    if (port == 0)
        return;
    for (unsigned b : std::initializer_list<unsigned>{TOVIK_OP_PORT_ON, PortMask(port), TOVIK_OP_WAIT, 2,
                                                      TOVIK_OP_PORT_OFF, PortMask(port)})
        Byte(b);
}

// 70, the mode byte, the font index or the ten pattern bytes; then the module's port on.
// The mode byte is computed on 8 bits with the fields unmasked, as the robot expects.
void CBytecodeCompiler::EncodeDotMatrix(const CChip& chip)
{
    const auto& c = static_cast<const CDotMatrixChip&>(chip);
    if (c.m_port == 0)
        return;
    unsigned portBits = (c.m_port - 1u) << 1;
    Byte(TOVIK_OP_LED_MATRIX);
    if (c.m_dataType != 0) {
        Byte((((unsigned(c.m_fontRotate) << 2) | c.m_fontColor) << 4) | portBits);
        Byte(c.m_fontIndex);
    } else {
        Byte(portBits | TOVIK_LED_MODE_DOTS);
        for (uint8_t b : c.m_fontData)
            Byte(b);
    }
    Byte(TOVIK_OP_PORT_ON);
    Byte(PortMask(c.m_port));
}

void CBytecodeCompiler::EncodePorts(const CChip& chip)
{
    Byte(chip.m_kind == Kind::PortOn ? TOVIK_OP_PORT_ON : TOVIK_OP_PORT_OFF);
    Byte(static_cast<const CPortChip&>(chip).m_portMask);
}

void CBytecodeCompiler::EncodeDelay(const CChip& chip)
{
    Byte(TOVIK_OP_WAIT);
    Byte(static_cast<const CDelayChip&>(chip).m_tenths);
}

// A jump to the end of the enclosing WHILE, patched when that ends.
void CBytecodeCompiler::EncodeBreak(const CChip&)
{
    Byte(TOVIK_OP_JUMP);
    Placeholder(kWhileBreak);
}

// IF's test: the port mask or the variable test, then the jump to the else branch.
void CBytecodeCompiler::EncodeIfTest(const CChip& chip)
{
    const auto& f = static_cast<const CIfChip&>(chip);
    if (f.m_useVariable == 0) {
        Byte(TOVIK_OP_TEST_PORT);
        Byte(f.m_portMask);
    } else if (f.m_condition.HasSides()) {
        int left = VariableIndex(f.m_condition.m_var);
        if (left >= 0)
            EncodeVariableTest(left, f.m_condition);
    }
    Byte(TOVIK_OP_JUMP);
    Placeholder(kIfNo);
}

// WHILE's test and the jump out; nothing for a WHILE that runs for ever.
void CBytecodeCompiler::EncodeWhileTest(const CChip& chip)
{
    const CCondition& c = static_cast<const CWhileChip&>(chip).m_condition;
    int left = c.m_compare != CCompare::Forever && !c.m_var.empty() ? VariableIndex(c.m_var) : -1;
    if (left >= 0) {
        EncodeVariableTest(left, c);
        Byte(TOVIK_OP_JUMP);
        Placeholder(kWhileStop);
    }
}

// LOOP's test: the counter below the count, else out.
void CBytecodeCompiler::EncodeLoopTest(const CChip& chip)
{
    Byte(TOVIK_OP_RIGHT_CONST);
    Byte(static_cast<const CLoopChip&>(chip).m_count);
    Byte(TOVIK_OP_TEST_LT);
    Byte(TOVIK_OP_JUMP);
    Placeholder(kLoopEnd);
}

void CBytecodeCompiler::EncodeVariable(const CChip& chip)
{
    const auto& c = static_cast<const CVariableChip&>(chip);
    int index = c.m_name.empty() ? -1 : VariableIndex(c.m_name);
    if (index < 0)
        return;
    Byte(TOVIK_OP_SET_VAR);
    Byte(static_cast<unsigned>(index));
    Byte(static_cast<uint8_t>(c.m_value));
}

// Left operand, right operand, operator, result variable. The encoding stops at the first
// variable name that is not in the list; what was appended before it stays.
void CBytecodeCompiler::EncodeCalculate(const CChip& chip)
{
    const auto& c = static_cast<const CCalculateChip&>(chip);
    if (c.m_operand2Kind == COperand::None || c.m_resultVar.empty())
        return;
    auto operand = [&](COperand kind, const std::string& var, int8_t value, unsigned varOp,
                       unsigned constOp) {
        if (kind == COperand::Variable) {
            int index = VariableIndex(var);
            if (index < 0)
                return false;
            Byte(varOp);
            Byte(static_cast<unsigned>(index));
        } else {
            Byte(constOp);
            Byte(static_cast<uint8_t>(value));
        }
        return true;
    };
    if (!operand(c.m_operand1Kind, c.m_operand1Var, c.m_operand1Value, TOVIK_OP_LEFT_VAR,
                 TOVIK_OP_LEFT_CONST))
        return;
    if (!operand(c.m_operand2Kind, c.m_operand2Var, c.m_operand2Value, TOVIK_OP_RIGHT_VAR,
                 TOVIK_OP_RIGHT_CONST))
        return;
    if (std::optional<uint8_t> op = ArithByte(c.m_operator))
        Byte(*op);
    int result = VariableIndex(c.m_resultVar);
    if (result >= 0)
        Byte(static_cast<unsigned>(result));
}

// 30 and the function's start address from the address table; nothing for a function
// whose body was never emitted (an empty one).
void CBytecodeCompiler::EncodeCall(const CChip& chip)
{
    const CFunctionRecord* function = static_cast<const CCallChip&>(chip).m_function;
    if (function == nullptr)
        return;
    // Only the name places of the table are compared: a name made of digits must not
    // match the address of another function.
    for (size_t i = 0; i + 1 < m_labels.size(); i += 2) {
        if (m_labels[i] != function->m_name)
            continue;
        const std::string& address = m_labels[i + 1];
        Byte(TOVIK_OP_CALL);
        m_image.push_back(address.substr(0, 2));
        m_image.push_back(address.substr(2, 2));
        return;
    }
}

void CBytecodeCompiler::EncodeVariableTest(int leftIndex, const CCondition& c)
{
    Byte(TOVIK_OP_LEFT_VAR);
    Byte(static_cast<unsigned>(leftIndex));
    if (c.RightIsVariable()) {
        // A right-hand variable missing from the list leaves its two bytes out.
        int index = VariableIndex(c.m_rightVar);
        if (index >= 0) {
            Byte(TOVIK_OP_RIGHT_VAR);
            Byte(static_cast<unsigned>(index));
        }
    } else {
        Byte(TOVIK_OP_RIGHT_CONST);
        Byte(static_cast<uint8_t>(c.m_rightValue));
    }
    Byte(CompareByte(c.m_compare));
}

// ---------------------------------------------------------------- entries

void CBytecodeCompiler::SetCurrent(const CChip* chip)
{
    m_chipAt.resize(m_image.size(), m_current);
    m_current = chip;
}

void CBytecodeCompiler::Byte(unsigned value) { m_image.push_back(Hex::Byte(value)); }

// Two entries, high byte first. Images past 64 KiB are refused by the size rule anyway;
// taking the low 16 bits keeps every entry two digits wide even then.
void CBytecodeCompiler::Address(int address)
{
    Byte((static_cast<unsigned>(address) >> 8) & 0xFF);
    Byte(static_cast<unsigned>(address) & 0xFF);
}

void CBytecodeCompiler::Placeholder(const char* label)
{
    m_image.emplace_back(label);
    m_image.emplace_back(kLow);
}

void CBytecodeCompiler::Patch(const char* label, int address, int from, int lowest)
{
    for (int i = from; i >= lowest && i >= 0; --i)
        if (m_image[static_cast<size_t>(i)] == label) {
            SetAddressAt(static_cast<size_t>(i), address);
            return;
        }
}

void CBytecodeCompiler::PatchBreaks(int address, int from, int lowest)
{
    for (int i = from; i >= lowest && i >= 0; --i)
        if (m_image[static_cast<size_t>(i)] == kWhileBreak)
            SetAddressAt(static_cast<size_t>(i), address);
}

void CBytecodeCompiler::SetAddressAt(size_t i, int address)
{
    const auto a = static_cast<unsigned>(address);
    m_image[i] = Hex::Byte(a >> 8);
    if (i + 1 < m_image.size())
        m_image[i + 1] = Hex::Byte(a);
}

int CBytecodeCompiler::VariableIndex(const std::string& name) const
{
    const auto& vars = m_program->m_variables;
    for (size_t i = 0; i < vars.size(); ++i)
        if (vars[i].m_name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace tovik
