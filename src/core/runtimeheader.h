#pragma once
// CRuntimeHeader: the fixed text of main.h, the robot-side runtime that every exported C
// program includes: register macros, the globals, the servo and PWM interrupts, remote
// control decoding and the routines the translated chips call (motor1..4, servo1..8, on,
// off, delay_ms, start). The text never depends on the program being saved.
//
// Two lines are ours on top of the classic runtime so that it builds with the avr-libc
// of today: the deprecated vector names are enabled before the first include, and
// INTERRUPT (gone from avr-libc) is defined as the interruptible handler it always was.

#include <string>

namespace tovik {

class CRuntimeHeader {
public:
    // The whole file, every line followed by CR LF.
    static const std::string& Text();
};

} // namespace tovik
