// The byte image as a whole: the reference images, the layouts of the structured chips
// with their jump addresses, BREAK resolution, the function area, the size rule and padding.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/bytecodecompiler.h"
#include "core/calculatechip.h"
#include "core/contactswchip.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/ifchip.h"
#include "core/irsensorchip.h"
#include "core/loopchip.h"
#include "core/messages.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/randchip.h"
#include "core/remoconchip.h"
#include "core/servochip.h"
#include "core/variablechip.h"
#include "core/whilechip.h"
#include "test_compiler_builder.h"

namespace tovik {
namespace {

using test::CCompilerProgramBuilder;
using Build = std::function<void(CProgram&, CCompilerProgramBuilder&)>;

std::string Compile(CProgram& program, CBytecodeCompiler& compiler)
{
    program.RebuildVariables();
    compiler.CompileImage(program);
    return CBytecodeCompiler::ImageText(compiler.m_image);
}

std::string Compile(CProgram& program)
{
    CBytecodeCompiler compiler;
    return Compile(program, compiler);
}

std::string ReadGolden(const std::string& name)
{
    std::ifstream in(std::string(TOVIK_GOLDEN_DIR) + "/" + name + "/image.txt");
    std::string line;
    std::getline(in, line);
    return line;
}

void Delay(CChip* chip, int tenths)
{
    static_cast<CDelayChip*>(chip)->m_tenths = static_cast<uint8_t>(tenths);
}
void Ports(CChip* chip, int mask) { static_cast<CPortChip*>(chip)->m_portMask = static_cast<uint8_t>(mask); }

// ---------------------------------------------------------------- reference images

struct CGoldenCase {
    const char* name;
    Build build;
};

class ReferenceImage : public testing::TestWithParam<CGoldenCase> {};

TEST_P(ReferenceImage, CheckedCompiledAndPaddedAsTheDownloadDoes)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    GetParam().build(program, b);
    CBytecodeCompiler compiler;
    ASSERT_TRUE(compiler.CheckForDownload(program).Ok());
    compiler.CompileImage(program);
    ASSERT_EQ(CBytecodeCompiler::FinishImage(compiler.m_image), "");
    EXPECT_EQ(CBytecodeCompiler::ImageText(compiler.m_image), ReadGolden(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Compiler, ReferenceImage,
    testing::Values(CGoldenCase{"compile_port_on_off",
                                [](CProgram&, CCompilerProgramBuilder& b) {
                                    Ports(b.Main(Kind::PortOn), 0x03);
                                    Delay(b.Main(Kind::Delay), 10);
                                    Ports(b.Main(Kind::PortOff), 0x03);
                                }},
                    CGoldenCase{"compile_loop",
                                [](CProgram&, CCompilerProgramBuilder& b) {
                                    auto* var = b.Main<CVariableChip>(Kind::Var);
                                    var->m_name = "A";
                                    var->m_value = 5;
                                    auto* loop = b.Main<CLoopChip>(Kind::Loop);
                                    loop->m_count = 3;
                                    Ports(b.In(loop, Kind::PortOn), 0x01);
                                }},
                    CGoldenCase{"compile_if_port",
                                [](CProgram&, CCompilerProgramBuilder& b) {
                                    auto* f = b.Main<CIfChip>(Kind::If);
                                    f->m_portMask = 0x01;
                                    Ports(b.In(f, Kind::PortOn, 1), 0x01);
                                    Ports(b.In(f, Kind::PortOff, 2), 0x01);
                                }},
                    // The example project: a function called in a loop, a calculation, an IF on a
                    // port and a floating DELAY.
                    CGoldenCase{"compile_function",
                                [](CProgram& p, CCompilerProgramBuilder& b) {
                                    auto* var = b.Main<CVariableChip>(Kind::Var);
                                    var->m_name = "CN";
                                    auto* loop = b.Main<CLoopChip>(Kind::Loop);
                                    loop->m_count = 3;
                                    CCallChip* call = b.Call(loop->Body(), "TURN");
                                    auto* motor = b.In<CMotorChip>(call, Kind::Direction);
                                    motor->m_motorMask = 0x03;
                                    motor->m_reverseMask = 0x02;
                                    Delay(b.In(call, Kind::Delay), 5);
                                    p.SyncFunction(call);
                                    auto* calc = b.In<CCalculateChip>(loop, Kind::Calculate);
                                    calc->m_resultVar = "CN";
                                    calc->m_operand1Kind = COperand::Variable;
                                    calc->m_operand1Var = "CN";
                                    calc->m_operand2Kind = COperand::Constant;
                                    calc->m_operand2Value = 1;
                                    auto* f = b.Main<CIfChip>(Kind::If);
                                    Ports(b.In(f, Kind::PortOn, 1), 0x03);
                                    Ports(b.In(f, Kind::PortOff, 2), 0x03);
                                    Delay(b.Float(Kind::Delay), 10);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- structures

struct CImageCase {
    const char* name;
    Build build;
    const char* image; // before padding
};

class StructureImage : public testing::TestWithParam<CImageCase> {};

TEST_P(StructureImage, Compiles)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    GetParam().build(program, b);
    EXPECT_EQ(Compile(program), GetParam().image);
}

// A WHILE that loops forever, with the chips that `body` puts into it, then DELAY 5.
Build ForeverWith(std::function<void(CCompilerProgramBuilder&, CChip* loop)> body)
{
    return [body](CProgram&, CCompilerProgramBuilder& b) {
        CChip* loop = b.Main(Kind::While);
        body(b, loop);
        Delay(b.Main(Kind::Delay), 5);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Compiler, StructureImage,
    testing::Values(
        CImageCase{
            "WhileForeverHasNoTest",
            [](CProgram&, CCompilerProgramBuilder& b) { Delay(b.In(b.Main(Kind::While), Kind::Delay), 1); },
            "01 00 03 02 01 03 00 03 1F"},
        CImageCase{"WhileTestAgainstMinusOne",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       b.Float<CVariableChip>(Kind::Var)->m_name = "A";
                       auto* w = b.Main<CWhileChip>(Kind::While);
                       w->m_condition.m_compare = CCompare::Less; // <
                       w->m_condition.m_var = "A";
                       w->m_condition.m_rightKind = COperand::Constant;
                       w->m_condition.m_rightValue = -1;
                       Delay(b.In(w, Kind::Delay), 1);
                   },
                   "01 00 03 50 00 00 51 00 54 FF 41 03 00 13 02 01 03 00 06 1F"},
        CImageCase{"IfOnMissingVariableStartsWithItsElseJump",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* f = b.Main<CIfChip>(Kind::If);
                       f->m_useVariable = 1;
                       f->m_condition.m_var = "Z";
                       f->m_condition.m_rightKind = COperand::Constant;
                   },
                   "01 00 03 03 00 09 03 00 09 1F"},
        CImageCase{"BreakInIfLeavesTheWhile", ForeverWith([](CCompilerProgramBuilder& b, CChip* loop) {
                       b.In(b.In(loop, Kind::If), Kind::Break);
                   }),
                   "01 00 03 20 01 03 00 0E 03 00 11 03 00 0E 03 00 03 02 05 1F"},
        CImageCase{"BreakInRemoconLeavesTheRemoconOnly",
                   ForeverWith([](CCompilerProgramBuilder& b, CChip* loop) {
                       auto* r = b.In<CRemoconChip>(loop, Kind::Remocon);
                       r->m_keyMask = 0x01;
                       b.In(r, Kind::Break);
                   }),
                   "01 00 03 21 40 22 01 03 00 10 03 00 16 03 00 13 03 00 16 03 00 03 03 00 03 "
                   "02 05 1F"},
        CImageCase{"BreakInIrSensorLeavesTheWhile", ForeverWith([](CCompilerProgramBuilder& b, CChip* loop) {
                       auto* s = b.In<CIrSensorChip>(loop, Kind::IrSensor);
                       s->m_port = 2;
                       b.In(s, Kind::Break);
                   }),
                   "01 00 03 20 02 03 00 0E 03 00 17 03 00 11 03 00 14 03 00 03 03 00 03 02 05 1F"},
        CImageCase{"IrSensorOffRunsItsBodyOnTheFailureSide",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* s = b.Main<CIrSensorChip>(Kind::IrSensor);
                       s->m_on = 0;
                       Delay(b.In(s, Kind::Delay), 1);
                   },
                   "01 00 03 20 01 03 00 0E 03 00 13 03 00 10 02 01 03 00 03 1F"},
        CImageCase{"ContactSwitchOn",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* s = b.Main<CContactSwChip>(Kind::ContactSw);
                       s->m_port = 3;
                       Delay(b.In(s, Kind::Delay), 1);
                   },
                   "01 00 03 20 04 03 00 0D 02 01 03 00 10 03 00 13 03 00 03 1F"},
        CImageCase{"Rand",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* r = b.Main<CRandChip>(Kind::Rand);
                       r->m_time = 20;
                       Delay(b.In(r, Kind::Delay), 1);
                   },
                   "01 00 03 80 14 03 00 0A 02 01 81 1F"},
        CImageCase{"RemoconWithoutKeysLeavesOutItsBody",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Delay(b.In(b.Main(Kind::Remocon), Kind::Delay), 1);
                       Delay(b.Main(Kind::Delay), 2);
                   },
                   "01 00 03 02 02 1F"},
        CImageCase{"RemoconOnPortZeroLeavesOutItsBody",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* r = b.Main<CRemoconChip>(Kind::Remocon);
                       r->m_port = 0;
                       r->m_keyMask = 0x1F;
                       Delay(b.In(r, Kind::Delay), 1);
                   },
                   "01 00 03 1F"},
        CImageCase{"NestedLoopsEachInTheirOwnBracket",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       auto* outer = b.Main<CLoopChip>(Kind::Loop);
                       outer->m_count = 2;
                       auto* inner = b.In<CLoopChip>(outer, Kind::Loop);
                       inner->m_count = 3;
                       Delay(b.In(inner, Kind::Delay), 1);
                   },
                   "01 00 03 60 50 10 00 51 10 54 02 41 03 00 28 60 50 10 00 51 10 54 03 41 03 00 "
                   "22 02 01 4C 10 03 00 15 61 4C 10 03 00 09 61 1F"},
        CImageCase{"FloatingChainsAreNotCompiled",
                   [](CProgram&, CCompilerProgramBuilder& b) {
                       Delay(b.Float(Kind::Delay), 7);
                       Delay(b.Main(Kind::Delay), 1);
                   },
                   "01 00 03 02 01 1F"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unchecked program (the BLANK button) keeps the placeholder of a BREAK no WHILE owns.
TEST(CompilerBlank, BreakOutsideAnyWhileStaysAPlaceholder)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    b.In(b.Main(Kind::Loop), Kind::Break);
    EXPECT_EQ(Compile(program),
              "01 00 03 60 50 10 00 51 10 54 00 41 03 00 17 03 WHILEBREAK XX 4C 10 03 00 09 61 1F");
    CBytecodeCompiler compiler;
    compiler.CompileImage(program);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(CBytecodeCompiler::ImageBytes(compiler.m_image, bytes));
}

// ---------------------------------------------------------------- functions

CCallChip* CallWithDelay(CProgram& program, CCompilerProgramBuilder& b, CChip* at, const std::string& name,
                         int tenths)
{
    CCallChip* call = b.Call(at, name);
    Delay(b.In(call, Kind::Delay), tenths);
    program.SyncFunction(call);
    return call;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, StructureImage,
    testing::Values(CImageCase{"EmptyFunctionEmitsNothing",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   b.Call(p.m_startChip, "EMPT");
                                   Delay(b.Main(Kind::Delay), 1);
                               },
                               "01 00 03 02 01 1F"},
                    CImageCase{"TwoCallsShareOneBody",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   CallWithDelay(p, b, p.m_startChip, "TURN", 5);
                                   b.Call(CChain::LastOfChain(p.m_startChip), "TURN");
                               },
                               "01 00 06 02 05 31 30 00 03 30 00 03 1F"},
                    CImageCase{"SecondFunctionFollowsTheFirst",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   CallWithDelay(p, b, p.m_startChip, "AAAA", 1);
                                   CCallChip* second = b.Call(CChain::LastOfChain(p.m_startChip), "BBBB");
                                   Ports(b.In(second, Kind::PortOn), 0x01);
                                   p.SyncFunction(second);
                               },
                               "01 00 09 02 01 31 12 01 31 30 00 03 30 00 06 1F"},
                    CImageCase{"CallInAFloatingChainStillEmitsTheBody",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   CallWithDelay(p, b, b.Float(Kind::Delay), "FLOT", 1);
                                   Delay(b.Main(Kind::Delay), 2);
                               },
                               "01 00 06 02 01 31 02 02 1F"},
                    CImageCase{"NameOfDigitsIsNotMistakenForAnAddress",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   CallWithDelay(p, b, p.m_startChip, "ABCD", 1);
                                   CallWithDelay(p, b, CChain::LastOfChain(p.m_startChip), "0003", 2);
                               },
                               "01 00 09 02 01 31 02 02 31 30 00 03 30 00 06 1F"},
                    CImageCase{"BreakInsideAFunctionJumpsWithinIt",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   CCallChip* call = b.Call(p.m_startChip, "SPIN");
                                   b.In(b.In(call, Kind::While), Kind::Break);
                                   p.SyncFunction(call);
                               },
                               "01 00 0A 03 00 09 03 00 03 31 30 00 03 1F"}),
    [](const auto& info) { return std::string(info.param.name); });

