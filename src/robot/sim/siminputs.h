// CSimInputs: the simulated robot's inputs over time, read from a small script.
//
// Script lines: "<seconds> <input> <value>", '#' starts a comment.
//   0.5  P1    1     input port 1 switches on at 0.5 s after RUN (P1..P7)
//   2.0  KEY3  1     remote key 3 is held from 2.0 s (KEY1..KEY8)
// Everything is off until the script says otherwise. The simulator owns one
// object; the program runner asks it for the state at the program's time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "robotrunner.h"

namespace tovik {

class CSimInputs : public IRobotInputs {
public:
    // Reads a script; on failure returns false and sets `error` to a line
    // saying what is wrong and where.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    uint8_t PortsAt(uint64_t timeUs) const override; // bit n-1: input port n on
    uint8_t KeysAt(uint64_t timeUs) const override; // bit k-1: remote key k held

private:
    struct Change {
        uint64_t timeUs;
        bool key; // remote key rather than input port
        uint8_t bit; // mask of the port or key
        bool on;
    };
    uint8_t StateAt(uint64_t timeUs, bool key) const;

    std::vector<Change> m_changes; // in time order
};

} // namespace tovik
