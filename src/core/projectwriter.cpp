#include "projectwriter.h"

#include <cstdio>

#include "calculatechip.h"
#include "callchip.h"
#include "chipkinds.h"
#include "contactswchip.h"
#include "delaychip.h"
#include "dotmatrixchip.h"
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

// A comparison as the project file spells it. A WHILE without one (Forever) writes the
// infinity sign of the Korean code page, kept byte for byte; an IF without one compares
// with >=, as its image does.
std::string CompareText(CCompare compare, bool isWhile)
{
    if (IsComparison(compare))
        return std::string(" ") + CompareWord(compare);
    return isWhile ? " \xA1\xC4" : " >=";
}

std::string Indent(int depth) { return std::string(static_cast<size_t>(depth) * 4, ' '); }

std::string Two(int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

std::string Num(int value) { return std::to_string(value); }

// A WHILE or IF comparison: "    (%s", the operator, then the right side, " %d)" for a
// constant and " %s)" otherwise.
std::string ConditionText(const CCondition& c, bool isWhile)
{
    return "    (" + c.m_var + CompareText(c.m_compare, isWhile) + " " +
        (c.m_rightKind == COperand::Constant ? Num(c.m_rightValue) : c.m_rightVar) + ")";
}

std::string OnOff(uint8_t on) { return on != 0 ? " ON" : " OFF"; }

// The lines of one chip, at its depth.
struct CLinesAt {
    std::vector<std::string>& lines;
    int depth;
    void operator()(const std::string& text) const { lines.push_back(Indent(depth) + text); }
};

// One function per kind: the chip's own lines. A container's body and closing brace are the
// walk's; its function writes the head line and the "{" (and what stands inside it first).

void WriteCall(const CChip& chip, const CLinesAt& out)
{
    out("CALL    " + static_cast<const CCallChip&>(chip).m_function->m_name);
}

void WriteMotor(const CChip& chip, const CLinesAt& out)
{
    const auto& m = static_cast<const CMotorChip&>(chip);
    out("DIRECTION");
    for (int n = 0; n < 4; ++n) {
        if (m.m_motorMask & (1u << n))
            out("    ON " + Num(n + 1) + ((m.m_reverseMask & (1u << n)) ? " B " : " F ") +
                Two(m.m_speed[static_cast<size_t>(n)]));
        else
            out("    OFF");
    }
}

void WriteServo(const CChip& chip, const CLinesAt& out)
{
    const auto& s = static_cast<const CServoChip&>(chip);
    out("SERVO");
    for (size_t n = 0; n < 8; ++n)
        out(s.m_position[n] != 0 ? "    ON " + Num(static_cast<int>(n) + 1) + " " + Two(s.m_position[n])
                                 : std::string("    OFF"));
}

void WriteVoice(const CChip& chip, const CLinesAt& out)
{
    out("VOICE    " + Num(static_cast<const CVoiceChip&>(chip).m_voicePort));
}

void WriteDotMatrix(const CChip& chip, const CLinesAt& out)
{
    const auto& m = static_cast<const CDotMatrixChip&>(chip);
    out("LED_MATRIX    " + Num(m.m_port));
    out("    DATA_TYPE " + Num(m.m_dataType));
    if (m.m_dataType != 0) {
        out("    FONT_INDEX " + Num(m.m_fontIndex));
        out("    FONT_COLOR " + Num(m.m_fontColor));
        out("    FONT_KIND " + Num(m.m_fontKind));
        out("    FONT_ROTATE " + Num(m.m_fontRotate));
    } else {
        for (size_t i = 0; i < m.m_fontData.size(); ++i)
            out("    FONT_DATA " + Num(static_cast<int>(i)) + " " + Num(m.m_fontData[i]));
    }
    out("    ROTATE " + Num(m.m_rotate));
}

// PORT_ON and PORT_OFF: the keyword padded to twelve places, then each port and a space.
void WritePorts(const CChip& chip, const CLinesAt& out)
{
    std::string text = chip.m_kind == Kind::PortOn ? "PORT_ON     " : "PORT_OFF    ";
    unsigned mask = static_cast<const CPortChip&>(chip).m_portMask;
    for (int n = 1; n <= 8; ++n)
        if (mask & (1u << (n - 1)))
            text += Num(n) + " ";
    out(text);
}

void WriteVariable(const CChip& chip, const CLinesAt& out)
{
    const auto& v = static_cast<const CVariableChip&>(chip);
    out(v.m_name.empty() ? std::string("VAR") : "VAR    " + v.m_name + " = " + Num(v.m_value));
}

void WriteCalculate(const CChip& chip, const CLinesAt& out)
{
    const auto& c = static_cast<const CCalculateChip&>(chip);
    std::string text = "CALCULATE";
    if (!c.m_resultVar.empty() && c.m_operand1Kind != COperand::None && c.m_operand2Kind != COperand::None) {
        text += "    " + c.m_resultVar + " =";
        text += c.m_operand1Kind == COperand::Variable ? " " + c.m_operand1Var : " " + Num(c.m_operand1Value);
        text += std::string(" ") + ArithWord(c.m_operator);
        text += c.m_operand2Kind == COperand::Variable ? " " + c.m_operand2Var : " " + Num(c.m_operand2Value);
    }
    out(text);
}

void WriteDelay(const CChip& chip, const CLinesAt& out)
{
    int tenths = static_cast<const CDelayChip&>(chip).m_tenths;
    out("DELAY       " + Num(tenths / 10) + "." + Num(tenths % 10));
}

void WriteBreak(const CChip&, const CLinesAt& out) { out("BREAK"); }

void WriteWhile(const CChip& chip, const CLinesAt& out)
{
    const auto& w = static_cast<const CWhileChip&>(chip);
    std::string text = "WHILE";
    if (w.m_condition.HasSides())
        text += ConditionText(w.m_condition, true);
    out(text);
    out("{");
}

void WriteLoop(const CChip& chip, const CLinesAt& out)
{
    out("LOOP    " + Num(static_cast<const CLoopChip&>(chip).m_count));
    out("{");
}

void WriteIf(const CChip& chip, const CLinesAt& out)
{
    const auto& c = static_cast<const CIfChip&>(chip);
    std::string text = "IF";
    if (c.m_useVariable == 0) {
        for (int n = 1; n <= 7; ++n)
            if (c.m_portMask == (1u << (n - 1)))
                text += " (INPUT_PORT " + Two(n) + ")";
    } else if (c.m_condition.HasSides()) {
        text += ConditionText(c.m_condition, false);
    }
    out(text);
    out("{");
}

void WriteRemocon(const CChip& chip, const CLinesAt& out)
{
    const auto& r = static_cast<const CRemoconChip&>(chip);
    out("REMOCON (INPUT_PORT " + Two(r.m_port) + ")");
    out("{");
    std::string keys = "    KEY";
    for (int k = 1; k <= 5; ++k) {
        if (r.m_keyMask & (1u << (k - 1))) {
            keys += ' ';
            keys += Num(k);
        }
    }
    out(keys);
}

void WriteIrSensor(const CChip& chip, const CLinesAt& out)
{
    const auto& s = static_cast<const CIrSensorChip&>(chip);
    out("IR_SENSOR (INPUT_PORT " + Two(s.m_port) + ")" + OnOff(s.m_on));
    out("{");
}

void WriteContactSw(const CChip& chip, const CLinesAt& out)
{
    const auto& s = static_cast<const CContactSwChip&>(chip);
    out("CONTACT_SW (INPUT_PORT " + Two(s.m_port) + ")" + OnOff(s.m_on));
    out("{");
}

void WriteRand(const CChip& chip, const CLinesAt& out)
{
    const auto& s = static_cast<const CRandChip&>(chip);
    out("RAND (INPUT_DELAY " + Two(s.m_time) + ")" + OnOff(s.m_on));
    out("{");
}

struct CKindWriter {
    ChipKind kind;
    void (*write)(const CChip&, const CLinesAt&);
};

constexpr CKindWriter kWriters[] = {
    {ChipKind::Call, WriteCall},           {ChipKind::Direction, WriteMotor},
    {ChipKind::Servo, WriteServo},         {ChipKind::Voice, WriteVoice},
    {ChipKind::LedMatrix, WriteDotMatrix}, {ChipKind::PortOn, WritePorts},
    {ChipKind::PortOff, WritePorts},       {ChipKind::Var, WriteVariable},
    {ChipKind::Calculate, WriteCalculate}, {ChipKind::Delay, WriteDelay},
    {ChipKind::While, WriteWhile},         {ChipKind::Break, WriteBreak},
    {ChipKind::Loop, WriteLoop},           {ChipKind::If, WriteIf},
    {ChipKind::Remocon, WriteRemocon},     {ChipKind::IrSensor, WriteIrSensor},
    {ChipKind::ContactSw, WriteContactSw}, {ChipKind::Rand, WriteRand},
};
TOVIK_TABLE_CHECK(HasEveryFileKind(kWriters), "every kind a project file names needs its writer in kWriters");

} // namespace

