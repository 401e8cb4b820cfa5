#include "robotbody.h"

#include <algorithm>
#include <cmath>

namespace tovik {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The robot is moved in slices no longer than this, so the trail follows its arcs and a
// wall stops it where it meets it.
constexpr double kSliceSeconds = 0.01;

// Port lines of motor n (1..4): 2n-1 and 2n.
uint8_t MotorLines(int n) { return static_cast<uint8_t>(3u << (2 * (n - 1))); }

} // namespace

CRobotBody::CRobotBody() { PowerOn(0); }

CFloorPose CRobotBody::StartPose() { return {kFloorWidth / 2, kFloorHeight / 2, kPi / 2}; }

void CRobotBody::PowerOn(uint64_t atUs)
{
    m_nowUs = atUs;
    m_state = {};
    ResetFloor();
}

void CRobotBody::ResetFloor()
{
    m_state.pose = StartPose();
    m_trail.clear();
    ++m_trailGeneration;
    AddTrailPoint(true);
}

bool CBodyState::MotorTurns(int n) const
{
    if (n < 1 || n > 4)
        return false;
    const Motor& m = motors[static_cast<size_t>(n - 1)];
    return m.set && m.speed > 0 && (ports & MotorLines(n)) == MotorLines(n);
}

int CBodyState::MotorSpeed(int n) const
{
    if (!MotorTurns(n))
        return 0;
    const Motor& m = motors[static_cast<size_t>(n - 1)];
    return m.forward ? m.speed : -m.speed;
}

double CBodyState::LeftWheel() const
{
    return CRobotBody::kTopSpeed * MotorSpeed(1) / CRobotBody::kTopMotorSpeed;
}

double CBodyState::RightWheel() const
{
    return CRobotBody::kTopSpeed * MotorSpeed(2) / CRobotBody::kTopMotorSpeed;
}

bool CRobotBody::Moving() const
{
    if (m_state.LeftWheel() != 0 || m_state.RightWheel() != 0)
        return true;
    for (int n = 0; n < 8; ++n) {
        const CBodyState::Servo& s = m_state.servos[static_cast<size_t>(n)];
        if (s.set && (m_state.ports & (1u << n)) && s.position != s.target)
            return true;
    }
    return false;
}

void CRobotBody::Apply(const tovik_vm_action& a, const uint8_t* dots, uint64_t atUs, uint16_t pc)
{
    AdvanceTo(atUs);
    switch (a.kind) {
    case TOVIK_ACT_MOTOR:
        if (a.a >= 1 && a.a <= 4) {
            CBodyState::Motor& m = m_state.motors[static_cast<size_t>(a.a - 1)];
            m.set = true;
            m.forward = a.b != 0;
            m.speed = static_cast<uint8_t>(std::min<int>(a.c, kTopMotorSpeed));
        }
        break;
    case TOVIK_ACT_SERVO:
        for (int n = 0; n < 8; ++n)
            if (a.a & (1u << n)) {
                CBodyState::Servo& s = m_state.servos[static_cast<size_t>(n)];
                if (!s.set)
                    s.position = std::clamp(static_cast<int>(a.b) - 5, 0, kServoPositions);
                s.set = true;
                s.target = std::clamp(static_cast<int>(a.b) - 5, 0, kServoPositions);
            }
        break;
    case TOVIK_ACT_PORT_ON:
        for (int n = 0; n < 8; ++n)
            if ((a.a & (1u << n)) && !(m_state.ports & (1u << n)))
                ++m_state.rises[static_cast<size_t>(n)];
        m_state.ports = static_cast<uint8_t>(m_state.ports | a.a);
        break;
    case TOVIK_ACT_PORT_OFF:
        m_state.ports = static_cast<uint8_t>(m_state.ports & ~a.a);
        // Switching a motor line off ends its motor's setting, as on the controller.
        for (int n = 1; n <= 4; ++n)
            if (a.a & MotorLines(n))
                m_state.motors[static_cast<size_t>(n - 1)].set = false;
        break;
    case TOVIK_ACT_LED_FONT:
    case TOVIK_ACT_LED_DOTS:
        m_state.matrix.port = a.a;
        m_state.matrix.font = a.kind == TOVIK_ACT_LED_FONT;
        m_state.matrix.fontIndex = m_state.matrix.font ? a.b : 0;
        m_state.matrix.colour = m_state.matrix.font ? a.c : 0;
        m_state.matrix.rotation = m_state.matrix.font ? a.d : 0;
        for (size_t i = 0; i < m_state.matrix.dots.size(); ++i)
            m_state.matrix.dots[i] = m_state.matrix.font ? 0 : dots[i];
        m_state.matrix.pc = pc;
        ++m_state.matrix.frames;
        break;
    default: break;
    }
    AddTrailPoint(true);
}

void CRobotBody::AdvanceTo(uint64_t atUs)
{
    if (atUs <= m_nowUs)
        return;
    const double seconds = static_cast<double>(atUs - m_nowUs) / 1e6;
    m_nowUs = atUs;
    const double turn = kServoDegreesPerSecond * seconds;
    for (int n = 0; n < 8; ++n) {
        CBodyState::Servo& s = m_state.servos[static_cast<size_t>(n)];
        if (!s.set || !(m_state.ports & (1u << n)))
            continue; // a servo without its pulses stays where it is
        const double gap = s.target - s.position;
        s.position = std::abs(gap) <= turn ? s.target : s.position + std::copysign(turn, gap);
    }
    Drive(seconds);
}

void CRobotBody::Drive(double seconds)
{
    const double left = m_state.LeftWheel(), right = m_state.RightWheel();
    if (left == 0 && right == 0)
        return;
    const double v = (left + right) / 2;
    const double w = (right - left) / kWheelBase;
    for (double done = 0; done < seconds; done += kSliceSeconds) {
        const double dt = std::min(kSliceSeconds, seconds - done);
        const double h = m_state.pose.heading;
        if (std::abs(w) < 1e-9) {
            m_state.pose.x += v * std::cos(h) * dt;
            m_state.pose.y += v * std::sin(h) * dt;
        } else {
            // An arc about the point between the wheels' instantaneous centre.
            const double r = v / w;
            m_state.pose.x += r * (std::sin(h + w * dt) - std::sin(h));
            m_state.pose.y -= r * (std::cos(h + w * dt) - std::cos(h));
            m_state.pose.heading = std::remainder(h + w * dt, 2 * kPi);
        }
        // The floor has walls: the robot stops where it meets them, its wheels still turning.
        m_state.pose.x = std::clamp(m_state.pose.x, kRadius, kFloorWidth - kRadius);
        m_state.pose.y = std::clamp(m_state.pose.y, kRadius, kFloorHeight - kRadius);
        AddTrailPoint(false);
    }
}

void CRobotBody::AddTrailPoint(bool force)
{
    const double moved = std::hypot(m_state.pose.x - m_lastTrailPose.x, m_state.pose.y - m_lastTrailPose.y);
    const double turned = std::abs(std::remainder(m_state.pose.heading - m_lastTrailPose.heading, 2 * kPi));
    const bool due = m_trail.empty() || moved >= kTrailStep || (moved > 0 && (force || turned >= kTrailTurn));
    if (!due)
        return;
    if (m_trail.size() >= kTrailCap) {
        m_trail.erase(m_trail.begin(), m_trail.begin() + static_cast<long>(kTrailCap / 2));
        ++m_trailGeneration;
    }
    m_trail.push_back({static_cast<float>(m_state.pose.x), static_cast<float>(m_state.pose.y)});
    m_lastTrailPose = m_state.pose;
}

} // namespace tovik
