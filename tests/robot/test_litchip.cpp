// The chip lit on the canvas while the robot runs: the compiler's map from image addresses
// to chips, stepped chip by chip through the robot's own interpreter, lights the chips in
// the order a pupil follows the program: round a LOOP, into each branch of an IF, into a
// function's body at each of its CALL chips (or the folded CALL itself), out of a WHILE
// by its BREAK.
#include <gtest/gtest.h>

#include "../core/test_project_support.h"
#include "core/bytecodecompiler.h"
#include "core/callchip.h"
#include "core/chipkind.h"
#include "core/imagechipmap.h"
#include "core/portchip.h"
#include "robot/sim/robotrunner.h"

namespace tovik::test {
namespace {

class FixedInputs : public IRobotInputs {
public:
    explicit FixedInputs(uint8_t ports) : m_ports(ports) {}
    uint8_t PortsAt(uint64_t) const override { return m_ports; }
    uint8_t KeysAt(uint64_t) const override { return 0; }

private:
    uint8_t m_ports;
};

// A chip as the expected sequences name it: its kind, the port mask of ON and OFF, and
// after a slash the number (1, 2, ...) of the CALL chip of the main flow whose body holds it.
std::string Label(const CProgram& program, const CChip* chip)
{
    std::string name;
    switch (chip->m_kind) {
    case Kind::Start: name = "START"; break;
    case Kind::Loop: name = "LOOP"; break;
    case Kind::If: name = "IF"; break;
    case Kind::While: name = "WHILE"; break;
    case Kind::Break: name = "BREAK"; break;
    case Kind::Call: name = "CALL"; break;
    case Kind::Delay: name = "DELAY"; break;
    case Kind::Var: name = "VAR"; break;
    case Kind::Calculate: name = "CALC"; break;
    case Kind::PortOn: name = "ON" + std::to_string(static_cast<const CPortChip*>(chip)->m_portMask); break;
    case Kind::PortOff: name = "OFF" + std::to_string(static_cast<const CPortChip*>(chip)->m_portMask); break;
    default: name = std::to_string(chip->m_kind); break;
    }
    int calls = 0;
    for (const CChip* c = program.m_startChip; c != nullptr; c = c->m_next) {
        if (c->m_kind != Kind::Call)
            continue;
        ++calls;
        if (c == chip)
            return name + std::to_string(calls);
        for (CChip* b = c->Body()->m_next; b != nullptr; b = b->m_next)
            if (b == chip)
                return name + "/" + std::to_string(calls);
    }
    return name;
}

struct LitCase {
    const char* name;
    std::vector<std::string> lines;
    uint8_t inputs;
    int foldCall; // the CALL chip of the main flow (1, 2, ...) to fold, 0 none
    std::vector<std::string> lit;
};

void PrintTo(const LitCase& c, std::ostream* out) { *out << c.name; }

class LitChip : public ::testing::TestWithParam<LitCase> {};

TEST_P(LitChip, FollowsTheProgramChipByChip)
{
    const LitCase& c = GetParam();
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText(c.lines), program).Ok());
    // CALL chips come folded from a file: unfold them all but the one to stay folded.
    int calls = 0;
    for (CChip* chip = program.m_startChip; chip != nullptr; chip = chip->m_next)
        if (chip->m_kind == Kind::Call)
            static_cast<CCallChip*>(chip)->m_expanded = ++calls == c.foldCall ? 0 : 1;
    CBytecodeCompiler compiler;
    ASSERT_TRUE(compiler.CheckForDownload(program).Ok());
    compiler.CompileImage(program);
    std::vector<std::string> entries = compiler.m_image;
    ASSERT_EQ(CBytecodeCompiler::FinishImage(entries), "");
    std::vector<uint8_t> image;
    ASSERT_TRUE(CBytecodeCompiler::ImageBytes(entries, image));
    CImageChipMap map;
    map.Assign(compiler.m_chipAt);
    const std::vector<uint16_t> ids = map.ChipIds(program, image.size());

