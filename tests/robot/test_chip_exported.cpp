// Exported C on the robot's controller: sample programs are saved as projects,
// built with their own makefile by avr-gcc, and run on a simulated ATmega8 at
// 8 MHz. Each case says what the output pins must do and when: ports switch,
// DELAY waits its time, motors drive their two pins with the right duty,
// servos get pulses of the documented width, and an IF follows a switch on an
// input pin.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/test_project_support.h"
#include "core/projectfiles.h"
#include "pinwave.h"
#include "support/avrsim.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

// Timer 2 ticks every 101 us; the software PWM has 200 ticks a period.
constexpr double kTick = 101e-6;
constexpr double kPwmPeriod = 200 * kTick;
// start() waits half a second before the program's first chip.
constexpr double kStart = 0.5;

bool HasTools()
{
    return std::system("command -v avr-gcc >/dev/null 2>&1 && command -v make >/dev/null 2>&1") == 0;
}

// Saves the program as NAME in `dir` and builds it with the makefile written beside it.
// Returns the ELF file's path, empty on failure with the reason in `log`.
std::string BuildExported(const std::vector<std::string>& lines, const fs::path& dir, std::string& log)
{
    CProgram program;
    CProjectResult loaded = LoadText(ProjectText(lines), program);
    if (!loaded.Ok()) {
        log = "the sample program does not load";
        return {};
    }
    CProjectFiles files;
    CProjectResult saved = files.SaveProjectAs(program, dir.string(), "SAMPLE");
    if (!saved.Ok()) {
        log = saved.messages.empty() ? "save failed" : saved.messages[0];
        return {};
    }
    const fs::path own = dir / "SAMPLE";
    const std::string command = "cd '" + own.string() + "' && make >make.log 2>&1";
    if (std::system(command.c_str()) != 0) {
        log = ReadBytes(own / "make.log") + ReadBytes(own / "SAMPLE.c");
        return {};
    }
    return (own / "SAMPLE.elf").string();
}

// What one output port must do.
struct Check {
    enum Kind {
        Switches, // goes to `high` at `at` seconds, within `tolerance`
        Steady, // stays at `high` from `at` to `until`
        Pulses // its high pulses from `at` to `until`: `count` of them (0: at least two),
        // `width` and, when not 0, the rise-to-rise `period`, each within its tolerance
    } kind;
    int port;
    bool high = true;
    double at = 0, until = 0;
    int count = 0;
    double width = 0, widthTolerance = 0, period = 0, periodTolerance = 0;
};

Check SwitchesAt(int port, bool high, double at, double tolerance)
{
    return {Check::Switches, port, high, at, 0, 0, 0, tolerance};
}
Check Steady(int port, bool high, double from, double until)
{
    return {Check::Steady, port, high, from, until};
}
Check Pulses(int port, double from, double until, int count, double width, double widthTolerance,
             double period = 0, double periodTolerance = 0)
{
    return {Check::Pulses, port, true, from, until, count, width, widthTolerance, period, periodTolerance};
}

// An input port held on (its pin pulled low) from `from` to `until` seconds.
struct Press {
    int port;
    double from, until;
};

