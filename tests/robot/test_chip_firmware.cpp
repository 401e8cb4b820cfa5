// Our robot firmware on a simulated ATmega8: it greets with idle bytes and
// answers on its UART; tovik-cli downloads an image through the UART's pty
// into the EEPROM with read-back, and RUN makes the pins follow the program;
// and on reference programs the interpreter on the chip does what the PC
// simulator does, action for action and in time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/test_project_support.h"
#include "../link/linktesthelpers.h"
#include "core/bytecodecompiler.h"
#include "pinwave.h"
#include "robot/actiontext.h"
#include "robot/avrsim.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

const std::string kFirmwareDD = std::string(TOVIK_FIRMWARE_DIR) + "/tovik-firmware-dd";
const std::string kRunCommand = "\xA5\x02\xFD";
const CAvrSim::Pin kStatusLed{'B', 5}; // on while a program runs

// The padded image a download sends for the program, as DOWN compiles it.
std::vector<uint8_t> CompileImage(const std::vector<std::string>& lines)
{
    CProgram program;
    EXPECT_TRUE(LoadText(ProjectText(lines), program).Ok());
    CBytecodeCompiler compiler;
    EXPECT_TRUE(compiler.CheckForDownload(program).Ok());
    compiler.CompileImage(program);
    std::vector<std::string> image = compiler.m_image;
    EXPECT_EQ(CBytecodeCompiler::FinishImage(image), "");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CBytecodeCompiler::ImageBytes(image, bytes));
    return bytes;
}

TEST(FirmwareOnChip, GreetsWithIdleBytesAndAnswersTheVersionQuery)
{
    CAvrSim chip;
    std::string error;
    ASSERT_TRUE(chip.Load(kFirmwareDD + ".hex", error)) << error;
    chip.RunFor(0.26);
    // An idle byte about every 50 ms from the start.
    const std::string idle = chip.UartOutput();
    EXPECT_GE(idle.size(), 5u);
    EXPECT_LE(idle.size(), 6u);
    EXPECT_EQ(idle.find_first_not_of('\x55'), std::string::npos);
    chip.SendToUart("\xA5\x01\xFE");
    chip.RunFor(0.01);
    EXPECT_EQ(chip.UartOutput().substr(idle.size()), "\xAA\x0F\xAA\x55");
}

