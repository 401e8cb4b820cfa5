#pragma once
// Kind codes of chips and the families they fall into. A kind code is also the palette
// code of the item that creates such a chip; 9999 stands for "any kind" when counting.

namespace tovik::Kind {

constexpr int Start = 0;
constexpr int Call = 1001;
constexpr int CallEnd = 1999;
constexpr int Direction = 2001;
constexpr int Servo = 2002;
constexpr int Voice = 2003;
constexpr int LedMatrix = 2004;
constexpr int PortOn = 2005;
constexpr int PortOff = 2006;
constexpr int Var = 2007;
constexpr int Calculate = 2008;
constexpr int Delay = 3001;
constexpr int While = 4001;
constexpr int Break = 4002;
constexpr int Loop = 4003;
constexpr int LoopEnd = 4999;
constexpr int If = 5001;
constexpr int Remocon = 5002;
constexpr int IrSensor = 5003;
constexpr int ContactSw = 5004;
constexpr int Rand = 5005;
constexpr int RandEnd = 5994;
constexpr int SensorEnd = 5995;
constexpr int ElseMark = 5996;
constexpr int BranchHead = 5997;
constexpr int ElseHead = 5998;
constexpr int IfEnd = 5999;
constexpr int Any = 9999;

// Chips without a body: 2001-2008, DELAY and BREAK.
constexpr bool IsSimple(int k) { return (k >= Direction && k <= Calculate) || k == Delay || k == Break; }
// Containers with one body: WHILE, LOOP, REMOCON, IR_SENSOR, CONTACT_SW, RAND.
constexpr bool IsBlock(int k) { return k == While || k == Loop || (k >= Remocon && k <= Rand); }
constexpr bool IsContainer(int k) { return IsBlock(k) || k == If || k == Call; }
// Containers that nest blocks for the robot: every container but CALL.
constexpr bool IsNestingBlock(int k) { return IsBlock(k) || k == If; }
constexpr bool IsClosingMarker(int k)
{
    return k == CallEnd || k == LoopEnd || k == RandEnd || k == SensorEnd || k == IfEnd;
}
constexpr bool IsBranchHead(int k) { return k == BranchHead || k == ElseHead; }
// Kinds a pupil can place from the chip pages of the palette.
constexpr bool IsPaletteChip(int k) { return IsSimple(k) || IsBlock(k) || k == If; }

// The closing marker that belongs to a container kind, or -1.
constexpr int MarkerFor(int k)
{
    switch (k) {
    case While:
    case Loop: return LoopEnd;
    case If: return IfEnd;
    case Remocon:
    case IrSensor:
    case ContactSw: return SensorEnd;
    case Rand: return RandEnd;
    case Call: return CallEnd;
    default: return -1;
    }
}

} // namespace tovik::Kind
