// The simulator program on its own (--run): the example images give the
// expected timed action lines, inputs come from the script, a malformed
// image ends with an error line and a non-zero exit. On the line (--link),
// STOP switches the outputs off but the servos', and END keeps them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/linktesthelpers.h"

namespace {

class RobotSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tovik-sim-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Runs the simulator; returns its standard output and sets `exitCode`.
    std::string Run(const std::string& args)
    {
        const std::string command = std::string(TOVIK_ROBOT_SIM) + " " + args + " 2>/dev/null";
        std::FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        const int status = pipe ? pclose(pipe) : -1;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return out;
    }

    std::string dir;
    int exitCode = -1;
};

TEST_F(RobotSim, RunsThePortAndDelayImageInSimulatedTime)
{
    const std::string image = Write("image.hex", "01 00 03 12 03 02 0A 13 03 1F 00 00 00 00 00 00\n");
    EXPECT_EQ(Run("--fast --run " + image),
              "t=0.000 RUN\nt=0.000 PORT_ON 03\nt=1.000 PORT_OFF 03\nt=1.000 END\n");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(RobotSim, TheLoopSwitchesPortOneOnThreeTimes)
{
    const std::string image = Write("loop.hex",
                                    "01 00 03 50 00 00 50 00 05 60 50 10 00 51 10 54\n"
                                    "03 41 03 00 1C 12 01 4C 10 03 00 0F 61 1F 00 00\n");
    const std::string out = Run("--fast --run " + image);
    size_t count = 0;
    for (size_t at = out.find("PORT_ON 01"); at != std::string::npos; at = out.find("PORT_ON 01", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_NE(out.find(" END\n"), std::string::npos);
}

TEST_F(RobotSim, TheIfFollowsInputPortOne)
{
    // WHILE forever { IF port 1 { PORT_ON 01 } else { PORT_OFF 01 }; DELAY 5 },
    // with port 1 on from 1.2 s to 2.2 s; the log is written to a file.
    const std::string image =
        Write("if.hex", "01 00 03 20 01 03 00 0D 12 01 03 00 0F 13 01 02 05 03 00 03\n");
    const std::string inputs = Write("inputs.txt", "# port 1 pressed for a second\n1.2 P1 1\n2.2 P1 0\n");
    const std::string log = dir + "/actions.log";
    Run("--fast --max-steps 60 --inputs " + inputs + " --log " + log + " --run " + image);
    std::ifstream in(log);
    std::string line, on, off;
    while (std::getline(in, line)) {
        if (line.find("PORT_ON 01") != std::string::npos && on.empty())
            on = line;
        if (line.find("PORT_OFF 01") != std::string::npos && !on.empty() && off.empty())
            off = line;
    }
    // Each pass takes 0.5 s plus a few instructions: the first pass after
    // 1.2 s starts at 1.5 s, the first after 2.2 s at 2.5 s.
    EXPECT_EQ(on.substr(0, 6), "t=1.50") << on;
    EXPECT_EQ(off.substr(0, 6), "t=2.50") << off;
}

TEST_F(RobotSim, AMalformedImageStopsWithAnErrorLine)
{
    const std::string image = Write("bad.hex", "01 00 03 12 01 00\n");
    const std::string out = Run("--fast --run " + image);
    EXPECT_NE(out.find("t=0.000 PORT_ON 01\n"), std::string::npos);
    EXPECT_NE(out.find("ERROR BAD_BYTE 00 at 0005\n"), std::string::npos) << out;
    EXPECT_EQ(exitCode, 1);
}

TEST_F(RobotSim, AnEndlessLoopMeetsTheStepLimit)
{
    const std::string image = Write("spin.hex", "01 00 03 03 00 03\n");
    const std::string out = Run("--fast --max-steps 5000 --run " + image);
    EXPECT_NE(out.find("ERROR STEP_LIMIT at 0003"), std::string::npos) << out;
    EXPECT_EQ(exitCode, 1);
}

TEST_F(RobotSim, RefusesABadInputsScript)
{
    const std::string image = Write("image.hex", "01 00 03 1F\n");
    const std::string inputs = Write("inputs.txt", "1.0 P9 1\n");
    Run("--fast --inputs " + inputs + " --run " + image);
    EXPECT_EQ(exitCode, 2);
}

// The image is stored through a download by the editor's end of the line; RUN, then STOP
// once `before` is in the log.
struct StopCase {
    const char* name;
    const char* image; // 16 bytes
    const char* before; // a line of the running or ended program
    const char* after; // the line that must follow STOP
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class RobotSimStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(RobotSimStop, SwitchesTheOutputsOffButTheServos)
{
    const StopCase& c = GetParam();
    linktest::TempDir dir;
    linktest::SimProcess sim(dir / "robot", dir / "robot.log");
    ASSERT_TRUE(sim.Ready());
    const int fd = open((dir / "robot").c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    auto send = [&](const std::string& hex) {
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 3)
            bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    };
    // A download of one page (size 00 10, 16 bytes, their sum), read back and confirmed.
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < std::string(c.image).size(); i += 3)
        sum += std::stoul(std::string(c.image).substr(i, 2), nullptr, 16);
    char sumHex[4];
    std::snprintf(sumHex, sizeof sumHex, "%02X", sum & 0xFF);
    send("A5 04 FB ");
    ASSERT_TRUE(sim.WaitLog("LINK DOWNLOAD"));
    send("00 10 ");
    ASSERT_TRUE(sim.WaitLog("LINK SIZE 16"));
    send(std::string(c.image) + " " + sumHex + " ");
    ASSERT_TRUE(sim.WaitLog("LINK STORED 16"));
    send("A5 05 FA ");
    send("A5 06 F9 ");
    ASSERT_TRUE(sim.WaitLog("LINK READBACK 16"));
    send("A5 06 F9 ");
    ASSERT_TRUE(sim.WaitLog("LINK VERIFY_OK"));

    send("A5 02 FD ");
    ASSERT_TRUE(sim.WaitLog(c.before)) << sim.Log();
    send("A5 03 FC ");
    ASSERT_TRUE(sim.WaitLog("LINK STOP"));
    ASSERT_TRUE(sim.WaitLog(c.after)) << sim.Log();
    const std::string log = sim.Log();
    EXPECT_LT(log.find(c.before), log.find(c.after)) << log;
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Line, RobotSimStop,
    ::testing::Values(
        // Motor 1 forward, the servo on port 5, ports 1, 2, 5 and 7 on, DELAY 0.1 forever:
        // ports 1, 2 and 7 go off, the servo's port 5 stays on.
        StopCase{"running", "01 00 03 10 1F 11 10 69 12 53 02 01 03 00 0A 1F", "PORT_ON 53",
                 " PORT_OFF 43\n"},
        // Motor 1 forward on ports 1 and 2, END: they stay on until STOP.
        StopCase{"after_the_end", "01 00 03 10 1F 12 03 1F 00 00 00 00 00 00 00 00", " END\n",
                 " PORT_OFF 03\n"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

} // namespace
