// Our robot firmware on a simulated ATmega8: it greets with idle bytes and
// answers on its UART; tovik-cli downloads an image through the UART's pty
// into the EEPROM with read-back, and RUN makes the pins follow the program;
// STOP switches every output but the servos off while END keeps them; and on
// reference programs the interpreter on the chip does what the PC simulator
// does, action for action and in time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/test_project_support.h"
#include "core/bytecodecompiler.h"
#include "pinwave.h"
#include "referenceprograms.h"
#include "robot/sim/actiontext.h"
#include "support/avrsim.h"
#include "support/linktesthelpers.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

const std::string kFirmwareDD = std::string(TOVIK_FIRMWARE_DIR) + "/tovik-firmware-dd";
const std::string kRunCommand = "\xA5\x02\xFD";
const std::string kStopCommand = "\xA5\x03\xFC";
const CAvrSim::Pin kStatusLed{'B', 5}; // on while a program runs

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
    // tovik-cli checks the robot is still heard after RUN; the simulated chip may run slower
    // than real time on a busy machine, so its window is widened.
    setenv("TOVIK_ANSWER_WINDOW_MS", "3000", 1);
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

TEST(FirmwareOnChip, StopSwitchesMotorsAndOutputsOffAndTheServoHolds)
{
    // Motor 1 forward at 15, the servo on port 5 to 100, ports 1, 2, 5 and 7 on, then a
    // WHILE that waits forever: DELAY 0.1 in a loop.
    std::vector<uint8_t> eeprom = {0x01, 0x00, 0x03, 0x10, 0x1F, 0x11, 0x10, 0x69,
                                   0x12, 0x53, 0x02, 0x01, 0x03, 0x00, 0x0A, 0x1F};
    eeprom.resize(512, 0xFF);
    CAvrSim chip;
    std::string error;
    ASSERT_TRUE(chip.Load(kFirmwareDD + ".hex", error)) << error;
    chip.SetEeprom(eeprom);
    chip.RunFor(0.05);
    chip.SendToUart(kRunCommand);
    chip.RunFor(0.3);
    const double stop = CAvrSim::Seconds(chip.Cycle());
    for (int port : {1, 7})
        EXPECT_TRUE(chip.LevelAt(CAvrSim::OutputPin(port), chip.Cycle())) << "port " << port << " runs";
    const std::vector<Pulse> before = PulsesOf(chip, CAvrSim::OutputPin(5), stop - 0.1, stop);
    ASSERT_GE(before.size(), 4u) << "servo pulses";

    chip.SendToUart(kStopCommand);
    chip.RunFor(0.3);
    const double after = stop + 0.02; // the three bytes of STOP take 3 ms
    EXPECT_LT(FirstSwitch(chip, kStatusLed, false, stop), after) << "the program ended";
    for (int port : {1, 2, 3, 4, 6, 7, 8}) {
        EXPECT_FALSE(chip.LevelAt(CAvrSim::OutputPin(port), CAvrSim::Cycles(after))) << "port " << port;
        EXPECT_EQ(EdgesOf(chip, CAvrSim::OutputPin(port), after, CAvrSim::Seconds(chip.Cycle())), 0)
            << "port " << port;
    }
    const std::vector<Pulse> servo =
        PulsesOf(chip, CAvrSim::OutputPin(5), after, CAvrSim::Seconds(chip.Cycle()));
    ASSERT_GE(servo.size(), 10u) << "the servo keeps its pulses";
    EXPECT_NEAR(servo.back().width, before.back().width, 20e-6) << "and its place";
}

// ---------------------------------------------------------------- the chip against the PC simulator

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

INSTANTIATE_TEST_SUITE_P(References, FirmwareMatchesSimulator, ::testing::ValuesIn(ReferencePrograms()),
                         [](const ::testing::TestParamInfo<Reference>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tovik::test
