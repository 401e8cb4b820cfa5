#pragma once
// CProgramProblem: why a program cannot go to the robot, as the download refuses it (its
// first line) with a second line in plain words, and the chip it is about, so the editor
// can scroll to that chip and outline it. Found by the download's own checks in their
// order; the chip belongs to the program and is only pointed at.

#include <string>

namespace tovik {

class CChip;
class CProgram;

struct CProgramProblem {
    std::string message; // empty when the program may go to the robot
    const CChip* chip = nullptr; // none when the whole program is meant (an empty one)

    bool Ok() const { return message.empty(); }
    // The download's checks (which rebuild the variable list, hence not const).
    static CProgramProblem Find(CProgram& program);
};

} // namespace tovik