// Variables and functions are numbered in the order a save writes the chips (the main flow,
// then the floating chains), never in the order they joined the program, which no file keeps.
INSTANTIATE_TEST_SUITE_P(
    Numbering, StructureImage,
    testing::Values(CImageCase{"VariablesInWalkOrder",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   auto var = [](CChip* chip, const char* name, int8_t value) {
                                       static_cast<CVariableChip*>(chip)->m_name = name;
                                       static_cast<CVariableChip*>(chip)->m_value = value;
                                   };
                                   var(b.Float(Kind::Var), "C", 3);
                                   var(b.Main(Kind::Var), "A", 1);
                                   var(b.After(p.m_startChip, Kind::Var), "B", 2);
                               },
                               "01 00 03 50 00 00 50 01 00 50 02 00 50 00 02 50 01 01 1F"},
                    CImageCase{"FunctionsInWalkOrder",
                               [](CProgram& p, CCompilerProgramBuilder& b) {
                                   CallWithDelay(p, b, b.Float(Kind::Delay), "CCCC", 3);
                                   CallWithDelay(p, b, p.m_startChip, "AAAA", 1);
                                   CallWithDelay(p, b, p.m_startChip, "BBBB", 2);
                               },
                               "01 00 0C 02 02 31 02 01 31 02 03 31 30 00 03 30 00 06 1F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompilerFunctions, AddressTableListsEachEmittedFunctionOnce)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    CallWithDelay(program, b, program.m_startChip, "TURN", 5);
    b.Call(CChain::LastOfChain(program.m_startChip), "TURN");
    b.Call(CChain::LastOfChain(program.m_startChip), "EMPT");
    CBytecodeCompiler compiler;
    compiler.CompileImage(program);
    EXPECT_EQ(compiler.m_labels, (std::vector<std::string>{"TURN", "0003"}));
}

// ---------------------------------------------------------------- repeated compilation

TEST(CompilerRepeat, SecondCompilationGivesTheSameImageAndCountsOn)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    CallWithDelay(program, b, program.m_startChip, "TURN", 5);
    auto* loop = b.Main<CLoopChip>(Kind::Loop);
    b.In(b.In(b.In(loop, Kind::While), Kind::If), Kind::Break);
    CBytecodeCompiler compiler;
    std::string first = Compile(program, compiler);
    auto labels = compiler.m_labels;
    int afterFirst = compiler.m_compiledCount;
    std::string second = Compile(program, compiler);
    EXPECT_EQ(second, first);
    EXPECT_EQ(compiler.m_labels, labels);
    // One count per chip handed to the simple-chip encoder; the download resets it.
    EXPECT_EQ(compiler.m_compiledCount.load(), 2 * afterFirst);
}

