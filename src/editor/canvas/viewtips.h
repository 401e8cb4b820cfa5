#pragma once
// CViewTips: the tooltip texts of the editor window: the top-bar buttons and the menu words
// (set on their controls), and, for the pictures drawn on the design surface, the text for a
// point: the palette's tabs, items and thumb, the trash, the zoom switch, and a marked chip
// on the canvas (why it will not run or what it needs). Plain functions a test can ask
// without a window.

#include <QCoreApplication>
#include <QPoint>
#include <QString>

namespace tovik {

class CChip;
class CProgram;
class Trayview;

class CViewTips {
    Q_DECLARE_TR_FUNCTIONS(tovik::CViewTips)

public:
    // By the control ids of the view (IdDown ... IdBlank, IdFile ... IdHelp, the link
    // pictures); empty for an unknown id.
    static QString ForControl(int id);
    // DOWN, RUN and STOP while no robot is heard: why they are dimmed and what to do.
    static QString ForControlWithoutRobot(int id);
    // A palette code (a chip kind, New, a user function, a page, the thumb).
    static QString ForPaletteCode(int code, const Trayview& palette);
    // A chip of the program on the canvas: a BREAK outside a WHILE, a chip that will do
    // nothing (what it needs), a chip not under START; empty for a chip that runs as set.
    static QString ForChip(const CChip& chip, const CProgram& program);
    // What the pointer is over on the design surface: `surface` is the point on the scaled
    // surface (for the palette), `design` the design point. Empty where there is no tip.
    static QString At(const Trayview& palette, const CProgram& program, QPoint surface, QPoint design);
};

} // namespace tovik
