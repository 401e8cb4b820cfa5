#pragma once
// Reading the recorded pin changes of the simulated ATmega8: the edges of one
// pin in a time window and the high pulses they make.

#include <cstdint>
#include <vector>

#include "robot/avrsim.h"

namespace tovik::test {

struct Pulse {
    double rise; // seconds
    double width;
};

// The high pulses of `pin` that begin and end within [from, to] seconds.
inline std::vector<Pulse> PulsesOf(const CAvrSim& sim, CAvrSim::Pin pin, double from, double to)
{
    std::vector<Pulse> pulses;
    bool high = sim.LevelAt(pin, CAvrSim::Cycles(from));
    double rise = -1;
    for (const CAvrSim::PinChange& change : sim.Changes()) {
        const double t = CAvrSim::Seconds(change.cycle);
        if (!(change.pin == pin) || t < from || change.high == high)
            continue;
        if (t > to)
            break;
        high = change.high;
        if (high)
            rise = t;
        else if (rise >= 0)
            pulses.push_back({rise, t - rise});
    }
    return pulses;
}

// Changes of `pin` within [from, to] seconds that really change its level.
inline int EdgesOf(const CAvrSim& sim, CAvrSim::Pin pin, double from, double to)
{
    int edges = 0;
    bool high = sim.LevelAt(pin, CAvrSim::Cycles(from));
    for (const CAvrSim::PinChange& change : sim.Changes()) {
        const double t = CAvrSim::Seconds(change.cycle);
        if (!(change.pin == pin) || t < from || change.high == high)
            continue;
        if (t > to)
            break;
        high = change.high;
        ++edges;
    }
    return edges;
}

// The first time at or after `after` seconds at which `pin` goes to `high`; -1 if never.
inline double FirstSwitch(const CAvrSim& sim, CAvrSim::Pin pin, bool high, double after)
{
    bool level = sim.LevelAt(pin, CAvrSim::Cycles(after));
    for (const CAvrSim::PinChange& change : sim.Changes()) {
        const double t = CAvrSim::Seconds(change.cycle);
        if (!(change.pin == pin) || t < after || change.high == level)
            continue;
        level = change.high;
        if (level == high)
            return t;
    }
    return -1;
}

} // namespace tovik::test
