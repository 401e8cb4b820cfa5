#pragma once
// CTrayPages: the fixed part of the palette's five pages: page codes, the pictures of the
// tabs, panels and thumbs, and the pictures of the items in palette order. The Functions
// page starts with only its New button; the palette appends one blank button per user
// function to its own copy of that list. Picture numbers are in TrayBmp.

#include <array>
#include <vector>

#include "trayviewexport.h"

namespace tovik {

namespace TrayBmp {
constexpr int Background = 1014; // 114 x 674
constexpr int NewFunction = 1000; // items are 83 x 41
constexpr int UserFunction = 1023;
constexpr int DcMotor = 1002, Servo = 1005, Voice = 1024, DotMatrix = 3200;
constexpr int PortOn = 1003, PortOff = 1004, Variable = 1016, Calculate = 1022;
constexpr int Delay = 1008;
constexpr int While = 1006, Break = 1015, Loop = 3206;
constexpr int IfElse = 1007, Remocon = 3202, IrSensor = 3204, ContactSw = 3203, Rand = 3207;
} // namespace TrayBmp

struct CTrayPage {
    int code = 0; // 1000, 2000, ... 5000
    int closedTab = 0; // 98 x 42
    int openTab = 0; // 98 x 42, darker
    int panel = 0; // 99 x 224 (Chips: 99 x 223)
    int panelHeight = 0;
    int thumb = 0; // 9 x 25
    std::vector<int> items;
};

class TRAYVIEW_EXPORT CTrayPages {
public:
    // Page p (1 to 5) as it is before any user function exists.
    static const CTrayPage& Page(int p);
    // 1 to 5 for a picture that is a tab, panel or thumb of that page; 0 otherwise.
    static int PageOfPicture(int id);
    // Every picture the palette carries.
    static std::vector<int> AllPictures();

private:
    static const std::array<CTrayPage, 5>& Table();
};

} // namespace tovik
