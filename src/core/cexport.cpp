#include "cexport.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "calculatechip.h"
#include "callchip.h"
#include "chipkinds.h"
#include "cidentifier.h"
#include "contactswchip.h"
#include "delaychip.h"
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

// The C operator of a comparison; Forever has none (its WHILE writes "1").
const char* COperator(CCompare compare)
{
    switch (compare) {
    case CCompare::Equal: return "==";
    case CCompare::NotEqual: return "!=";
    case CCompare::Less: return "<";
    case CCompare::LessEqual: return "<=";
    case CCompare::Greater: return ">";
    case CCompare::GreaterEqual:
    case CCompare::Forever: break;
    }
    return ">=";
}

std::string Indent(int depth) { return std::string(static_cast<size_t>(depth) * 4, ' '); }

// A variable operand without a name cannot be written as one; its value stands in.
bool IsVariable(COperand kind, const std::string& name)
{
    return kind == COperand::Variable && !name.empty();
}

bool WhileTests(const CWhileChip& w)
{
    return w.m_condition.HasSides() && IsComparison(w.m_condition.m_compare);
}

bool IfTestsVariable(const CIfChip& c) { return c.m_useVariable != 0 && c.m_condition.HasSides(); }

bool CalculateWrites(const CCalculateChip& c)
{
    return !c.m_resultVar.empty() && c.m_operand1Kind != COperand::None && c.m_operand2Kind != COperand::None;
}

// The variables whose names each kind's C text holds, in text order.

void VariableNames(const CChip& chip, std::vector<std::string>& names)
{
    const auto& v = static_cast<const CVariableChip&>(chip);
    if (!v.m_name.empty())
        names.push_back(v.m_name);
}

void CalculateNames(const CChip& chip, std::vector<std::string>& names)
{
    const auto& c = static_cast<const CCalculateChip&>(chip);
    if (!CalculateWrites(c))
        return;
    names.push_back(c.m_resultVar);
    if (IsVariable(c.m_operand1Kind, c.m_operand1Var))
        names.push_back(c.m_operand1Var);
    if (IsVariable(c.m_operand2Kind, c.m_operand2Var))
        names.push_back(c.m_operand2Var);
}

void TestNames(const CCondition& c, std::vector<std::string>& names)
{
    names.push_back(c.m_var);
    if (IsVariable(c.m_rightKind, c.m_rightVar))
        names.push_back(c.m_rightVar);
}

void WhileNames(const CChip& chip, std::vector<std::string>& names)
{
    const auto& w = static_cast<const CWhileChip&>(chip);
    if (WhileTests(w))
        TestNames(w.m_condition, names);
}

void IfNames(const CChip& chip, std::vector<std::string>& names)
{
    const auto& c = static_cast<const CIfChip&>(chip);
    if (IfTestsVariable(c))
        TestNames(c.m_condition, names);
}

// Every chip of the chains in walk order with its depth, bodies before what follows them.
// Iterative, so that deeply nested functions cannot exhaust the stack.
template <typename Visit> void ForEachInWalk(const CChip* first, int depth, Visit visit)
{
    std::vector<std::pair<const CChip*, int>> todo{{first, depth}};
    while (!todo.empty()) {
        auto [chip, d] = todo.back();
        todo.pop_back();
        if (chip == nullptr)
            continue;
        visit(*chip, d);
        int after = chip->m_kind == Kind::Start ? d + 1 : d;
        todo.push_back({chip->m_next, after});
        if (chip->m_kind == Kind::Call)
            continue; // a CALL's body copy is never written
        if (const CChip* other = chip->ElseBody())
            todo.push_back({other->m_next, d + 1});
        if (const CChip* body = chip->Body())
            todo.push_back({body->m_next, d + 1});
    }
}

std::string PortTest(int port)
{
    if (port >= 1 && port <= 7)
        return "IN" + std::to_string(port);
    unsigned mask = port == 8 ? 0x80u : 0u;
    char buf[24];
    std::snprintf(buf, sizeof buf, "(INPUT&0x%02X)", mask);
    return buf;
}

} // namespace