// ---------------------------------------------------------------- size rule and padding

struct CPadCase {
    int entries;
    int padded; // -1: refused
};

class SizeRule : public testing::TestWithParam<CPadCase> {};

TEST_P(SizeRule, PadsToWholePagesOrRefuses)
{
    std::vector<std::string> image(static_cast<size_t>(GetParam().entries), "1F");
    std::string message = CBytecodeCompiler::FinishImage(image);
    if (GetParam().padded < 0) {
        EXPECT_EQ(message, Msg::EepromOverflow);
        EXPECT_EQ(image.size(), static_cast<size_t>(GetParam().entries)); // left as it was
        return;
    }
    EXPECT_EQ(message, "");
    ASSERT_EQ(image.size(), static_cast<size_t>(GetParam().padded));
    for (size_t i = static_cast<size_t>(GetParam().entries); i < image.size(); ++i)
        EXPECT_EQ(image[i], "00");
}

INSTANTIATE_TEST_SUITE_P(Compiler, SizeRule,
                         testing::Values(CPadCase{4, 16}, CPadCase{16, 16}, CPadCase{17, 32},
                                         CPadCase{32, 32}, CPadCase{497, 512}, CPadCase{511, 512},
                                         CPadCase{512, -1}, CPadCase{600, -1}));

