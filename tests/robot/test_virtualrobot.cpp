// The editor's virtual robot: on the reference programs it does what
// tovik-robot-sim does, action for action and in time; RUN and STOP reach it
// through its pseudo-terminal; in step mode it waits in front of every chip;
// and its body drives the floor robot as motors 1 and 2 say.
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "referenceprograms.h"
#include "robot/sim/actiontext.h"
#include "robot/sim/siminputs.h"
#include "robot/virtual/robotbody.h"
#include "robot/virtual/virtualrobot.h"

namespace tovik::test {
namespace {

using namespace std::chrono_literals;

// Waits (generously: the machine may be loaded) until the robot's snapshot satisfies `done`.
template <typename Done>
bool WaitForState(const CVirtualRobot& robot, Done done, std::chrono::milliseconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(robot.Read())) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The editor's end of the robot's line, opened raw like the serial port does.
class Line {
public:
    explicit Line(const std::string& device) : m_fd(open(device.c_str(), O_RDWR | O_NOCTTY)) {}
    ~Line()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Open() const { return m_fd >= 0; }
    void Send(const std::string& bytes)
    {
        EXPECT_EQ(write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

private:
    int m_fd;
};

const std::string kRun = "\xA5\x02\xFD";
const std::string kStop = "\xA5\x03\xFC";

// ---------------------------------------------------------------- the same program as the simulator

class VirtualRobotMatchesSimulator : public ::testing::TestWithParam<Reference> {};

TEST_P(VirtualRobotMatchesSimulator, ActionsInOrderAndInTime)
{
    const Reference& reference = GetParam();
    CScratchFolder dir;
    const std::vector<uint8_t> image = CompileImage(reference.lines);
    const std::vector<TimedLine> simulator = SimulatorLines(image, reference.presses, dir);
    ASSERT_GE(simulator.size(), 2u);
    ASSERT_EQ(simulator.back().text, "END");

    CSimInputs inputs;
    std::string script, error;
    for (const Press& p : reference.presses)
        script += std::to_string(p.from) + " P" + std::to_string(p.port) + " 1\n" + std::to_string(p.until) +
            " P" + std::to_string(p.port) + " 0\n";
    ASSERT_TRUE(inputs.Parse(script, error)) << error;
    std::mutex mutex;
    std::vector<TimedLine> actions;
    CVirtualRobot::Options options;
    options.fast = true;
    options.inputs = &inputs;
    options.onAction = [&](const tovik_vm_action& a, const uint8_t* dots, uint64_t programUs) {
        std::lock_guard lock(mutex);
        actions.push_back({static_cast<double>(programUs / 1000) / 1000.0, ActionText(a, dots)});
    };
    CVirtualRobot robot(options);
    robot.SetEeprom(image);
    ASSERT_TRUE(robot.Start(error)) << error;
    Line line(robot.Device());
    ASSERT_TRUE(line.Open());
    line.Send(kRun);
    ASSERT_TRUE(WaitForState(robot, [](const CVirtualRobot::Snapshot& s) {
        return s.runs == 1 && s.state == CVirtualRobot::RunState::Ended;
    }));
    robot.Shutdown();

    const std::vector<TimedLine> want(simulator.begin() + 1, simulator.end() - 1); // without RUN, END
    std::lock_guard lock(mutex);
    ASSERT_EQ(actions.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(actions[i].text, want[i].text) << "action " << i;
        EXPECT_NEAR(actions[i].t, want[i].t, 0.0005) << "action " << i << " " << want[i].text;
    }
}

INSTANTIATE_TEST_SUITE_P(References, VirtualRobotMatchesSimulator, ::testing::ValuesIn(ReferencePrograms()),
                         [](const ::testing::TestParamInfo<Reference>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- runs, steps and stops

// START (0-2), PORT_ON 03 (3-4), DELAY 1.0 (5-6), PORT_OFF 03 (7-8), END (9), with the chips
// numbered 1 to 4 as a map of the compiler would number them.
const std::vector<uint8_t> kPortsAndDelay = {0x01, 0x00, 0x03, 0x12, 0x03, 0x02, 0x0A, 0x13,
                                             0x03, 0x1F, 0,    0,    0,    0,    0,    0};
const std::vector<uint16_t> kChipIds = {1, 1, 1, 2, 2, 3, 3, 4, 4, 0};

TEST(VirtualRobot, StepModeWaitsInFrontOfEveryChip)
{
    CVirtualRobot::Options options;
    options.fast = true;
    CVirtualRobot robot(options);
    robot.SetEeprom(kPortsAndDelay);
    robot.SetTrace(kPortsAndDelay, kChipIds);
    robot.SetSpeed(CVirtualRobot::Speed::Step);
    std::string error;
    ASSERT_TRUE(robot.Start(error)) << error;
    Line line(robot.Device());
    line.Send(kRun);

    // Each step: the chip it waits at, its first address, and the ports on by then.
    struct Expected {
        uint16_t chip, pc;
        uint8_t ports;
    };
    const Expected steps[] = {{1, 0, 0x00}, {2, 3, 0x00}, {3, 5, 0x03}, {4, 7, 0x03}};
    for (const Expected& e : steps) {
        ASSERT_TRUE(WaitForState(robot,
                                 [&](const CVirtualRobot::Snapshot& s) {
                                     return s.state == CVirtualRobot::RunState::AtChip && s.chip == e.chip;
                                 }))
            << "never waited at chip " << e.chip;
        const CVirtualRobot::Snapshot s = robot.Read();
        EXPECT_TRUE(s.traced);
        EXPECT_EQ(s.pc, e.pc);
        EXPECT_EQ(s.body.ports, e.ports) << "at chip " << e.chip;
        robot.Step();
    }
    ASSERT_TRUE(WaitForState(
        robot, [](const CVirtualRobot::Snapshot& s) { return s.state == CVirtualRobot::RunState::Ended; }));
    EXPECT_EQ(robot.Read().body.ports, 0x00);
    // The DELAY's second passed on the program's clock.
    EXPECT_GE(robot.Read().programUs, 1000000u);
}

// Motor 1 forward at 15, the servo on port 5 to 100, ports 1, 2, 5 and 7 on, then a WHILE
// that waits forever: DELAY 0.1 in a loop.
const std::vector<uint8_t> kDriveServoLampForever = {0x01, 0x00, 0x03, 0x10, 0x1F, 0x11, 0x10, 0x69,
                                                     0x12, 0x53, 0x02, 0x01, 0x03, 0x00, 0x0A, 0x1F};

TEST(VirtualRobot, RunsInRealTimeAndStopSwitchesEverythingButTheServosOff)
{
    CVirtualRobot robot;
    EXPECT_EQ(robot.Read().state, CVirtualRobot::RunState::NoProgram);
    robot.SetEeprom(kDriveServoLampForever);
    std::string error;
    ASSERT_TRUE(robot.Start(error)) << error;
    EXPECT_EQ(robot.Read().state, CVirtualRobot::RunState::Ready);
    Line line(robot.Device());
    line.Send(kRun);
    ASSERT_TRUE(WaitForState(robot, [](const CVirtualRobot::Snapshot& s) {
        return s.state == CVirtualRobot::RunState::Running && s.body.ports == 0x53 &&
            s.body.MotorSpeed(1) == 15 && s.programUs > 300000;
    }));
    line.Send(kStop);
    ASSERT_TRUE(WaitForState(
        robot, [](const CVirtualRobot::Snapshot& s) { return s.state == CVirtualRobot::RunState::Stopped; }));
    const CVirtualRobot::Snapshot s = robot.Read();
    EXPECT_EQ(s.body.ports, 0x10) << "only the servo's port stays on";
    EXPECT_FALSE(s.body.MotorTurns(1)) << "the robot no longer drives";
    EXPECT_TRUE(s.body.servos[4].set);
    EXPECT_EQ(s.body.servos[4].target, 100) << "the servo holds its place";
}

TEST(VirtualRobot, EndKeepsTheOutputsAndStopAfterTheEndSwitchesThemOff)
{
    // Motor 1 forward at 15 on ports 1 and 2, END.
    const std::vector<uint8_t> image = {0x01, 0x00, 0x03, 0x10, 0x1F, 0x12, 0x03, 0x1F,
                                        0,    0,    0,    0,    0,    0,    0,    0};
    CVirtualRobot robot;
    robot.SetEeprom(image);
    std::string error;
    ASSERT_TRUE(robot.Start(error)) << error;
    Line line(robot.Device());
    line.Send(kRun);
    ASSERT_TRUE(WaitForState(
        robot, [](const CVirtualRobot::Snapshot& s) { return s.state == CVirtualRobot::RunState::Ended; }));
    EXPECT_EQ(robot.Read().body.MotorSpeed(1), 15) << "a program's end keeps its outputs";
    line.Send(kStop);
    ASSERT_TRUE(WaitForState(robot, [](const CVirtualRobot::Snapshot& s) { return s.body.ports == 0; }));
    EXPECT_EQ(robot.Read().body.MotorSpeed(1), 0);
}

TEST(VirtualRobot, RunWithoutADownloadDoesNothing)
{
    CVirtualRobot robot;
    std::string error;
    ASSERT_TRUE(robot.Start(error)) << error;
    Line line(robot.Device());
    line.Send(kRun);
    std::this_thread::sleep_for(100ms);
    const CVirtualRobot::Snapshot s = robot.Read();
    EXPECT_EQ(s.runs, 0u);
    EXPECT_EQ(s.state, CVirtualRobot::RunState::NoProgram);
}

// ---------------------------------------------------------------- the body on the floor

struct Drive {
    const char* name;
    int left, right; // motor 1 and motor 2: signed speeds, forward positive
    double seconds;
    double dx, dy, turn; // expected change of place (mm) and heading (rad, counter-clockwise)
};

void PrintTo(const Drive& d, std::ostream* out) { *out << d.name; }

class BodyDrives : public ::testing::TestWithParam<Drive> {};

tovik_vm_action Motor(int n, int speed)
{
    tovik_vm_action a{};
    a.kind = TOVIK_ACT_MOTOR;
    a.a = static_cast<uint8_t>(n);
    a.b = speed >= 0 ? 1 : 0;
    a.c = static_cast<uint8_t>(std::abs(speed));
    return a;
}

tovik_vm_action Ports(bool on, uint8_t mask)
{
    tovik_vm_action a{};
    a.kind = on ? TOVIK_ACT_PORT_ON : TOVIK_ACT_PORT_OFF;
    a.a = mask;
    return a;
}

TEST_P(BodyDrives, MotorsOneAndTwoAreTheLeftAndRightWheels)
{
    const Drive& d = GetParam();
    CRobotBody body;
    const CFloorPose start = body.State().pose;
    const uint8_t none[10] = {};
    body.Apply(Motor(1, d.left), none, 0, 0);
    body.Apply(Motor(2, d.right), none, 0, 0);
    body.Apply(Ports(true, 0x0F), none, 0, 0);
    body.AdvanceTo(static_cast<uint64_t>(d.seconds * 1e6));
    const CFloorPose& end = body.State().pose;
    EXPECT_NEAR(end.x - start.x, d.dx, 0.5);
    EXPECT_NEAR(end.y - start.y, d.dy, 0.5);
    EXPECT_NEAR(std::remainder(end.heading - start.heading, 2 * M_PI), d.turn, 0.001);
}

// The robot starts in the middle facing up (+y). A wheel at speed 15 runs 200 mm/s, the
// wheels are 120 mm apart.
INSTANTIATE_TEST_SUITE_P(
    Floor, BodyDrives,
    ::testing::Values(Drive{"both_forward", 15, 15, 1.0, 0, 200, 0},
                      Drive{"both_backward", -15, -15, 1.0, 0, -200, 0},
                      Drive{"half_speed", 8, 8, 1.5, 0, 160, 0},
                      // Left forward, right backward: on the spot, clockwise at 400/120 rad/s.
                      Drive{"spin_right", 15, -15, 0.5, 0, 0, -200.0 / 120},
                      // Only the right wheel: a quarter turn left about the left wheel.
                      Drive{"quarter_left", 0, 15, M_PI / 2 * 120 / 200, -60, 60, M_PI / 2},
                      // A wall 525 mm ahead stops the robot there.
                      Drive{"into_the_wall", 15, 15, 5.0, 0, 600 - 75, 0}),
    [](const ::testing::TestParamInfo<Drive>& info) { return std::string(info.param.name); });

TEST(RobotBody, AMotorTurnsOnlyWhileItsSettingStandsAndBothLinesAreOn)
{
    CRobotBody body;
    const uint8_t none[10] = {};
    body.Apply(Motor(1, 10), none, 0, 0);
    EXPECT_FALSE(body.State().MotorTurns(1)) << "lines off";
    body.Apply(Ports(true, 0x01), none, 0, 0);
    EXPECT_FALSE(body.State().MotorTurns(1)) << "one line on";
    body.Apply(Ports(true, 0x02), none, 0, 0);
    EXPECT_EQ(body.State().MotorSpeed(1), 10);
    body.Apply(Ports(false, 0x02), none, 0, 0);
    body.Apply(Ports(true, 0x02), none, 0, 0);
    EXPECT_FALSE(body.State().MotorTurns(1)) << "a line switched off ends the setting";
    EXPECT_EQ(body.State().rises[1], 2u) << "port 2 was switched on twice";
}

TEST(RobotBody, AServoTurnsToItsPositionAtAServosSpeedWhileItsPortIsOn)
{
    CRobotBody body;
    const uint8_t none[10] = {};
    tovik_vm_action servo{};
    servo.kind = TOVIK_ACT_SERVO;
    servo.a = 0x01;
    servo.b = 10 + 5;
    body.Apply(servo, none, 0, 0);
    body.Apply(Ports(true, 0x01), none, 0, 0);
    EXPECT_EQ(body.State().servos[0].position, 10) << "a servo's first position is taken at once";
    servo.b = 100 + 5;
    body.Apply(servo, none, 0, 0);
    body.AdvanceTo(150000); // 45 degrees in 0.15 s
    EXPECT_NEAR(body.State().servos[0].position, 55, 0.01);
    EXPECT_TRUE(body.Moving());
    body.Apply(Ports(false, 0x01), none, 150000, 0);
    body.AdvanceTo(1000000);
    EXPECT_NEAR(body.State().servos[0].position, 55, 0.01) << "without its pulses a servo stays";
    body.Apply(Ports(true, 0x01), none, 1000000, 0);
    body.AdvanceTo(2000000);
    EXPECT_EQ(body.State().servos[0].position, 100);
    EXPECT_FALSE(body.Moving());
}

TEST(RobotBody, TheTrailFollowsTheRobotAndResetStartsItAgain)
{
    CRobotBody body;
    const uint8_t none[10] = {};
    body.Apply(Motor(1, 15), none, 0, 0);
    body.Apply(Motor(2, 15), none, 0, 0);
    body.Apply(Ports(true, 0x0F), none, 0, 0);
    body.AdvanceTo(1000000);
    const std::vector<CFloorPoint>& trail = body.Trail();
    ASSERT_GE(trail.size(), 40u) << "a point every few millimetres of 200 mm";
    EXPECT_NEAR(trail.back().y - trail.front().y, 200, 0.5);
    const uint32_t generation = body.TrailGeneration();
    body.ResetFloor();
    EXPECT_EQ(body.Trail().size(), 1u);
    EXPECT_NE(body.TrailGeneration(), generation);
    EXPECT_EQ(body.State().pose.x, CRobotBody::StartPose().x);
    EXPECT_EQ(body.State().pose.y, CRobotBody::StartPose().y);
    EXPECT_TRUE(body.State().MotorTurns(1)) << "the outputs stay as they were";
}

} // namespace
} // namespace tovik::test
