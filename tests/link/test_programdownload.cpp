// A program of the editor, checked and compiled by the core's compiler,
// downloaded to the simulator and run there: the LOOP example switches
// port 1 on three times.
#include <gtest/gtest.h>

#include "../core/test_compiler_builder.h"
#include "core/loopchip.h"
#include "core/portchip.h"
#include "core/variablechip.h"
#include "link/linkmessages.h"
#include "link/programsource.h"
#include "link/robotlink.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;

class ProgramDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator serves a terminal at dir/robot, runs fast, and writes its EEPROM to a
        // file.
        sim = std::make_unique<linktest::SimProcess>(
            dir / "robot", dir / "sim.log",
            std::vector<std::string>{"--fast", "--eeprom-out", dir / "eeprom.hex"});
        ASSERT_TRUE(sim->Ready());
        // A port map over trees that do not exist has no system devices, so port 1 is exactly the
        // simulator's terminal.
        link.PortMap() = CPortMap(dir / "nosys", dir / "nodev");
        link.PortMap().SetDevice(1, dir / "robot");
    }

    linktest::TempDir dir;
    std::unique_ptr<linktest::SimProcess> sim;
    CRobotLink link;
    CProgram program;
    CBytecodeCompiler compiler;
};

TEST_F(ProgramDownload, TheLoopExampleRunsOnTheRobot)
{
    test::CCompilerProgramBuilder b(program);
    auto* var = b.Main<CVariableChip>(Kind::Var);
    var->m_name = "A";
    var->m_value = 5;
    // Inside the main flow, a variable A = 5 comes first, then a loop of 3 that holds a PortOn
    // chip for port 1 (mask 0x01).
    auto* loop = b.Main<CLoopChip>(Kind::Loop);
    loop->m_count = 3;
    static_cast<CPortChip*>(b.In(loop, Kind::PortOn))->m_portMask = 0x01;

    CProgramSource source(program, compiler);
    EXPECT_EQ(link.RunDownload(source).Text(), LinkMsg::DownloadOk);
    EXPECT_EQ(
        CBytecodeCompiler::ImageText(link.Image()),
        "01 00 03 50 00 00 50 00 05 60 50 10 00 51 10 54 03 41 03 00 1C 12 01 4C 10 03 00 0F 61 1F 00 00");

    ASSERT_TRUE(link.OnRun().ok);
    // The simulator logs END when the program finishes, so the log is complete before counting.
    ASSERT_TRUE(sim->WaitLog(" END\n"));
    const std::string log = sim->Log();
    size_t count = 0;
    // Searching on from at + 1 moves past each match, so each PORT_ON 01 is counted once.
    for (size_t at = log.find("PORT_ON 01"); at != std::string::npos; at = log.find("PORT_ON 01", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
}

TEST_F(ProgramDownload, AnEmptyProgramIsRefusedBeforeTheRobotIsAsked)
{
    CProgramSource source(program, compiler);
    EXPECT_EQ(link.RunDownload(source).Text(), Msg::EmptyProgram);
    // No LINK VERSION in the log shows the robot was never contacted.
    EXPECT_FALSE(sim->LogHas("LINK VERSION"));
}

} // namespace
