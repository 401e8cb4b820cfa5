#include "viewtips.h"

#include "core/chipkind.h"
#include "topbar.h"
#include "trayview/trayview.h"
#include "zoomswitch.h"

namespace tovik {

QString CViewTips::ForControl(int id)
{
    switch (id) {
    case CTopBar::IdBlank:
        return QStringLiteral("Blank: translate the program for the robot without sending it");
    case CTopBar::IdDown: return QStringLiteral("Down: send the program to the robot (Ctrl+D)");
    case CTopBar::IdRun: return QStringLiteral("Run: start the program on the robot");
    case CTopBar::IdStop: return QStringLiteral("Stop: stop the program on the robot");
    case CTopBar::IdWww: return QStringLiteral("WWW: open the maker's web site");
    case CTopBar::IdExit: return QStringLiteral("Exit: close Tovik");
    case CTopBar::IdFile: return QStringLiteral("File: new, open and save projects");
    case CTopBar::IdRs232: return QStringLiteral("RS232: the serial port the robot is on");
    case CTopBar::IdMode: return QStringLiteral("Mode: update the robot's firmware");
    case CTopBar::IdHelp: return QStringLiteral("Help: the help pages and the version (F1)");
    case CTopBar::IdLinkUp: return QStringLiteral("The robot answers");
    case CTopBar::IdLinkDown: return QStringLiteral("No robot heard: click to try the port again");
    default: return {};
    }
}

QString CViewTips::ForPaletteCode(int code, const Trayview& palette)
{
    switch (code) {
    case Trayview::Thumb: return QStringLiteral("Drag to see the other items");
    case Trayview::FunctionsPage: return QStringLiteral("Functions: chips of your own");
    case Trayview::ChipsPage: return QStringLiteral("Chips: motors, servos, sound, lights and values");
    case Trayview::DelayPage: return QStringLiteral("Delay: waiting");
    case Trayview::WhilePage: return QStringLiteral("While: repeating");
    case Trayview::IfElsePage: return QStringLiteral("IF Else: choosing, sensors and the remote control");
    case Trayview::NewFunction: return QStringLiteral("New function: give it a name, then put chips into it");
    case Kind::Direction: return QStringLiteral("DC Motor: drive the motors");
    case Kind::Servo: return QStringLiteral("Servo: turn the servos");
    case Kind::Voice: return QStringLiteral("Voice: play a sound");
    case Kind::LedMatrix: return QStringLiteral("Dot Matrix: show a picture on the lights");
    case Kind::PortOn: return QStringLiteral("ON: switch outputs on");
    case Kind::PortOff: return QStringLiteral("OFF: switch outputs off");
    case Kind::Var: return QStringLiteral("Variable: a number with a name");
    case Kind::Calculate: return QStringLiteral("Calculate: work a number out");
    case Kind::Delay: return QStringLiteral("Delay: wait a while");
    case Kind::While: return QStringLiteral("While: repeat while something is true");
    case Kind::Break: return QStringLiteral("Break: leave the While around it");
    case Kind::Loop: return QStringLiteral("Loop: repeat a number of times");
    case Kind::If: return QStringLiteral("IF: do one thing or the other");
    case Kind::Remocon: return QStringLiteral("Remote: react to the remote control");
    case Kind::IrSensor: return QStringLiteral("IR Sensor: react to the infrared eye");
    case Kind::ContactSw: return QStringLiteral("Contact: react to a switch");
    case Kind::Rand: return QStringLiteral("Rand: wait a random time");
    default: break;
    }
    const int function = code - Trayview::NewFunction - 1;
    if (function >= 0 && function < palette.FunctionNames().size())
        return QStringLiteral("Call %1: run the chips of this function")
            .arg(palette.FunctionNames()[function]);
    return {};
}

QString CViewTips::At(const Trayview& palette, QPoint surface, QPoint design)
{
    if (design.x() <= CViewLayout::kPaletteRight) {
        if (palette.TrashHitTest(surface))
            return QStringLiteral("Trash: drop a chip here to delete it");
        return ForPaletteCode(palette.CodeAt(surface), palette);
    }
    switch (CZoomSwitch::HitTest(design)) {
    case 1: return QStringLiteral("100 %: edit the program");
    case 2: return QStringLiteral("50 %: look at the whole program");
    default: return {};
    }
}

} // namespace tovik
