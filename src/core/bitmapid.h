#pragma once
// Numbers of the pictures that chips refer to. The editor's artwork registry draws a
// picture for each number at the size given here; the core only keeps the numbers.

namespace tovik::Bmp {

constexpr int Start = 156;
constexpr int Calculate = 212;
constexpr int ContactSw = 338;
constexpr int Delay = 135;
constexpr int Direction = 132;
constexpr int Call = 133;
constexpr int CallEnd = 161;
constexpr int If = 162;
constexpr int IfEnd = 163;
constexpr int IrSensor = 331;
constexpr int Rand = 384;
constexpr int LedMatrix = 301;
constexpr int PortOff = 134;
constexpr int PortOn = 131;
constexpr int Remocon = 303;
constexpr int SensorEnd = 304; // closing marker of RAND, REMOCON, IR_SENSOR and CONTACT_SW
constexpr int Servo = 157;
constexpr int Var = 199;
constexpr int Voice = 222;
constexpr int While = 164;
constexpr int Break = 198;
constexpr int LoopEnd = 160; // closing marker of WHILE and LOOP
constexpr int Loop = 350;
constexpr int ChipMask = 166;
constexpr int IfMask = 167;
constexpr int IfEndMask = 168;
constexpr int SmallMarkerMask = 170;
constexpr int Connector = 159;

// Expand icons: collapsed and expanded.
constexpr int LoopIconCollapsed = 184;
constexpr int LoopIconExpanded = 195;
constexpr int BranchIconCollapsed = 183;
constexpr int BranchIconExpanded = 180;
constexpr int CallIconCollapsed = 226;
constexpr int CallIconExpanded = 225;

// Sizes at zoom 1.
constexpr int ChipWidth = 82, ChipHeight = 56;
constexpr int IfWidth = 174, IfHeight = 45;
constexpr int IfMaskWidth = 173, IfMaskHeight = 44;
constexpr int IfEndWidth = 173, IfEndHeight = 20;
constexpr int MarkerWidth = 82, MarkerHeight = 26;
constexpr int ConnectorWidth = 41, ConnectorHeight = 6;
constexpr int LoopIconWidth = 12, LoopIconHeight = 11;
constexpr int IconWidth = 12, IconHeight = 12;

} // namespace tovik::Bmp
