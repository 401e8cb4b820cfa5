// The checks a program must pass before it is downloaded, in the download's order:
// structure (empty program, BREAK placement), variable definitions, variable use.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/bytecodecompiler.h"
#include "core/calculatechip.h"
#include "core/ifchip.h"
#include "core/messages.h"
#include "core/programproblem.h"
#include "core/variablechip.h"
#include "core/whilechip.h"
#include "test_compiler_builder.h"

namespace tovik {
namespace {

using test::CCompilerProgramBuilder;

struct CCheckCase {
    const char* name;
    std::function<void(CProgram&, CCompilerProgramBuilder&)> build;
    std::string message; // empty: passes
};

class DownloadChecks : public testing::TestWithParam<CCheckCase> {};

TEST_P(DownloadChecks, RefuseWithTheirMessageOrPass)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    GetParam().build(program, b);
    CBytecodeCompiler compiler;
    CCheckResult result = compiler.CheckForDownload(program);
    EXPECT_EQ(result.m_message, GetParam().message);
    EXPECT_EQ(result.m_chipCount, result.Ok() ? program.ChipCount() : 0);
}

CVariableChip* Var(CCompilerProgramBuilder& b, const char* name)
{
    auto* v = b.Main<CVariableChip>(Kind::Var);
    v->m_name = name;
    return v;
}

constexpr COperand kConst = COperand::Constant, kVar = COperand::Variable;

CCalculateChip* Calc(CCompilerProgramBuilder& b, COperand kind1, const char* var1, COperand kind2,
                     const char* var2)
{
    auto* c = b.Main<CCalculateChip>(Kind::Calculate);
    c->m_resultVar = "R";
    c->m_operand1Kind = kind1;
    c->m_operand1Var = var1;
    c->m_operand2Kind = kind2;
    c->m_operand2Var = var2;
    return c;
}

// A WHILE that loops forever, at the end of the main flow.
CChip* Forever(CCompilerProgramBuilder& b) { return b.Main(Kind::While); }

INSTANTIATE_TEST_SUITE_P(
    Structure, DownloadChecks,
    testing::Values(
        CCheckCase{"StartAlone", [](CProgram&, CCompilerProgramBuilder&) {}, Msg::EmptyProgram},
        CCheckCase{"OnlyAFloatingChipIsNotEmpty",
                   [](CProgram&, CCompilerProgramBuilder& b) { b.Float(Kind::Delay); }, ""},
        CCheckCase{"BreakInTheMainFlow", [](CProgram&, CCompilerProgramBuilder& b) { b.Main(Kind::Break); },
                   Msg::BreakPosition},
        CCheckCase{"BreakStartingAFloatingChain",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       b.Main(Kind::Delay);
                       b.Float(Kind::Break);
                   },
                   Msg::BreakPosition},
        CCheckCase{"BreakInWhile",
                   [](CProgram&, CCompilerProgramBuilder& b) { b.In(Forever(b), Kind::Break); }, ""},
        CCheckCase{
            "BreakInIfInWhile",
            [](CProgram&, CCompilerProgramBuilder& b) { b.In(b.In(Forever(b), Kind::If), Kind::Break, 2); },
            ""},
        CCheckCase{
            "BreakInRemoconInWhile",
            [](CProgram&, CCompilerProgramBuilder& b) { b.In(b.In(Forever(b), Kind::Remocon), Kind::Break); },
            ""},
        CCheckCase{
            "BreakInLoopInWhile",
            [](CProgram&, CCompilerProgramBuilder& b) { b.In(b.In(Forever(b), Kind::Loop), Kind::Break); },
            Msg::BreakPosition},
        CCheckCase{"BreakInRemoconAlone",
                   [](CProgram&, CCompilerProgramBuilder& b) { b.In(b.Main(Kind::Remocon), Kind::Break); },
                   Msg::BreakPosition},
        CCheckCase{"BreakInCallInWhile",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       CChip* loop = b.Main(Kind::While);
                       b.In(b.Call(loop->Body(), "FUNC"), Kind::Break);
                   },
                   Msg::BreakPosition},
        // The structure check comes first: a misplaced BREAK hides an unnamed VAR.
        CCheckCase{"StructureBeforeVariables",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "");
                       b.Main(Kind::Break);
                   },
                   Msg::BreakPosition}),
    [](const auto& info) { return std::string(info.param.name); });

// The message for a name no VAR chip declares: the system's text and, under it, the name.
std::string Undefined(const char* name)
{
    return std::string(Msg::UndefinedVariable) + "\r\n\r\nNo VAR chip declares " + name + ".";
}