void CProjectWriter::Line(int depth, const std::string& text)
{
    m_projectLines.push_back(Indent(depth) + text);
}

bool CProjectWriter::IsSaved(const std::string& function) const
{
    for (const CFunctionRecord* f : m_savedFunctions)
        if (f->m_name == function)
            return true;
    return false;
}

CProjectTexts CProjectWriter::Write(const CProgram& program)
{
    m_projectLines.clear();
    m_savedFunctions.clear();
    m_partsPass = 0;

    // The functions this save writes: the first of every name.
    std::vector<const CFunctionRecord*> toWrite;
    for (const auto& f : program.m_functions) {
        bool seen = false;
        for (const CFunctionRecord* w : toWrite)
            seen = seen || w->m_name == f->m_name;
        if (!seen)
            toWrite.push_back(f.get());
    }
    if (m_cText)
        m_c.Begin(toWrite, program.m_startChip);

    for (const CFunctionRecord* f : toWrite) {
        m_savedFunctions.push_back(f);
        m_projectLines.push_back("FUNCTION    " + f->m_name);
        m_projectLines.push_back("{");
        if (m_cText)
            m_c.FunctionHead(f->m_name);
        WalkChain(f->First(), 1);
        m_projectLines.push_back("}");
        if (m_cText)
            m_c.FunctionTail();
    }

    WalkChain(program.m_startChip, 0);
    m_projectLines.push_back("}");
    if (m_cText)
        m_c.MainTail();

    // Positions are canvas pixels at zoom 1, whatever the zoom in force.
    auto zoomOne = [](const CChip* chip) -> const CRect& {
        return chip->m_zoom == 1 ? chip->m_rect : chip->m_homeRect;
    };
    CPoint shift{0, 0};
    if (m_startRelative) {
        const CRect& start = zoomOne(program.m_startChip);
        shift = {start.left - CProgram::kStartPosition.x, start.top - CProgram::kStartPosition.y};
    }
    m_partsPass = 1;
    for (size_t i = 1; i < program.m_chips.size(); ++i) {
        const CChip* head = program.m_chips[i].get();
        if (head->m_prev != nullptr)
            continue;
        const CRect& r = zoomOne(head);
        m_projectLines.push_back("PARTS");
        m_projectLines.push_back("{");
        m_projectLines.push_back("    POSITION " + Num(r.left + (r.right - r.left) / 2 - shift.x) + " " +
                                 Num(r.top + (r.bottom - r.top) / 2 - shift.y));
        WalkChain(head, 1);
        m_projectLines.push_back("}");
    }

    CProjectTexts texts;
    size_t size = 16;
    for (const std::string& line : m_projectLines)
        size += line.size() + 2;
    texts.project.reserve(size);
    texts.project = "TovikCode\r\n" + m_fileVersion;
    for (const std::string& line : m_projectLines) {
        texts.project += "\r\n";
        texts.project += line;
    }
    if (m_cText)
        texts.cSource = m_c.Text();
    m_projectLines.clear();
    m_savedFunctions.clear();
    m_c.m_cLines.clear();
    return texts;
}

