#pragma once
// CViewTips: the tooltip texts of the editor window: the top-bar buttons and the menu words
// (set on their controls), and, for the pictures drawn on the design surface, the text for a
// point: the palette's tabs, items and thumb, the trash, the zoom switch. Plain functions
// a test can ask without a window.

#include <QCoreApplication>
#include <QPoint>
#include <QString>

namespace tovik {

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
    // What the pointer is over on the design surface: `surface` is the point on the scaled
    // surface (for the palette), `design` the design point. Empty where there is no tip.
    static QString At(const Trayview& palette, QPoint surface, QPoint design);
};

} // namespace tovik
