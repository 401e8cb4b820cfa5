// CRobotBody: what the virtual robot's outputs do to the world: the eight
// output ports, the four DC motors, the eight servos, the dot-matrix module,
// and a two-wheeled robot on a floor seen from above, driven by motors 1 and 2.
//
// The body follows the controller's rules for its outputs (docs/robot.md): a
// motor turns while its motor chip's setting stands and both of its port
// lines are on; switching either line off ends the setting. A servo holds the
// position its chip set while its port is on, and turns there at a servo's
// speed. Time is the world's, in microseconds; actions arrive in time order
// and AdvanceTo moves the servos and the robot on the floor up to a time.
// Plain data, no threads: the virtual robot owns one and copies it out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "robot/vm/robotvm.h"

namespace tovik {

struct CFloorPoint {
    float x = 0, y = 0; // millimetres, x to the right, y up, (0, 0) the floor's bottom-left corner
};

struct CFloorPose {
    double x = 0, y = 0; // millimetres
    double heading = 0; // radians, 0 facing right, counter-clockwise (not wrapped)
};

// The outputs and the robot's place at one moment: what the panel draws.
struct CBodyState {
    struct Motor {
        bool set = false; // a motor chip's setting stands
        bool forward = true;
        uint8_t speed = 0; // 0..15
    };
    struct Servo {
        bool set = false; // a servo chip has set a position
        int target = 0; // 0..214, the dial's position
        double position = 0; // where the servo arm is now
    };
    struct Matrix {
        uint8_t port = 0; // 1..8; 0: nothing shown yet
        bool font = false; // a character of the module's font rather than ten dot bytes
        uint8_t fontIndex = 0, colour = 0, rotation = 0;
        std::array<uint8_t, 10> dots{}; // red bytes 0..4, green 5..9, module column i, bit j row j
        uint16_t pc = 0; // the instruction that sent it
        uint32_t frames = 0; // frames sent so far
    };

    uint8_t ports = 0; // output ports on, bit n-1 for port n
    // How often each output port has been switched on: a short pulse is never missed.
    std::array<uint32_t, 8> rises{};
    std::array<Motor, 4> motors{};
    std::array<Servo, 8> servos{};
    Matrix matrix;
    CFloorPose pose;

    // Whether motor n (1..4) turns now, and its signed speed (-15..15, forward positive).
    bool MotorTurns(int n) const;
    int MotorSpeed(int n) const;
    // The wheels' speeds, mm per second: left (motor 1), right (motor 2).
    double LeftWheel() const;
    double RightWheel() const;
};

class CRobotBody {
public:
    // The floor and the robot on it (millimetres, seconds).
    static constexpr double kFloorWidth = 2000;
    static constexpr double kFloorHeight = 1200;
    static constexpr double kWheelBase = 120; // between the two wheels
    static constexpr double kRadius = 75; // the robot's round body
    static constexpr double kTopSpeed = 200; // a wheel at motor speed 15, mm per second
    static constexpr int kTopMotorSpeed = 15;
    static constexpr int kServoPositions = 214; // the dial's last position
    // Servos turn one position (a degree of the dial) in this time, 60 degrees in 0.2 s.
    static constexpr double kServoDegreesPerSecond = 300;
    // The trail keeps a point per this distance or turn; past kTrailCap points its older
    // half goes.
    static constexpr double kTrailStep = 3; // mm
    static constexpr double kTrailTurn = 0.05; // rad
    static constexpr size_t kTrailCap = 40000;

    CRobotBody();

    // Power-on: outputs off, nothing set, the robot at the start pose, the trail empty.
    void PowerOn(uint64_t atUs);
    // The robot back at the middle of the floor facing up; the trail cleared. Outputs stay.
    void ResetFloor();
    // An action of the interpreter at time `atUs` (dots: the ten bytes of LED_DOTS).
    void Apply(const tovik_vm_action& action, const uint8_t* dots, uint64_t atUs, uint16_t pc);
    // Moves the servos and the robot on to `atUs`; an earlier time changes nothing.
    void AdvanceTo(uint64_t atUs);

    uint64_t Now() const { return m_nowUs; }
    const CBodyState& State() const { return m_state; }
    // Whether anything moves by itself: a turning motor or a servo on its way.
    bool Moving() const;
    const std::vector<CFloorPoint>& Trail() const { return m_trail; }
    // Counts the floor resets and trail trims, so a reader copying the trail knows when
    // to start over.
    uint32_t TrailGeneration() const { return m_trailGeneration; }
    static CFloorPose StartPose();

private:
    void Drive(double seconds);
    void AddTrailPoint();

    uint64_t m_nowUs = 0;
    CBodyState m_state;
    double m_cos = 0, m_sin = 1; // of the heading
    CFloorPose m_lastTrailPose;
    std::vector<CFloorPoint> m_trail;
    uint32_t m_trailGeneration = 0;
};

} // namespace tovik
