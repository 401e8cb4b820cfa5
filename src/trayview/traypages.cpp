#include "traypages.h"

namespace tovik {

const std::array<CTrayPage, 5>& CTrayPages::Table()
{
    using namespace TrayBmp;
    static const std::array<CTrayPage, 5> pages{{
        {1000, 1009, 3137, 3142, 224, 1019, {NewFunction}},
        {2000,
         1010,
         3138,
         3143,
         223,
         1021,
         {DcMotor, Servo, Voice, DotMatrix, PortOn, PortOff, Variable, Calculate}},
        {3000, 1011, 3139, 3144, 224, 1018, {Delay}},
        {4000, 1012, 3140, 3146, 224, 1017, {While, Break, Loop}},
        {5000, 1013, 3141, 3145, 224, 1020, {IfElse, Remocon, IrSensor, ContactSw, Rand}},
    }};
    return pages;
}

const CTrayPage& CTrayPages::Page(int p) { return Table().at(static_cast<size_t>(p - 1)); }

int CTrayPages::PageOfPicture(int id)
{
    for (size_t i = 0; i < Table().size(); ++i) {
        const CTrayPage& pg = Table()[i];
        if (id == pg.closedTab || id == pg.openTab || id == pg.panel || id == pg.thumb)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<int> CTrayPages::AllPictures()
{
    std::vector<int> ids{TrayBmp::Background, TrayBmp::UserFunction};
    for (const CTrayPage& pg : Table()) {
        ids.insert(ids.end(), {pg.closedTab, pg.openTab, pg.panel, pg.thumb});
        ids.insert(ids.end(), pg.items.begin(), pg.items.end());
    }
    return ids;
}

} // namespace tovik
