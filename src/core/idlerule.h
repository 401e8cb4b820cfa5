#pragma once
// CIdleRule: which chips will do nothing on the robot as they are set (a CALCULATE without
// its result variable, a VAR without a name, a motor chip that drives no motor, a LOOP that
// repeats 0 times ...), and in plain words what each needs. The editor marks such chips on
// the canvas; the program still goes to the robot (except where the download's own checks
// refuse it). Only reads the chip.

namespace tovik {

class CChip;

class CIdleRule {
public:
    // The sentence saying what the chip needs (a text of messages.h, translated by the
    // GUI), or null when the chip does something.
    static const char* Why(const CChip& chip);
};

} // namespace tovik