void CProjectWriter::WalkChain(const CChip* first, int depth)
{
    // An explicit stack instead of recursion: a function read from a file may nest deeper
    // than the call stack would like.
    enum Step { Visit, ElsePart, Close };
    struct Task {
        Step step;
        const CChip* chip;
        int depth;
    };
    std::vector<Task> todo{{Visit, first, depth}};
    bool c = m_cText && m_partsPass == 0;
    while (!todo.empty()) {
        Task t = todo.back();
        todo.pop_back();
        if (t.chip == nullptr)
            continue;
        const CChip& chip = *t.chip;
        if (t.step == ElsePart) {
            Line(t.depth, "}");
            Line(t.depth, "else");
            Line(t.depth, "{");
            if (c)
                m_c.ElseLines(t.depth);
            todo.push_back({Visit, chip.ElseBody()->m_next, t.depth + 1});
            continue;
        }
        if (t.step == Close) {
            Line(t.depth, "}");
            if (c)
                m_c.BlockTail(t.depth);
            continue;
        }
        int kind = chip.m_kind;
        if (kind == Kind::Start) {
            m_projectLines.push_back("MAIN");
            m_projectLines.push_back("{");
            if (c)
                m_c.MainHead();
            todo.push_back({Visit, chip.m_next, t.depth + 1});
            continue;
        }
        todo.push_back({Visit, chip.m_next, t.depth});
        if (kind == Kind::Call) {
            // A call of a function this save has not written yet is left out.
            const auto& call = static_cast<const CCallChip&>(chip);
            if (call.m_function == nullptr || !IsSaved(call.m_function->m_name))
                continue;
        } else if (!Kind::IsSimple(kind) && !Kind::IsNestingBlock(kind)) {
            continue; // markers and heads write nothing
        }
        WriteChip(chip, t.depth);
        if (c)
            m_c.Chip(chip, t.depth);
        if (!Kind::IsNestingBlock(kind))
            continue;
        todo.push_back({Close, &chip, t.depth});
        if (kind == Kind::If)
            todo.push_back({ElsePart, &chip, t.depth});
        todo.push_back({Visit, chip.Body()->m_next, t.depth + 1});
    }
}

void CProjectWriter::WriteChip(const CChip& chip, int depth)
{
    if (const CKindWriter* writer = KindEntry(kWriters, chip.m_kind))
        writer->write(chip, CLinesAt{m_projectLines, depth});
}

} // namespace tovik
