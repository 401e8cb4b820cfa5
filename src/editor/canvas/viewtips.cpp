/*
 * Builds the translated tooltip text for the editor window's top-bar controls and for whatever
 * lies under a point on the design surface. At routes a point first to the palette area (the
 * trash, then the palette code), then to the zoom switch, then to the chip hit inside the canvas.
 * ForChip checks, in order, for a stray BREAK, a chip the idle rule flags, and a chain not headed
 * by START. Texts owned by other tables are translated in those tables' contexts, so the words
 * match their other uses.
 */
#include "viewtips.h"

#include "core/chain.h"
#include "core/chipkinds.h"
#include "core/idlerule.h"
#include "core/messages.h"
#include "core/program.h"
#include "framecomposer.h"
#include "topbar.h"
#include "trayview/trayview.h"
#include "zoomswitch.h"

namespace tovik {

QString CViewTips::ForControl(int id)
{
    // Any id not listed, including the link pictures' neighbours, yields an empty string, which
    // the view takes as "no tip".
    switch (id) {
    case CTopBar::IdBlank: return tr("Blank: translate the program for the robot without sending it");
    case CTopBar::IdDown: return tr("Down: send the program to the robot (Ctrl+D)");
    case CTopBar::IdRun: return tr("Run: start the program on the robot");
    case CTopBar::IdStop: return tr("Stop: stop the program on the robot (Ctrl+T)");
    case CTopBar::IdWww: return tr("WWW: open the maker's web site");
    case CTopBar::IdExit: return tr("Exit: close Tovik");
    case CTopBar::IdFile: return tr("File: new, open and save projects");
    case CTopBar::IdRs232: return tr("RS232: the serial port the robot is on");
    case CTopBar::IdMode: return tr("Mode: update the robot's firmware");
    case CTopBar::IdHelp: return tr("Help: the help pages and the version (F1)");
    case CTopBar::IdLinkUp: return tr("The robot answers");
    case CTopBar::IdLinkDown: return tr("No robot heard: click to try the port again");
    default: return {};
    }
}

QString CViewTips::ForControlWithoutRobot(int id)
{
    switch (id) {
    case CTopBar::IdDown:
        return tr("Down: no robot heard. Check the cable and the robot's switch, then click the "
                  "link light at the bottom right.");
    case CTopBar::IdRun: return tr("Run: no robot heard. Check the cable and the robot's switch.");
    case CTopBar::IdStop: return tr("Stop: no robot heard. Check the cable and the robot's switch.");
    // Every other control keeps its usual tip whether or not a robot is heard.
    default: return ForControl(id);
    }
}

QString CViewTips::ForPaletteCode(int code, const Trayview& palette)
{
    switch (code) {
    case Trayview::Thumb: return tr("Drag to see the other items");
    case Trayview::FunctionsPage: return tr("Functions: chips of your own");
    case Trayview::ChipsPage: return tr("Chips: motors, servos, sound, lights and values");
    case Trayview::DelayPage: return tr("Delay: waiting");
    case Trayview::WhilePage: return tr("While: repeating");
    case Trayview::IfElsePage: return tr("IF Else: choosing, sensors and the remote control");
    case Trayview::NewFunction: return tr("New function: give it a name, then put chips into it");
    default: break;
    }
    // Kind-table words are looked up under the "tovik::CKindRow" context, because tr() here would
    // search the CViewTips context and miss them.
    if (!TooltipText(code).empty()) // the kind table's words, in the table's own context
        return QCoreApplication::translate("tovik::CKindRow", TooltipText(code).data());
    // User functions follow New function: code NewFunction+1 gives index 0, the first name in
    // FunctionNames().
    const int function = code - Trayview::NewFunction - 1;
    // A code past the last function, or below it, falls through to an empty tip.
    if (function >= 0 && function < palette.FunctionNames().size())
        return tr("Call %1: run the chips of this function").arg(palette.FunctionNames()[function]);
    return {};
}

QString CViewTips::ForChip(const CChip& chip, const CProgram& program)
{
    // The checks run in this order and the first match wins, so a stray BREAK is reported even
    // when other rules would also flag it.
    if (CChain::IsStrayBreak(&chip))
        return QCoreApplication::translate("tovik::Msg", Msg::DownloadReason::BreakOutsideWhile);
    if (const char* why = CIdleRule::Why(chip))
        return QCoreApplication::translate("tovik::Msg", why);
    // A chip whose chain's outermost head is not the program's START chip is reported here.
    if (CChain::OutermostHead(const_cast<CChip*>(&chip)) != program.m_startChip)
        return tr("Not under START: this chip does not run. Drag its chain under START.");
    return {};
}

QString CViewTips::At(const Trayview& palette, const CProgram& program, QPoint surface, QPoint design)
{
    // Anything left of the palette edge is answered by the palette alone and never reaches the
    // zoom switch or the canvas.
    if (design.x() <= CViewLayout::kPaletteRight) {
        // The trash and the palette codes are hit-tested on the scaled surface point, not the
        // design point.
        if (palette.TrashHitTest(surface))
            return tr("Trash: drop a chip here to delete it");
        return ForPaletteCode(palette.CodeAt(surface), palette);
    }
    switch (CZoomSwitch::HitTest(design)) {
    case 1: return tr("100 %: edit the program");
    case 2: return tr("50 %: look at the whole program");
    default: break;
    }
    // Points outside the canvas rectangle, such as the scroll bars, get no tip.
    if (!CFrameComposer::kCanvas.contains(design))
        return {};
    const CChip* chip = program.HitTestAll(CPoint{design.x(), design.y()});
    return chip != nullptr ? ForChip(*chip, program) : QString();
}

} // namespace tovik