// One function per kind: the chip's C lines; a container's writes its header line.
struct CCExport::Kinds {
    using Names = void (*)(const CChip&, std::vector<std::string>&);
    using Lines = void (*)(CCExport&, const CChip&, int depth);
    struct Row {
        ChipKind kind;
        Names names; // the variables its text holds; null for none
        Lines lines;
    };

    static void Call(CCExport& x, const CChip& chip, int depth)
    {
        x.Add(depth, x.FunctionName(static_cast<const CCallChip&>(chip).m_function->m_name) + "();");
    }

    static void Motor(CCExport& x, const CChip& chip, int depth)
    {
        const auto& m = static_cast<const CMotorChip&>(chip);
        for (int n = 0; n < 4; ++n)
            if (m.m_motorMask & (1u << n))
                x.Add(depth,
                      "motor" + std::to_string(n + 1) + "(" + ((m.m_reverseMask & (1u << n)) ? "-" : "") +
                          std::to_string(m.m_speed[static_cast<size_t>(n)]) + ");");
    }

    static void Servo(CCExport& x, const CChip& chip, int depth)
    {
        const auto& s = static_cast<const CServoChip&>(chip);
        for (size_t n = 0; n < 8; ++n)
            if (s.m_position[n] != 0)
                x.Add(depth, "servo" + std::to_string(n + 1) + "(" + std::to_string(s.m_position[n]) + ");");
    }

    static void Voice(CCExport& x, const CChip& chip, int depth)
    {
        int port = static_cast<const CVoiceChip&>(chip).m_voicePort;
        if (port >= 1 && port <= 8)
            x.Add(depth, "on(OUT" + std::to_string(port) + ");");
    }

    // main.h has no routine for the dot matrix: its chip writes no C.
    static void DotMatrix(CCExport&, const CChip&, int) {}

    static void Ports(CCExport& x, const CChip& chip, int depth)
    {
        unsigned mask = static_cast<const CPortChip&>(chip).m_portMask;
        const char* verb = chip.m_kind == Kind::PortOn ? "on(OUT" : "off(OUT";
        for (int n = 0; n < 8; ++n)
            if (mask & (1u << n))
                x.Add(depth, verb + std::to_string(n + 1) + ");");
    }

    static void Variable(CCExport& x, const CChip& chip, int depth)
    {
        const auto& v = static_cast<const CVariableChip&>(chip);
        if (v.m_name.empty())
            return;
        auto it = x.m_declarer.find(v.m_name);
        bool declares = it != x.m_declarer.end() && it->second == &chip;
        x.Add(depth, (declares ? "int " : "") + x.Name(v.m_name) + " = " + std::to_string(v.m_value) + ";");
    }

    static void Calculate(CCExport& x, const CChip& chip, int depth)
    {
        const auto& c = static_cast<const CCalculateChip&>(chip);
        if (!CalculateWrites(c)) {
            x.Add(depth, "");
            return;
        }
        std::string line = x.Name(c.m_resultVar) + " = ";
        line += IsVariable(c.m_operand1Kind, c.m_operand1Var) ? x.Name(c.m_operand1Var)
                                                              : std::to_string(c.m_operand1Value);
        line += std::string(" ") + ArithWord(c.m_operator);
        line += " ";
        line += IsVariable(c.m_operand2Kind, c.m_operand2Var) ? x.Name(c.m_operand2Var)
                                                              : std::to_string(c.m_operand2Value);
        x.Add(depth, line + ";");
    }

    static void Delay(CCExport& x, const CChip& chip, int depth)
    {
        x.Add(depth,
              "delay_ms(" + std::to_string(static_cast<const CDelayChip&>(chip).m_tenths * 100) + ");");
    }

    static void Break(CCExport& x, const CChip&, int depth)
    {
        if (std::find(x.m_blocks.begin(), x.m_blocks.end(), true) != x.m_blocks.end())
            x.Add(depth, "break;");
    }

    static void While(CCExport& x, const CChip& chip, int depth)
    {
        const auto& w = static_cast<const CWhileChip&>(chip);
        if (!WhileTests(w)) {
            x.Add(depth, "while(1)");
            return;
        }
        const CCondition& c = w.m_condition;
        x.Add(depth,
              "while(" + x.Name(c.m_var) + " " + COperator(c.m_compare) + " " +
                  (IsVariable(c.m_rightKind, c.m_rightVar) ? x.Name(c.m_rightVar)
                                                           : std::to_string(c.m_rightValue)) +
                  ")");
    }

