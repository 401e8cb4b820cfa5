// The text of one action of the robot's interpreter, as the simulator writes
// it in its lines ("PORT_ON 03", "MOTOR 1 FWD 5", "SERVO 04 40",
// "LED_MATRIX 3 FONT 07 COLOR 2 ROTATE 1", "LED_MATRIX 3 DOTS 01 .. 0A"), so
// that what the PC simulator and the chip do can be compared line by line.
#pragma once

#include <cstdint>
#include <string>

#include "robot/vm/robotvm.h"

namespace tovik {

// `dots`: the ten dot bytes of a LED_DOTS action (read from the image at
// action.addr by the caller); unused for the other kinds.
std::string ActionText(const tovik_vm_action& action, const uint8_t* dots);

// A byte as two upper-case hex digits, as every simulator line writes bytes ("0A").
std::string HexByte(unsigned value);

} // namespace tovik
