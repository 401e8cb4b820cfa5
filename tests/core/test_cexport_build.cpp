// Exported projects build with the robot's tool chain: make with the generated makefile
// turns NAME.c and main.h into NAME.hex. The routines of main.h that do arithmetic are
// also compiled for this machine and run against the numbers they must give.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/projectfiles.h"
#include "core/runtimeheader.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

bool HasProgram(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Saves the program as NAME into a scratch folder and runs make there.
void ExpectBuilds(CProgram& program, const std::string& name)
{
    if (!HasProgram("avr-gcc") || !HasProgram("make"))
        GTEST_SKIP() << "avr-gcc or make is not installed (scripts/deps lists gcc-avr, avr-libc, make)";
    CScratchFolder dir;
    CProjectFiles files;
    CProjectResult saved = files.SaveProjectAs(program, dir.Path().string(), name);
    ASSERT_TRUE(saved.Ok()) << saved.messages[0];
    fs::path own = dir.Path() / name;
    std::string command = "cd '" + own.string() + "' && make >make.log 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadBytes(own / "make.log") << ReadBytes(own / (name + ".c"));
    EXPECT_TRUE(fs::exists(own / (name + ".hex")));
    if (fs::exists(own / (name + ".hex"))) {
        EXPECT_GT(fs::file_size(own / (name + ".hex")), 0u);
    }
}

void ExpectFileBuilds(const std::string& golden, const std::string& name)
{
    CProgram program;
    ASSERT_TRUE(LoadText(Golden(golden), program).Ok());
    ExpectBuilds(program, name);
}

TEST(CExportBuild, ExampleBuildsToHex) { ExpectFileBuilds("example/EXAMPLE.rpj", "EXAMPLE"); }

TEST(CExportBuild, EveryChipKindFunctionsVariablesRandAndNestedLoopsBuild)
{
    ExpectFileBuilds("allchips/ALLCHIPS.rpj", "ALLCHIPS");
}

TEST(CExportBuild, NamesTheRuntimeAlreadyUsesStillBuild)
{
    // Variables and functions named like registers, runtime globals and routines, C
    // keywords and loop counters; lower-case names can only come from the editor.
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"FUNCTION    PORTB",
                                      "{",
                                      "VAR    IS = 1",
                                      "LOOP    2",
                                      "{",
                                      "VAR    SE = 2",
                                      "}",
                                      "}",
                                      "FUNCTION    F2",
                                      "{",
                                      "CALCULATE    T = T + IS",
                                      "}",
                                      "FUNCTION    F3",
                                      "{",
                                      "BREAK",
                                      "}",
                                      "FUNCTION    F4",
                                      "{",
                                      "VOICE    1",
                                      "}",
                                      "FUNCTION    F5",
                                      "{",
                                      "VOICE    2",
                                      "}",
                                      "MAIN",
                                      "{",
                                      "VAR    T = 1",
                                      "VAR    SP = 2",
                                      "VAR    IN = 3",
                                      "VAR    XL = 4",
                                      "VAR    F5 = 5",
                                      "CALL    F5",
                                      "CALCULATE    SP = XL * IN",
                                      "CALL    PORTB",
                                      "CALL    F2",
                                      "LOOP    3",
                                      "{",
                                      "CALL    F4",
                                      "}",
                                      "WHILE    (SP > T)",
                                      "{",
                                      "CALCULATE    SP = SP - 1",
                                      "}",
                                      "}"}),
                         program)
                    .Ok());
    const char* names[] = {"PORTB", "start", "while", "lcv0"};
    for (size_t i = 0; i < 4; ++i)
        program.m_functions[i]->m_name = names[i];
    ExpectBuilds(program, "NAMES");
}

TEST(CExportBuild, ProjectNameWithDotsAndDashesBuilds)
{
    CProgram program;
    ASSERT_TRUE(LoadText(Golden("example/EXAMPLE.rpj"), program).Ok());
    ExpectBuilds(program, "robot-2.v1");
}

// The body of the routine that starts with `signature`, up to its closing brace.
std::string Routine(const std::string& header, const std::string& signature)
{
    size_t from = header.find("\r\n" + signature + "\r\n");
    EXPECT_NE(from, std::string::npos) << signature;
    size_t to = header.find("\r\n}\r\n", from);
    return header.substr(from, to + 5 - from);
}

TEST(RuntimeHeaderRoutines, GiveTheNumbersTheRobotRelatesOn)
{
    if (!HasProgram("cc"))
        GTEST_SKIP() << "no C compiler for this machine";
    const std::string& h = CRuntimeHeader::Text();
    size_t globals = h.find("volatile unsigned char g_bPwmDuty");
    size_t globalsEnd = h.find("INTERRUPT(SIG_OVERFLOW1)");
    std::string c = "#include <stdio.h>\n#include <stdlib.h>\n";
    c += h.substr(h.find("#define OUT1"), h.find("#define IN1") - h.find("#define OUT1"));
    c += h.substr(h.find("#define PWM_PERIOD"),
                  h.find("/// General function declaration") - h.find("#define PWM_PERIOD"));
    c += h.substr(globals, globalsEnd - globals);
    c += Routine(h, "unsigned char RcvCal(unsigned char data)");
    c += Routine(h, "void servo3(unsigned char position)");
    c += Routine(h, "void motor2(signed int velocity)");
    c += Routine(h, "void on(unsigned char output_port)");
    c += R"C(
static int failures;
static void expect(int got, int want, const char* what)
{
    if (got != want) { printf("%s: %d, not %d\n", what, got, want); ++failures; }
}
int main(void)
{
    expect(RcvCal(0), 1, "RcvCal(0)");
    expect(RcvCal(19), 1, "RcvCal(19)");
    expect(RcvCal(20), 2, "RcvCal(20)");
    expect(RcvCal(189), 18, "RcvCal(189)");
    expect(RcvCal(190), 0, "RcvCal(190)");
    expect(RcvCal(255), 0, "RcvCal(255)");
    servo3(250);
    expect(g_iServoPosition[2], 2290, "servo3 target");
    expect(g_iServoTracking[2], 2290, "servo3 first tracking");
    expect(g_bPortServo & 0x04, 0x04, "servo3 channel");
    motor2(-15);
    expect(g_bPwmDuty[2], 0, "motor2(-15) a");
    expect(g_bPwmDuty[3], 200, "motor2(-15) b");
    motor2(8);
    expect(g_bPwmDuty[2], 106, "motor2(8) a");
    expect(g_bPwmDuty[3], 0, "motor2(8) b");
    motor2(-60);
    expect(g_bPwmDuty[3], 200, "motor2(-60) b");
    motor2(0);
    expect(g_bPwmDuty[2], 200, "motor2(0) a");
    expect(g_bPwmDuty[3], 200, "motor2(0) b");
    g_bPortServo = 0xff;
    on(OUT1 | OUT3);
    expect(g_bPwmDuty[0], 200, "on duty 0");
    expect(g_bPwmDuty[2], 200, "on duty 2");
    expect(g_bPortServo, 0xfa, "on leaves the servo set");
    return failures;
}
)C";
    CScratchFolder dir;
    WriteBytes(dir.Path() / "runtime.c", c);
    std::string command = "cd '" + dir.Path().string() +
        "' && cc -std=gnu99 -o runtime runtime.c >log 2>&1 && ./runtime >>log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir.Path() / "log");
}

} // namespace
} // namespace tovik::test