    static void Loop(CCExport& x, const CChip& chip, int depth)
    {
        std::string n = std::to_string(x.m_loopCounter++);
        int count = static_cast<const CLoopChip&>(chip).m_count;
        x.Add(depth, "for (int lcv" + n + "=0; lcv" + n + "<" + std::to_string(count) + "; lcv" + n + "++)");
    }

    static void If(CCExport& x, const CChip& chip, int depth) { x.Add(depth, "if" + IfTest(x, chip)); }

    static std::string IfTest(const CCExport& x, const CChip& chip)
    {
        const auto& c = static_cast<const CIfChip&>(chip);
        if (c.m_useVariable == 0) {
            for (int n = 1; n <= 7; ++n)
                if (c.m_portMask == (1u << (n - 1)))
                    return " (INPUT&IN" + std::to_string(n) + ")";
            char buf[64];
            std::snprintf(buf, sizeof buf, " (INPUT&0x%02X)", static_cast<unsigned>(c.m_portMask));
            return buf;
        }
        if (!IfTestsVariable(c))
            return "(0)"; // no test chosen: the robot leaves out the test bytes
        const CCondition& t = c.m_condition;
        std::string text = "(" + x.Name(t.m_var) + " " + COperator(t.m_compare) + " ";
        if (IsVariable(t.m_rightKind, t.m_rightVar))
            return text + x.Name(t.m_rightVar) + ")";
        return text + " " + std::to_string(t.m_rightValue) + ")";
    }

    static void Remocon(CCExport& x, const CChip& chip, int depth)
    {
        unsigned keys = static_cast<const CRemoconChip&>(chip).m_keyMask;
        std::string test;
        for (int k = 1; k <= 5; ++k)
            if (keys & (1u << (k - 1)))
                test += (test.empty() ? "((REMOCON" : "&&(REMOCON") + std::to_string(k) + ")";
        x.Add(depth, test.empty() ? "if(0)" : "if" + test + ")");
    }

    static void PortTestLine(CCExport& x, int port, bool on, int depth)
    {
        x.Add(depth, "if(" + PortTest(port) + (on ? ")" : " == 0)"));
    }

    static void IrSensor(CCExport& x, const CChip& chip, int depth)
    {
        const auto& s = static_cast<const CIrSensorChip&>(chip);
        PortTestLine(x, s.m_port, s.m_on != 0, depth);
    }

    static void ContactSw(CCExport& x, const CChip& chip, int depth)
    {
        const auto& s = static_cast<const CContactSwChip&>(chip);
        PortTestLine(x, s.m_port, s.m_on != 0, depth);
    }

    static void Rand(CCExport& x, const CChip& chip, int depth)
    {
        x.Add(depth,
              std::string("if((rand() & 1)") +
                  (static_cast<const CRandChip&>(chip).m_on != 0 ? " == 1)" : " == 0)"));
    }

    static const Row* Of(int kind)
    {
        static constexpr Row kRows[] = {
            {ChipKind::Call, nullptr, Call},
            {ChipKind::Direction, nullptr, Motor},
            {ChipKind::Servo, nullptr, Servo},
            {ChipKind::Voice, nullptr, Voice},
            {ChipKind::LedMatrix, nullptr, DotMatrix},
            {ChipKind::PortOn, nullptr, Ports},
            {ChipKind::PortOff, nullptr, Ports},
            {ChipKind::Var, VariableNames, Variable},
            {ChipKind::Calculate, CalculateNames, Calculate},
            {ChipKind::Delay, nullptr, Delay},
            {ChipKind::While, WhileNames, While},
            {ChipKind::Break, nullptr, Break},
            {ChipKind::Loop, nullptr, Loop},
            {ChipKind::If, IfNames, If},
            {ChipKind::Remocon, nullptr, Remocon},
            {ChipKind::IrSensor, nullptr, IrSensor},
            {ChipKind::ContactSw, nullptr, ContactSw},
            {ChipKind::Rand, nullptr, Rand},
        };
        TOVIK_TABLE_CHECK(HasEveryFileKind(kRows),
                          "every kind a project file names needs its C in CCExport::Kinds");
        return KindEntry(kRows, kind);
    }
};

