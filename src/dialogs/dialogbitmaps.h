#pragma once
// The numbers of the dialogs' pictures in the dialog art registry. A picture that several
// dialogs of different chip families show (a check mark, plus and minus, the operator
// signs) is drawn once per family in that family's colour: Tinted(id, page) names the
// variant for a palette page (2 Chips, 3 Delay, 4 While, 5 IF Else, 0 neutral).

namespace tovik::DialogBmp {

// Backgrounds.
constexpr int About = 149; // 227 x 142
constexpr int Motor = 171; // 400 x 316
constexpr int If = 172; // 240 x 280
constexpr int Delay = 178; // 240 x 191
constexpr int Port = 189; // 300 x 377
constexpr int Variable = 203; // 240 x 191
constexpr int Calculate = 207; // 240 x 250
constexpr int While = 213; // 240 x 220
constexpr int Voice = 224; // 240 x 191
constexpr int DotMatrix = 227; // 450 x 400
constexpr int Remocon = 309; // 330 x 400
constexpr int IrSensor = 332; // 240 x 206
constexpr int ContactSw = 335; // 240 x 206
constexpr int Loop = 352; // 240 x 191
constexpr int NewFunction = 18006; // 227 x 142
// The servo dialog's frame: title strip, left and right edges, bottom edge.
constexpr int ServoTop = 365; // 600 x 41
constexpr int ServoLeft = 362; // 8 x 319
constexpr int ServoRight = 363; // 8 x 319
constexpr int ServoBottom = 364; // 600 x 19

// Port dialog titles (the header band, 300 x 40).
constexpr int PortOnTitle = 185;
constexpr int PortOffTitle = 186;

// Switches and signs.
constexpr int CheckMark = 177; // 36 x 37, tinted
constexpr int Plus = 181; // 24 x 24, tinted
constexpr int Minus = 182; // 24 x 24, tinted
// Motor direction arrows, 35 x 30.
constexpr int UpPressed = 18002;
constexpr int DownPressed = 18003;
constexpr int UpRaised = 18004;
constexpr int DownRaised = 18005;

// Comparison operators, 50 x 50, tinted.
constexpr int Forever = 215;
constexpr int Greater = 216;
constexpr int GreaterEqual = 217;
constexpr int NotEqual = 218;
constexpr int Less = 219;
constexpr int LessEqual = 220;
constexpr int Equal = 221;
// Calculation operators, 50 x 50.
constexpr int Subtract = 208;
constexpr int Multiply = 209;
constexpr int Add = 210;
constexpr int Divide = 211;

// Variable dialog labels.
constexpr int ValueRange = 204; // (-128 ~ 127)
constexpr int NewName = 205; // New Name

// Servo labels Servo 1 to Servo 8.
constexpr int ServoLabel1 = 361;
constexpr int ServoLabel2 = 355; // Servo 2 to 7 follow in order: 355 to 360
constexpr int ServoLabel8 = 354;

// Remote-control keys 1 to 5, 31 x 31: raised (not tested) and pressed (tested).
constexpr int KeyRaised[5] = {321, 323, 320, 327, 326};
constexpr int KeyPressed[5] = {325, 322, 324, 329, 328};

// Dot matrix.
constexpr int SwatchOrange = 237; // 23 x 24
constexpr int SwatchRed = 238;
constexpr int SwatchWhite = 239;
constexpr int SwatchGreen = 241;
constexpr int FrameRotate3 = 242; // 220 x 220
constexpr int FrameRotate1 = 243;
constexpr int FrameRotate2 = 244;
constexpr int FrameRotate0 = 245;
constexpr int DotRed = 246; // 28 x 28
constexpr int DotOrange = 247;
constexpr int DotGreen = 248;
constexpr int PenSelected = 233; // 24 x 22
constexpr int EraserPlain = 234;
constexpr int EraserSelected = 235;
constexpr int PenPlain = 236;
constexpr int PencilCursor = 1077; // 32 x 32 cursor pictures
constexpr int EraserCursor = 250;

// The variant of a tinted picture for a palette page.
constexpr int Tinted(int id, int page) { return page * 100000 + id; }

} // namespace tovik::DialogBmp