INSTANTIATE_TEST_SUITE_P(
    Variables, DownloadChecks,
    testing::Values(
        CCheckCase{"UnnamedVar", [](CProgram&, CCompilerProgramBuilder& b) { Var(b, ""); },
                   Msg::VariableDefine},
        // Definitions come before use: an unnamed VAR hides an undefined operand.
        CCheckCase{"DefinitionBeforeUse",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Calc(b, kVar, "X", kConst, "");
                       Var(b, "");
                   },
                   Msg::VariableDefine},
        CCheckCase{"CalculateConstantAndKnownVariable",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "B");
                       Calc(b, kConst, "", kVar, "B");
                   },
                   ""},
        CCheckCase{"CalculateUnknownFirst",
                   [](CProgram&, CCompilerProgramBuilder& b) { Calc(b, kVar, "X", kConst, ""); },
                   Undefined("X")},
        CCheckCase{"CalculateUnknownSecond",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "A");
                       Calc(b, kVar, "A", kVar, "X");
                   },
                   Undefined("X")},
        CCheckCase{"CalculateResultIsNotChecked",
                   [](CProgram&, CCompilerProgramBuilder& b) { Calc(b, kConst, "", kConst, ""); }, ""},
        CCheckCase{"NamesAreCaseSensitive",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "A");
                       Calc(b, kVar, "a", kConst, "");
                   },
                   Undefined("a")},
        CCheckCase{"UseInAFloatingChainCounts",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       b.Main(Kind::Delay);
                       auto* c = b.Float<CCalculateChip>(Kind::Calculate);
                       c->m_operand1Kind = COperand::Variable;
                       c->m_operand1Var = "X";
                   },
                   Undefined("X")},
        CCheckCase{"IfOnUnknownVariable",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* f = b.Main<CIfChip>(Kind::If);
                       f->m_useVariable = 1;
                       f->m_condition.m_var = "X";
                       f->m_condition.m_rightKind = COperand::Constant;
                   },
                   Undefined("X")},
        // A bare IF in a file is a variable test without a variable.
        CCheckCase{
            "IfWithoutAVariable",
            [](CProgram&, CCompilerProgramBuilder& b) { b.Main<CIfChip>(Kind::If)->m_useVariable = 1; },
            "Undefined Variable Error !!!\r\n\r\nIF without a variable: choose one in the chip's "
            "dialog."},
        CCheckCase{"IfOnPortIsNeverChecked",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* f = b.Main<CIfChip>(Kind::If);
                       f->m_condition.m_var = "X";
                       f->m_condition.m_rightKind = COperand::Variable;
                       f->m_condition.m_rightVar = "Y";
                   },
                   ""},
        CCheckCase{"IfUnknownRightVariable",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "A");
                       auto* f = b.Main<CIfChip>(Kind::If);
                       f->m_useVariable = 1;
                       f->m_condition.m_var = "A";
                       f->m_condition.m_rightKind = COperand::Variable;
                       f->m_condition.m_rightVar = "Y";
                   },
                   Undefined("Y")},
        CCheckCase{"IfConstantRightSideIsNotANameToCheck",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "A");
                       auto* f = b.Main<CIfChip>(Kind::If);
                       f->m_useVariable = 1;
                       f->m_condition.m_var = "A";
                       f->m_condition.m_rightKind = COperand::Constant;
                       f->m_condition.m_rightVar = "5";
                   },
                   ""},
        CCheckCase{"WhileForeverIsNeverChecked",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       b.Main<CWhileChip>(Kind::While)->m_condition.m_var = "X";
                   },
                   ""},
        CCheckCase{"WhileUnknownRightVariable",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Var(b, "A");
                       auto* w = b.Main<CWhileChip>(Kind::While);
                       w->m_condition.m_compare = CCompare::NotEqual;
                       w->m_condition.m_var = "A";
                       w->m_condition.m_rightKind = COperand::Variable;
                       w->m_condition.m_rightVar = "Y";
                   },
                   Undefined("Y")}),
    [](const auto& info) { return std::string(info.param.name); });

// What the editor shows for a refused download: the refusal's own line, a second one in
// plain words, and the chip to point at (the builder returns it).
struct CProblemCase {
    const char* name;
    std::function<const CChip*(CCompilerProgramBuilder&)> build;
    std::string message;
};

class ProgramProblems : public testing::TestWithParam<CProblemCase> {};

TEST_P(ProgramProblems, NameTheChipAndSayWhyInPlainWords)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    const CChip* culprit = GetParam().build(b);
    const CProgramProblem problem = CProgramProblem::Find(program);
    EXPECT_EQ(problem.message, GetParam().message);
    EXPECT_EQ(problem.chip, culprit);
}

INSTANTIATE_TEST_SUITE_P(
    Download, ProgramProblems,
    testing::Values(
        CProblemCase{"Passes",
                     [](CCompilerProgramBuilder& b) -> const CChip* {
                         b.Main(Kind::Delay);
                         return nullptr;
                     },
                     ""},
        CProblemCase{"Empty", [](CCompilerProgramBuilder&) -> const CChip* { return nullptr; },
                     Msg::EmptyProgram},
        CProblemCase{"StrayBreak",
                     [](CCompilerProgramBuilder& b) -> const CChip* {
                         b.In(Forever(b), Kind::Break);
                         return b.Main(Kind::Break);
                     },
                     std::string(Msg::BreakPosition) + "\r\n\r\nA BREAK only works inside a WHILE."},
        CProblemCase{"UnnamedVar",
                     [](CCompilerProgramBuilder& b) -> const CChip* {
                         Var(b, "A");
                         return Var(b, "");
                     },
                     std::string(Msg::VariableDefine) +
                         "\r\n\r\nA VAR chip has no name: give it one in its dialog."},
        CProblemCase{"SeventeenNames",
                     [](CCompilerProgramBuilder& b) -> const CChip* {
                         const CChip* last = nullptr;
                         for (char c = 'A'; c < 'A' + 17; ++c) {
                             const char name[] = {c, 0};
                             last = Var(b, name);
                             Var(b, "A"); // a name again is no new variable
                         }
                         return last;
                     },
                     std::string(Msg::VariableDefine) +
                         "\r\n\r\nThe robot has room for 16 variables: this VAR chip names one more."},
        CProblemCase{"UndefinedInAnIf",
                     [](CCompilerProgramBuilder& b) -> const CChip* {
                         Var(b, "A");
                         Calc(b, kVar, "A", kConst, "");
                         auto* f = b.Main<CIfChip>(Kind::If);
                         f->m_useVariable = 1;
                         f->m_condition.m_var = "X";
                         f->m_condition.m_rightKind = COperand::Constant;
                         return f;
                     },
                     Undefined("X")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovik
