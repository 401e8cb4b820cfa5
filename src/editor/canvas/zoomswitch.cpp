/*
 * Tells which of two fixed 31 x 31 buttons a design point is on, checking 100 % before 50 %, and
 * draws each button's on or off picture from m_state.
 */
#include "zoomswitch.h"

#include <QPainter>

#include "editor/art/artwork.h"
#include "editor/art/viewart.h"

namespace tovik {

int CZoomSwitch::HitTest(QPoint design)
{
    if (kButton100.contains(design))
        return 1;
    if (kButton50.contains(design))
        return 2;
    return 0;
}

void CZoomSwitch::Draw(QPainter& p) const
{
    CArtwork& art = CArtwork::Instance();
    art.Draw(p, m_state == 1 ? ViewBmp::Zoom100On : ViewBmp::Zoom100Off, kButton100);
    art.Draw(p, m_state == 2 ? ViewBmp::Zoom50On : ViewBmp::Zoom50Off, kButton50);
}

} // namespace tovik
