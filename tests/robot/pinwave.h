#pragma once
// Reading the recorded pin changes of the simulated ATmega8: the edges of one
// pin in a time window and the high pulses they make.

#include <cstdint>
#include <vector>

#include "support/avrsim.h"

namespace tovik::test {

struct Pulse {
    double rise; // seconds
    double width;
};

// Calls edge(t, high) for every change of `pin`'s level within [from, to] seconds,
// in order; returns false from `edge` to stop.
template <typename Edge>
void ForEachEdge(const CAvrSim& sim, CAvrSim::Pin pin, double from, double to, Edge edge)
{
    bool high = sim.LevelAt(pin, CAvrSim::Cycles(from));
    for (const CAvrSim::PinChange& change : sim.Changes()) {
        const double t = CAvrSim::Seconds(change.cycle);
        if (!(change.pin == pin) || t < from || change.high == high)
            continue;
        if (t > to)
            return;
        high = change.high;
        if (!edge(t, high))
            return;
    }
}

// The high pulses of `pin` that begin and end within [from, to] seconds.
inline std::vector<Pulse> PulsesOf(const CAvrSim& sim, CAvrSim::Pin pin, double from, double to)
{
    std::vector<Pulse> pulses;
    double rise = -1;
    ForEachEdge(sim, pin, from, to, [&](double t, bool high) {
        if (high)
            rise = t;
        else if (rise >= 0)
            pulses.push_back({rise, t - rise});
        return true;
    });
    return pulses;
}

// How often `pin` changes its level within [from, to] seconds.
inline int EdgesOf(const CAvrSim& sim, CAvrSim::Pin pin, double from, double to)
{
    int edges = 0;
    ForEachEdge(sim, pin, from, to, [&](double, bool) { return ++edges > 0; });
    return edges;
}

// The first time at or after `after` seconds at which `pin` goes to `high`; -1 if never.
inline double FirstSwitch(const CAvrSim& sim, CAvrSim::Pin pin, bool high, double after)
{
    double at = -1;
    ForEachEdge(sim, pin, after, 1e9, [&](double t, bool level) {
        if (level == high)
            at = t;
        return at < 0;
    });
    return at;
}

} // namespace tovik::test