TEST(FirmwareOnChip, DownloadThroughThePtyStoresTheImageAndRunDrivesThePins)
{
    // Port 3 on for a second while motor 1 runs forward at 8 of 15 (model DD: line A,
    // port 1, carries the duty in a 1.5 ms period, line B stays low), then all off.
    const std::vector<std::string> program = {
        "MAIN",    "{",       "PORT_ON     3 ", "DIRECTION",       "    ON 1 F 08",
        "    OFF", "    OFF", "    OFF",        "DELAY       1.0", "PORT_OFF    1 2 3 ",
        "}"};
    CScratchFolder home;
    WriteBytes(home.Path() / "PROGRAM.rpj", ProjectText(program));
    const std::string link = (home.Path() / "robot").string();

    CAvrSim chip;
    std::string error;
    ASSERT_TRUE(chip.Load(kFirmwareDD + ".hex", error)) << error;
    ASSERT_TRUE(chip.OpenUart(link, error)) << error;
    chip.SetRealTime(true); // tovik-cli keeps its time-outs in real time
    {
        linktest::ChildProcess cli(
            home.Path().string(),
            {TOVIK_CLI, "download", (home.Path() / "PROGRAM.rpj").string(), "--device", link});
        chip.RunFor(30, [&] { return cli.Exited(); });
        ASSERT_TRUE(cli.Exited()) << "tovik-cli download did not end within 30 s";
        EXPECT_EQ(cli.Status(), 0) << cli.Err();
        EXPECT_EQ(cli.Out(), "DownLoad Successfully Finished!!!\n");
    }
    const std::vector<uint8_t> image = CompileImage(program);
    std::vector<uint8_t> eeprom = chip.Eeprom();
    ASSERT_EQ(eeprom.size(), 512u);
    EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + static_cast<long>(image.size())), image);
    EXPECT_EQ(std::count(eeprom.begin() + static_cast<long>(image.size()), eeprom.end(), 0xFF),
              static_cast<long>(512 - image.size()))
        << "beyond the image the EEPROM stays erased";

    const double start = CAvrSim::Seconds(chip.Cycle());
    {
        linktest::ChildProcess cli(home.Path().string(), {TOVIK_CLI, "run", "--device", link});
        chip.RunFor(30, [&] { return cli.Exited(); });
        EXPECT_EQ(cli.Status(), 0) << cli.Err();
    }
    chip.SetRealTime(false);
    chip.RunFor(1.5);
    const double run = FirstSwitch(chip, kStatusLed, true, start);
    ASSERT_GT(run, 0) << "the status LED never came on: RUN did not start the program";
    const double end = FirstSwitch(chip, kStatusLed, false, run);
    EXPECT_NEAR(end - run, 1.0, 0.01) << "DELAY 1.0 on the firmware";
    const std::vector<Pulse> port3 = PulsesOf(chip, CAvrSim::OutputPin(3), run - 0.01, run + 1.2);
    ASSERT_EQ(port3.size(), 1u);
    EXPECT_NEAR(port3[0].width, 1.0, 0.01);
    const std::vector<Pulse> motorA = PulsesOf(chip, CAvrSim::OutputPin(1), run + 0.1, run + 0.9);
    ASSERT_GE(motorA.size(), 100u);
    for (size_t i = 1; i < motorA.size(); ++i) {
        EXPECT_NEAR(motorA[i].width, 0.8e-3, 0.02e-3) << "pulse " << i;
        EXPECT_NEAR(motorA[i].rise - motorA[i - 1].rise, 1.5e-3, 0.02e-3) << "pulse " << i;
    }
    EXPECT_EQ(EdgesOf(chip, CAvrSim::OutputPin(2), run, run + 1.2), 0) << "line B stays low going forward";
    for (int port = 1; port <= 8; ++port)
        EXPECT_FALSE(chip.LevelAt(CAvrSim::OutputPin(port), chip.Cycle()))
            << "port " << port << " after the end";
}

// ---------------------------------------------------------------- the chip against the PC simulator

struct TimedLine {
    double t; // seconds after RUN
    std::string text;
};

// An input port switched on (pin pulled low) from `from` to `until` seconds after RUN.
struct Press {
    int port;
    double from, until;
};

struct Reference {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Press> presses;
};

void PrintTo(const Reference& reference, std::ostream* out) { *out << reference.name; }

std::vector<TimedLine> SimulatorLines(const std::vector<uint8_t>& image, const std::vector<Press>& presses,
                                      const CScratchFolder& dir)
{
    std::string hex;
    char byte[4];
    for (uint8_t b : image) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        hex += byte;
    }
    WriteBytes(dir.Path() / "image.hex", hex + "\n");
    std::string inputs;
    for (const Press& p : presses)
        inputs += std::to_string(p.from) + " P" + std::to_string(p.port) + " 1\n" + std::to_string(p.until) +
            " P" + std::to_string(p.port) + " 0\n";
    WriteBytes(dir.Path() / "inputs.txt", inputs);
    const std::string command = std::string(TOVIK_ROBOT_SIM) + " --fast --run '" +
        (dir.Path() / "image.hex").string() + "' --inputs '" + (dir.Path() / "inputs.txt").string() + "'";
    std::vector<TimedLine> lines;
    std::FILE* pipe = popen(command.c_str(), "r");
    char text[256];
    while (pipe && std::fgets(text, sizeof text, pipe)) {
        double t = 0;
        int used = 0;
        if (std::sscanf(text, "t=%lf %n", &t, &used) == 1) {
            std::string what = text + used;
            while (!what.empty() && (what.back() == '\n' || what.back() == '\r'))
                what.pop_back();
            lines.push_back({t, what});
        }
    }
    if (pipe)
        pclose(pipe);
    return lines;
}

class FirmwareMatchesSimulator : public ::testing::TestWithParam<Reference> {};

