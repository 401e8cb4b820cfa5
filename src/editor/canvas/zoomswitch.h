#pragma once
// CZoomSwitch: the two round buttons above the canvas that choose 100 % or 50 %. It only
// draws itself into the view's frame and tells which button a design point is on; what a
// change of zoom does to the program and the window is the view's business.

#include <QPoint>
#include <QRect>

class QPainter;

namespace tovik {

class CZoomSwitch {
public:
    // Button 1 (100 %) at (511, 25), button 2 (50 %) right of it, both 31 x 31.
    static constexpr QRect kButton100{511, 25, 31, 31};
    static constexpr QRect kButton50{552, 25, 31, 31};

    // 1 for the 100 % button, 2 for the 50 % one, 0 elsewhere.
    static int HitTest(QPoint design);
    void Draw(QPainter& p) const;

    // 1 (100 %) or 2 (50 %).
    int m_state = 1;
};

} // namespace tovik