void CCExport::Begin(const std::vector<const CFunctionRecord*>& functions, const CChip* start)
{
    m_cLines.clear();
    m_loopCounter = 0;
    m_declarer.clear();
    m_identifiers.clear();
    m_blocks.clear();
    m_functionNames.clear();
    for (const CFunctionRecord* f : functions)
        m_functionNames.insert(f->m_name);

    struct Use {
        bool declaredHere = false; // first use is a VAR chip at the top level of main
        const CChip* chip = nullptr;
    };
    std::vector<std::string> order;
    std::unordered_map<std::string, Use> uses;
    auto note = [&](const CChip& chip, int depth, bool inFunction) {
        const Kinds::Row* row = Kinds::Of(chip.m_kind);
        if (row == nullptr || row->names == nullptr)
            return;
        std::vector<std::string> names;
        row->names(chip, names);
        for (const std::string& name : names) {
            if (uses.contains(name))
                continue;
            order.push_back(name);
            Use& use = uses[name];
            use.declaredHere = !inFunction && depth == 1 && chip.m_kind == Kind::Var;
            use.chip = &chip;
        }
    };
    for (const CFunctionRecord* f : functions)
        ForEachInWalk(f->First(), 1, [&](const CChip& c, int d) { note(c, d, true); });
    if (start != nullptr)
        ForEachInWalk(start, 0, [&](const CChip& c, int d) { note(c, d, false); });

    m_cLines.push_back("#include \"main.h\"");
    m_cLines.push_back("");
    bool any = false;
    for (const std::string& name : order) {
        const Use& use = uses[name];
        if (use.declaredHere) {
            m_declarer[name] = use.chip;
        } else {
            m_cLines.push_back("int " + Name(name) + " = 0;");
            any = true;
        }
    }
    if (any)
        m_cLines.push_back("");
}

std::string CCExport::Name(const std::string& variable) const
{
    auto it = m_identifiers.find(variable);
    if (it == m_identifiers.end()) {
        std::string id = CCIdentifier::For(variable);
        if (m_functionNames.contains(variable))
            id = "v_" + id;
        it = m_identifiers.emplace(variable, std::move(id)).first;
    }
    return it->second;
}

std::string CCExport::FunctionName(const std::string& function) const { return CCIdentifier::For(function); }

void CCExport::Add(int depth, const std::string& text) { m_cLines.push_back(Indent(depth) + text); }

void CCExport::FunctionHead(const std::string& name)
{
    m_blocks.clear();
    m_cLines.push_back("void " + FunctionName(name) + "() ");
    m_cLines.push_back("{");
}

void CCExport::FunctionTail()
{
    m_cLines.push_back("}");
    m_cLines.push_back("");
}

void CCExport::MainHead()
{
    m_blocks.clear();
    m_cLines.push_back("int main(void)");
    m_cLines.push_back("{");
    m_cLines.push_back("    start();");
}

void CCExport::MainTail()
{
    m_cLines.push_back("    return 0;");
    m_cLines.push_back("}");
    m_cLines.push_back("");
}

void CCExport::Chip(const CChip& chip, int depth)
{
    if (const Kinds::Row* row = Kinds::Of(chip.m_kind))
        row->lines(*this, chip, depth);
    if (!Kind::IsNestingBlock(chip.m_kind))
        return;
    Add(depth, "{");
    m_blocks.push_back(chip.m_kind == Kind::While || chip.m_kind == Kind::Loop);
}

void CCExport::ElseLines(int depth)
{
    Add(depth, "}");
    Add(depth, "else");
    Add(depth, "{");
}

void CCExport::BlockTail(int depth)
{
    Add(depth, "}");
    if (!m_blocks.empty())
        m_blocks.pop_back();
}

std::string CCExport::Text() const
{
    size_t size = 0;
    for (const std::string& line : m_cLines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : m_cLines) {
        text += "\r\n";
        text += line;
    }
    return text;
}

} // namespace tovik