TEST_P(FirmwareMatchesSimulator, ActionsInOrderAndInTime)
{
    const Reference& reference = GetParam();
    CScratchFolder dir;
    const std::vector<uint8_t> image = CompileImage(reference.lines);
    const std::vector<TimedLine> expected = SimulatorLines(image, reference.presses, dir);
    ASSERT_GE(expected.size(), 2u);
    ASSERT_EQ(expected.front().text, "RUN");
    ASSERT_EQ(expected.back().text, "END");

    CAvrSim chip;
    std::string error;
    ASSERT_TRUE(chip.Load(kFirmwareDD + ".elf", error)) << error;
    std::vector<uint8_t> eeprom(512, 0xFF);
    std::copy(image.begin(), image.end(), eeprom.begin());
    chip.SetEeprom(eeprom);

    // Every call of the firmware's action routine, read from its arguments:
    // vm_action(void* ctx, const tovik_vm_action* a), `a` in r22:r23.
    const uint32_t action = CAvrSim::SymbolAddress(kFirmwareDD + ".elf", "vm_action");
    ASSERT_NE(action, 0u) << "vm_action is not in the firmware's symbols";
    std::vector<std::pair<uint64_t, std::string>> actions;
    chip.Watch(action, [&] {
        const uint16_t a = static_cast<uint16_t>(chip.Register(22) | (chip.Register(23) << 8));
        tovik_vm_action act{};
        act.kind = chip.Ram(a);
        act.a = chip.Ram(a + 1);
        act.b = chip.Ram(a + 2);
        act.c = chip.Ram(a + 3);
        act.d = chip.Ram(a + 4);
        act.addr = static_cast<uint16_t>(chip.Ram(a + 5) | (chip.Ram(a + 6) << 8));
        uint8_t dots[10];
        for (uint16_t i = 0; i < 10; ++i)
            dots[i] = eeprom[(act.addr + i) % eeprom.size()];
        actions.emplace_back(chip.Cycle(), ActionText(act, dots));
    });

    chip.RunFor(0.05);
    const double sent = CAvrSim::Seconds(chip.Cycle());
    // The inputs, timed from RUN, which reaches the firmware three bytes later.
    const double runAt = sent + 3 * CAvrSim::Seconds(CAvrSim::kUartByteCycles);
    std::vector<CAvrSim::Drive> script;
    for (const Press& p : reference.presses) {
        script.push_back({CAvrSim::Cycles(runAt + p.from), CAvrSim::InputPin(p.port), false});
        script.push_back({CAvrSim::Cycles(runAt + p.until), CAvrSim::InputPin(p.port), true});
    }
    chip.SetInputs(script);
    chip.SendToUart(kRunCommand);
    const double limit = expected.back().t * 1.1 + 0.5;
    chip.RunFor(limit, [&] { return FirstSwitch(chip, kStatusLed, false, sent) > 0; });

    const double run = FirstSwitch(chip, kStatusLed, true, sent);
    const double end = FirstSwitch(chip, kStatusLed, false, sent);
    ASSERT_GT(run, 0) << "the program never started";
    ASSERT_GT(end, 0) << "the program did not end within " << limit << " s";
    std::vector<TimedLine> got;
    for (const auto& [cycle, text] : actions)
        got.push_back({CAvrSim::Seconds(cycle) - run, text});
    got.push_back({end - run, "END"});
    const std::vector<TimedLine> want(expected.begin() + 1, expected.end());
    std::ostringstream both;
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        both << (i < want.size() ? want[i].text + " @" + std::to_string(want[i].t) : "-") << "  |  "
             << (i < got.size() ? got[i].text + " @" + std::to_string(got[i].t) : "-") << "\n";
    }
    ASSERT_EQ(got.size(), want.size()) << "PC simulator  |  chip\n" << both.str();
    // The time from each line to the next: the simulator gives an instruction 0.1 ms, the
    // chip some 0.02 ms; the simulator gives a dot-matrix frame no time, the chip sends it
    // at 9600 baud, up to 16 ms. Everything else, waits above all, must agree.
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << "line " << i << "\n" << both.str();
        const double chipStep = got[i].t - (i > 0 ? got[i - 1].t : 0);
        const double pcStep = want[i].t - (i > 0 ? want[i - 1].t : 0);
        const bool afterFrame = i > 0 && got[i - 1].text.rfind("LED_MATRIX", 0) == 0;
        EXPECT_NEAR(chipStep, pcStep, (afterFrame ? 0.02 : 0.003) + 0.005 * pcStep)
            << "from line " << i - 1 << " to line " << i << "\n"
            << both.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    References, FirmwareMatchesSimulator,
    ::testing::Values(Reference{"ports_and_delay",
                                {"MAIN", "{", "PORT_ON     1 2 ", "DELAY       1.0", "PORT_OFF    1 2 ", "}"},
                                {}},
                      Reference{"loop_with_a_variable",
                                {"MAIN", "{", "VAR    A = 5", "LOOP    3", "{", "PORT_ON     1 ", "}", "}"},
                                {}},
                      Reference{"if_port_pressed",
                                {"MAIN", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "}", "else", "{",
                                 "PORT_OFF    1 ", "}", "}"},
                                {{1, 0, 1}}},
                      Reference{"if_port_open",
                                {"MAIN", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "}", "else", "{",
                                 "PORT_OFF    1 ", "}", "}"},
                                {}},
                      Reference{"motors_in_a_called_function",
                                {"FUNCTION    TURN",
                                 "{",
                                 "DIRECTION",
                                 "    ON 1 F 15",
                                 "    ON 2 B 15",
                                 "    OFF",
                                 "    OFF",
                                 "DELAY       0.5",
                                 "}",
                                 "MAIN",
                                 "{",
                                 "VAR    CN = 0",
                                 "LOOP    3",
                                 "{",
                                 "CALL    TURN",
                                 "CALCULATE    CN = CN + 1",
                                 "}",
                                 "IF (INPUT_PORT 01)",
                                 "{",
                                 "PORT_ON     1 2 ",
                                 "}",
                                 "else",
                                 "{",
                                 "PORT_OFF    1 2 ",
                                 "}",
                                 "}"},
                                {}},
                      Reference{"servos_matrix_and_voice",
                                {"MAIN",
                                 "{",
                                 "SERVO",
                                 "    ON 1 05",
                                 "    OFF",
                                 "    OFF",
                                 "    ON 4 120",
                                 "    OFF",
                                 "    OFF",
                                 "    OFF",
                                 "    ON 8 214",
                                 "LED_MATRIX    3",
                                 "    DATA_TYPE 1",
                                 "    FONT_INDEX 12",
                                 "    FONT_COLOR 2",
                                 "    FONT_KIND 1",
                                 "    FONT_ROTATE 1",
                                 "    ROTATE 0",
                                 "LED_MATRIX    5",
                                 "    DATA_TYPE 0",
                                 "    FONT_DATA 0 1",
                                 "    FONT_DATA 1 2",
                                 "    FONT_DATA 2 4",
                                 "    FONT_DATA 3 8",
                                 "    FONT_DATA 4 16",
                                 "    FONT_DATA 5 32",
                                 "    FONT_DATA 6 64",
                                 "    FONT_DATA 7 128",
                                 "    FONT_DATA 8 255",
                                 "    FONT_DATA 9 0",
                                 "    ROTATE 0",
                                 "VOICE    2",
                                 "DELAY       0.3",
                                 "}"},
                                {}},
                      Reference{"while_on_a_variable_and_nested_loops",
                                {"MAIN",
                                 "{",
                                 "VAR    CN = 0",
                                 "WHILE    (CN < 4)",
                                 "{",
                                 "CALCULATE    CN = CN + 1",
                                 "PORT_ON     1 ",
                                 "DELAY       0.1",
                                 "PORT_OFF    1 ",
                                 "}",
                                 "LOOP    2",
                                 "{",
                                 "LOOP    2",
                                 "{",
                                 "PORT_ON     2 ",
                                 "DELAY       0.1",
                                 "PORT_OFF    2 ",
                                 "}",
                                 "}",
                                 "}"},
                                {}},
                      Reference{"contact_switch_loop",
                                {"MAIN", "{", "CONTACT_SW (INPUT_PORT 02) ON", "{", "PORT_ON     3 ",
                                 "DELAY       0.1", "}", "PORT_OFF    3 ", "}"},
                                {{2, 0, 0.55}}}),
    [](const ::testing::TestParamInfo<Reference>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovik::test
