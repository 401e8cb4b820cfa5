#pragma once
// CViewLayout: the arithmetic between the 1024 x 768 design surface and the window. The
// surface is scaled uniformly, by the smaller of the two ratios of the window to the
// design, so round buttons stay round and text keeps its shape on any screen; the extra
// width (a wide screen) is shared out left and right, the extra height goes below, and
// the background fills both. A 4:3 window is covered exactly, as it always was. A window
// smaller than the design (a 1366 x 768 laptop, an 800 x 600 screen) scales it down the
// same way, so every control stays on screen.
//
// Window points are first taken onto the surface (less the surface's origin), then
// divided by (1 + scale) and truncated before any test; the palette and the scroll bars
// get surface points and the scale factor and do the division themselves. The top-bar
// controls move with the full scale but grow by only half of it (and shrink by all of
// it). Also the fixed design rectangles of the view.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tovik {

class CViewLayout {
public:
    static constexpr int kWidth = 1024, kHeight = 768;

    // Top-bar buttons (60 x 60, top 7) in the order BLANK, DOWN, RUN, STOP, WWW, EXIT.
    enum Button { Blank, Down, Run, Stop, Www, Exit, ButtonCount };
    static QRect ButtonRect(Button b);
    // Popup words File, RS232, Mode, Help (controls 1004 to 1007).
    enum Word { File, Rs232, Mode, Help, WordCount };
    static QRect WordRect(Word w);

    static constexpr QRect kCanvas{28, 72, 968, 668}; // (28, 72) to (996, 740)
    static constexpr QRect kLinkStatus{954, 747, 37, 16};
    static constexpr QRect kVScrollArea{1005, 71, 14, 664}; // (1005, 71) to (1019, 735)
    static constexpr QRect kHScrollArea{35, 749, 916, 14}; // (35, 749) to (951, 763)
    static constexpr QRect kZoomArea{500, 25, 160, 35}; // (500, 25) to (660, 60)
    // Undo and redo, in a well of their own left of the zoom switch.
    static constexpr QRect kUndoButton{446, 27, 26, 26};
    static constexpr QRect kRedoButton{474, 27, 26, 26};
    static constexpr int kPaletteRight = 140;
    // The top bar of the background, which runs on over the whole width of a wide window.
    static constexpr int kTopBarHeight = 70;

    CViewLayout() = default;
    explicit CViewLayout(QSize client) { SetClient(client); }

    // scale = the smaller of (client width - 1024) / 1024 and (client height - 768) / 768;
    // the surface is centred across and stands at the top.
    void SetClient(QSize client);
    QSize Client() const { return m_client; }
    // The window scale factor less one, the same across and down (what the palette and the
    // scroll bars are told).
    float ScaleX() const { return m_scale; }
    float ScaleY() const { return m_scale; }
    float Scale() const { return m_scale; }
    // Where the design surface's corner (0, 0) lies in the window, and the window
    // rectangle the surface covers; the rest of the window is background.
    QPoint Origin() const { return m_origin; }
    QRect SurfaceRect() const;

    // Window point to a point on the scaled surface (the origin taken off).
    QPoint ToSurface(QPoint window) const { return window - m_origin; }
    // Window point to design point, truncated toward zero.
    QPoint ToDesign(QPoint window) const;
    // The first window point that maps back to this design point.
    QPoint ToWindow(QPoint design) const;
    // A design rectangle as a control in the window: position at full scale, size at half.
    QRect ControlRect(const QRect& design) const;
    // A design area as the window area it covers (for repaint requests), grown to whole pixels.
    QRect AreaRect(const QRect& design) const;

private:
    QSize m_client{kWidth, kHeight};
    float m_scale = 0;
    QPoint m_origin;
};

} // namespace tovik