    const FixedInputs inputs(c.inputs);
    CRobotRunner runner(image.data(), static_cast<uint16_t>(image.size()), inputs);
    runner.SetChipIds(ids.data());
    runner.SetStopAtBoundaries(true);
    runner.Start(10000);
    std::vector<std::string> lit;
    while (runner.RunUntil(UINT64_MAX, 10000) == CRobotRunner::Halt::Boundary) {
        const tovik_vm& vm = runner.Vm();
        const CChip* chip = map.LitChip(program, runner.Current(), vm.calls, vm.call_depth);
        ASSERT_NE(chip, nullptr) << "at " << runner.Current();
        const std::string label = Label(program, chip);
        if (lit.empty() || lit.back() != label)
            lit.push_back(label);
        runner.PassBoundary();
    }
    EXPECT_EQ(runner.Result(), TOVIK_VM_END);
    EXPECT_EQ(lit, c.lit);
}

const std::vector<std::string> kFunctionCalledTwice = {"FUNCTION    BLINK",
                                                       "{",
                                                       "PORT_ON     1 ",
                                                       "DELAY       0.5",
                                                       "}",
                                                       "MAIN",
                                                       "{",
                                                       "CALL    BLINK",
                                                       "CALL    BLINK",
                                                       "PORT_OFF    1 ",
                                                       "}"};

INSTANTIATE_TEST_SUITE_P(
    Programs, LitChip,
    ::testing::Values(
        // The LOOP lights again each time it counts and tests; after the last count the
        // chip behind it.
        LitCase{"loop",
                {"MAIN", "{", "LOOP    2", "{", "PORT_ON     1 ", "}", "PORT_OFF    1 ", "}"},
                0,
                0,
                {"START", "LOOP", "ON1", "LOOP", "ON1", "LOOP", "OFF1"}},
        LitCase{"if_yes",
                {"MAIN", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "}", "else", "{", "PORT_OFF    2 ",
                 "}", "DELAY       0.1", "}"},
                0x01,
                0,
                {"START", "IF", "ON1", "DELAY"}},
        LitCase{"if_no",
                {"MAIN", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "}", "else", "{", "PORT_OFF    2 ",
                 "}", "DELAY       0.1", "}"},
                0x00,
                0,
                {"START", "IF", "OFF2", "DELAY"}},
        // The function's body is in the image once; the second CALL chip lights its own copy.
        LitCase{"function_called_twice",
                kFunctionCalledTwice,
                0,
                0,
                {"START", "CALL1", "ON1/1", "DELAY/1", "CALL2", "ON1/2", "DELAY/2", "OFF1"}},
        LitCase{"folded_call_lights_itself",
                kFunctionCalledTwice,
                0,
                2,
                {"START", "CALL1", "ON1/1", "DELAY/1", "CALL2", "OFF1"}},
        // A WHILE without a test lights where it jumps back; BREAK leaves it for the chip
        // after it.
        LitCase{"break_out_of_while",
                {"MAIN", "{", "VAR    A = 0", "WHILE", "{", "CALCULATE    A = A + 1", "IF    (A == 2)", "{",
                 "BREAK", "}", "else", "{", "}", "PORT_ON     1 ", "}", "PORT_OFF    1 ", "}"},
                0,
                0,
                {"START", "VAR", "CALC", "IF", "ON1", "WHILE", "CALC", "IF", "BREAK", "OFF1"}}),
    [](const ::testing::TestParamInfo<LitCase>& info) { return std::string(info.param.name); });

TEST(ImageChipMap, ForgetsChipsDeletedAfterTheDownload)
{
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"MAIN", "{", "PORT_ON     1 ", "PORT_OFF    1 ", "}"}), program).Ok());
    CBytecodeCompiler compiler;
    compiler.CompileImage(program);
    CImageChipMap map;
    map.Assign(compiler.m_chipAt);
    CChip* on = program.m_startChip->m_next;
    ASSERT_EQ(map.LitChip(program, 3, nullptr, 0), on);
    program.DeleteChain(on);
    EXPECT_EQ(map.LitChip(program, 3, nullptr, 0), nullptr);
    EXPECT_EQ(map.ChipAt(program, 1000), nullptr);
}

} // namespace
} // namespace tovik::test