struct Sample {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Press> presses;
    double seconds; // how long the chip runs
    std::vector<Check> checks;
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

std::string Describe(const CAvrSim& sim, int port)
{
    std::string text = "changes of output port " + std::to_string(port) + ":";
    int shown = 0;
    for (const CAvrSim::PinChange& change : sim.Changes()) {
        if (change.pin == CAvrSim::OutputPin(port) && shown++ < 24)
            text += " " + std::to_string(CAvrSim::Seconds(change.cycle)) + (change.high ? "^" : "v");
    }
    return text;
}

void Verify(const CAvrSim& sim, const Check& check)
{
    const CAvrSim::Pin pin = CAvrSim::OutputPin(check.port);
    SCOPED_TRACE(Describe(sim, check.port));
    switch (check.kind) {
    case Check::Switches: {
        double t = FirstSwitch(sim, pin, check.high, check.at - 2 * check.widthTolerance);
        EXPECT_NEAR(t, check.at, check.widthTolerance)
            << "port " << check.port << " goes " << (check.high ? "on" : "off");
        break;
    }
    case Check::Steady:
        EXPECT_EQ(sim.LevelAt(pin, CAvrSim::Cycles(check.at)), check.high) << "port " << check.port;
        EXPECT_EQ(EdgesOf(sim, pin, check.at, check.until), 0)
            << "port " << check.port << " from " << check.at << " s to " << check.until << " s";
        break;
    case Check::Pulses: {
        std::vector<Pulse> pulses = PulsesOf(sim, pin, check.at, check.until);
        if (check.count > 0) {
            EXPECT_EQ(pulses.size(), static_cast<size_t>(check.count)) << "port " << check.port;
        } else {
            EXPECT_GE(pulses.size(), 2u) << "port " << check.port;
        }
        for (size_t i = 0; i < pulses.size(); ++i) {
            EXPECT_NEAR(pulses[i].width, check.width, check.widthTolerance)
                << "port " << check.port << " pulse " << i;
            if (check.period > 0 && i > 0) {
                EXPECT_NEAR(pulses[i].rise - pulses[i - 1].rise, check.period, check.periodTolerance)
                    << "port " << check.port << " period before pulse " << i;
            }
        }
        break;
    }
    }
}

class ExportedOnChip : public ::testing::TestWithParam<Sample> {};

TEST_P(ExportedOnChip, PinsFollowTheProgram)
{
    if (!HasTools())
        GTEST_SKIP() << "avr-gcc or make is not installed (scripts/deps lists gcc-avr, avr-libc, make)";
    const Sample& sample = GetParam();
    CScratchFolder dir;
    std::string log;
    const std::string elf = BuildExported(sample.lines, dir.Path(), log);
    ASSERT_FALSE(elf.empty()) << log;

    CAvrSim sim;
    std::string error;
    ASSERT_TRUE(sim.Load(elf, error)) << error;
    std::vector<CAvrSim::Drive> script;
    for (const Press& press : sample.presses) {
        script.push_back({CAvrSim::Cycles(press.from), CAvrSim::InputPin(press.port), false});
        script.push_back({CAvrSim::Cycles(press.until), CAvrSim::InputPin(press.port), true});
    }
    sim.SetInputs(script);
    ASSERT_EQ(sim.RunFor(sample.seconds), CAvrSim::Stop::Time) << sim.Log();
    for (const Check& check : sample.checks)
        Verify(sim, check);
}

// From a switch to an output: the input is sampled on a tick of timer 2, the output
// changes on a later one.
constexpr double kPortLag = 4 * kTick;
// A servo slot of timer 1 lasts 2,800 us and a little more, as every interrupt that
// reloads the timer starts late by its latency.
constexpr double kServoFrame = 8 * 2800e-6;

INSTANTIATE_TEST_SUITE_P(
    Samples, ExportedOnChip,
    ::testing::Values(
        // Ports switch on together after start's half second; DELAY 1.0 holds port 3
        // for 1,000 ms +- 5 %; every port is off again at the end and stays off.
        Sample{"ports_and_delay",
               {"MAIN", "{", "PORT_ON     1 3 8 ", "DELAY       1.0", "PORT_OFF    3 ", "DELAY       0.5",
                "PORT_OFF    1 8 ", "}"},
               {},
               2.4,
               {SwitchesAt(1, true, kStart, 0.025), SwitchesAt(3, true, kStart, 0.025),
                Pulses(3, 0, 2.4, 1, 1.0, 0.05), Pulses(1, 0, 2.4, 1, 1.5, 0.075),
                Pulses(8, 0, 2.4, 1, 1.5, 0.075), Steady(2, false, 0, 2.4), Steady(4, false, 0, 2.4),
                Steady(1, false, 2.1, 2.4)}},
        // Motor 1 forward at 15: port 1 is on all the time (full power), port 2 stays off;
        // motor 2 backward at 8: port 3 off, port 4 pulses 106 of 200 ticks (8/15). Speed 0 brakes motor 1 (both
        // ports on); motor 2 keeps running after the program's end.
        Sample{"motors",
               {"MAIN", "{", "DIRECTION", "    ON 1 F 15", "    ON 2 B 08", "    OFF", "    OFF",
                "DELAY       1.0", "DIRECTION", "    ON 1 F 00", "    OFF", "    OFF", "    OFF", "}"},
               {},
               2.0,
               {Steady(1, true, 0.55, 1.45), Steady(2, false, 0.55, 1.45), Steady(3, false, 0, 2.0),
                Pulses(4, 0.55, 1.45, 0, 106 * kTick, 3e-5, kPwmPeriod, 3e-5),
                Pulses(4, 1.55, 2.0, 0, 106 * kTick, 3e-5, kPwmPeriod, 3e-5), Steady(1, true, 1.55, 2.0),
                Steady(2, true, 1.55, 2.0)}},
        // Servo n pulses on port n once a frame of 8 slots, (position << 3) + 650 us
        // long within 5 %; positions above 205 count as 205.
        Sample{"servos",
               {"MAIN", "{", "SERVO", "    ON 1 05", "    OFF", "    OFF", "    ON 4 120", "    OFF",
                "    OFF", "    OFF", "    ON 8 214", "DELAY       0.3", "}"},
               {},
               1.1,
               {Pulses(1, 0.6, 1.1, 0, 690e-6, 0.05 * 690e-6, kServoFrame, 0.02 * kServoFrame),
                Pulses(4, 0.6, 1.1, 0, 1610e-6, 0.05 * 1610e-6, kServoFrame, 0.02 * kServoFrame),
                Pulses(8, 0.6, 1.1, 0, 2290e-6, 0.05 * 2290e-6, kServoFrame, 0.02 * kServoFrame),
                Steady(2, false, 0, 1.1), Steady(5, false, 0, 1.1)}},
        // An IF on input port 1 inside a WHILE: port 1 is on while the switch is pressed
        // (1.0 s to 1.5 s), port 2 otherwise.
        Sample{"if_on_input",
               {"MAIN", "{", "WHILE", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "PORT_OFF    2 ", "}",
                "else", "{", "PORT_OFF    1 ", "PORT_ON     2 ", "}", "}", "}"},
               {{1, 1.0, 1.5}},
               1.8,
               {Steady(2, true, 0.55, 1.0), Steady(1, false, 0.55, 1.0), SwitchesAt(1, true, 1.0, kPortLag),
                SwitchesAt(2, false, 1.0, kPortLag), Steady(1, true, 1.01, 1.5),
                SwitchesAt(1, false, 1.5, kPortLag), SwitchesAt(2, true, 1.5, kPortLag),
                Steady(2, true, 1.51, 1.8)}},
        // A contact switch on input port 7, the pin the remote receiver shares.
        Sample{"switch_on_port_7",
               {"MAIN", "{", "WHILE", "{", "CONTACT_SW (INPUT_PORT 07) ON", "{", "PORT_ON     5 ", "}",
                "CONTACT_SW (INPUT_PORT 07) OFF", "{", "PORT_OFF    5 ", "}", "}", "}"},
               {{7, 0.8, 1.1}},
               1.3,
               {Steady(5, false, 0, 0.8), SwitchesAt(5, true, 0.8, kPortLag),
                SwitchesAt(5, false, 1.1, kPortLag), Steady(5, false, 1.11, 1.3)}},
        // A LOOP of three CALLs of a function that blinks port 6: 200 ms on every 300 ms.
        Sample{"loop_and_call",
               {"FUNCTION    BLINK", "{", "PORT_ON     6 ", "DELAY       0.2", "PORT_OFF    6 ",
                "DELAY       0.1", "}", "MAIN", "{", "LOOP    3", "{", "CALL    BLINK", "}", "}"},
               {},
               1.6,
               {Pulses(6, 0, 1.6, 3, 0.2, 0.01, 0.3, 0.015), SwitchesAt(6, true, kStart, 0.025),
                Steady(6, false, 1.45, 1.6)}}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovik::test
