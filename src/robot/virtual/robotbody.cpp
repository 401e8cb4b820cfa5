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
    m_cos = std::cos(m_state.pose.heading);
    m_sin = std::sin(m_state.pose.heading);
    m_trail.clear();
    ++m_trailGeneration;
    AddTrailPoint();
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
    // The world is moved on to the action's time only when the action may change how it
    // moves (wheels, servos): a busy program's many other actions cost next to nothing.
    bool moves = false;
    switch (a.kind) {
    case TOVIK_ACT_MOTOR: moves = a.a <= 2; break;
    case TOVIK_ACT_SERVO: moves = true; break;
    case TOVIK_ACT_PORT_ON:
    case TOVIK_ACT_PORT_OFF: {
        // A lamp switched: only the lines of motors 1 and 2 and of set servos matter.
        uint8_t servos = 0;
        for (int n = 0; n < 8; ++n)
            if (m_state.servos[static_cast<size_t>(n)].set)
                servos = static_cast<uint8_t>(servos | (1u << n));
        moves = (a.a & (0x0F | servos)) != 0;
        break;
    }
    default: break;
    }
    if (moves)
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
    CFloorPose& pose = m_state.pose;
    for (double done = 0; done < seconds; done += kSliceSeconds) {
        const double dt = std::min(kSliceSeconds, seconds - done);
        if (std::abs(w) < 1e-9) {
            pose.x += v * m_cos * dt;
            pose.y += v * m_sin * dt;
        } else {
            // An arc about the instantaneous centre of the two wheels; the heading's sine and
            // cosine are turned by the arc's angle rather than computed again.
            const double d = w * dt;
            double sd, cd;
            if (std::abs(d) < 0.05) {
                sd = d - d * d * d / 6;
                cd = 1 - d * d / 2 + d * d * d * d / 24;
            } else {
                sd = std::sin(d);
                cd = std::cos(d);
            }
            const double ns = m_sin * cd + m_cos * sd, nc = m_cos * cd - m_sin * sd;
            const double r = v / w;
            pose.x += r * (ns - m_sin);
            pose.y -= r * (nc - m_cos);
            // Kept of unit length against rounding.
            const double norm = 1.5 - 0.5 * (ns * ns + nc * nc);
            m_sin = ns * norm;
            m_cos = nc * norm;
            pose.heading += d;
        }
        // The floor has walls: the robot stops where it meets them, its wheels still turning.
        pose.x = std::clamp(pose.x, kRadius, kFloorWidth - kRadius);
        pose.y = std::clamp(pose.y, kRadius, kFloorHeight - kRadius);
        AddTrailPoint();
    }
}

void CRobotBody::AddTrailPoint()
{
    const CFloorPose& pose = m_state.pose;
    const double dx = pose.x - m_lastTrailPose.x, dy = pose.y - m_lastTrailPose.y;
    const double moved2 = dx * dx + dy * dy;
    const bool due = m_trail.empty() || moved2 >= kTrailStep * kTrailStep ||
        (moved2 > 0 && std::abs(pose.heading - m_lastTrailPose.heading) >= kTrailTurn);
    if (!due)
        return;
    if (m_trail.size() >= kTrailCap) {
        m_trail.erase(m_trail.begin(), m_trail.begin() + static_cast<long>(kTrailCap / 2));
        ++m_trailGeneration;
    }
    m_trail.push_back({static_cast<float>(pose.x), static_cast<float>(pose.y)});
    m_lastTrailPose = pose;
}

} // namespace tovik