// Real programs on both sides of the limit: DELAY chips (2 entries each) after a 5-entry
// dot-matrix chip give 511 entries; without it 512.
TEST(CompilerSizeRule, ProgramOf511EntriesFitsOneOf512DoesNot)
{
    for (bool odd : {true, false}) {
        CProgram program;
        CCompilerProgramBuilder b(program);
        if (odd)
            b.Main(Kind::LedMatrix);
        for (int i = 0; i < (odd ? 251 : 254); ++i)
            b.Main(Kind::Delay);
        CBytecodeCompiler compiler;
        compiler.CompileImage(program);
        ASSERT_EQ(compiler.m_image.size(), odd ? 511u : 512u);
        std::string message = CBytecodeCompiler::FinishImage(compiler.m_image);
        if (odd) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(compiler.m_image.size(), 512u);
            EXPECT_EQ(compiler.m_image[510], "1F");
            EXPECT_EQ(compiler.m_image[511], "00");
        } else {
            EXPECT_EQ(message, Msg::EepromOverflow);
        }
    }
}

// Past the chip limit an image can outgrow 16-bit addresses; it is refused, but its
// entries must still be two digits wide (nothing downstream expects anything else).
TEST(CompilerSizeRule, OversizedImageStillHasTwoDigitEntries)
{
    CProgram program;
    CCompilerProgramBuilder b(program);
    auto* loop = b.Main<CLoopChip>(Kind::Loop);
    for (int i = 0; i < 2600; ++i)
        b.In<CServoChip>(loop, Kind::Servo)->m_position.fill(1);
    CBytecodeCompiler compiler;
    compiler.CompileImage(program);
    ASSERT_GT(compiler.m_image.size(), 65536u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CBytecodeCompiler::ImageBytes(compiler.m_image, bytes));
    EXPECT_EQ(CBytecodeCompiler::FinishImage(compiler.m_image), Msg::EepromOverflow);
}

} // namespace
} // namespace tovik
