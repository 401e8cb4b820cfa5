#pragma once
// CViewLayout: the arithmetic between the 1024 x 768 design surface and the window. The
// surface is stretched over the whole client area; window points are divided by
// (1 + scale) and truncated before any test; the top-bar controls move with the full
// scale but grow by only half of it. Also the fixed design rectangles of the view.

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
    static constexpr int kPaletteRight = 140;

    CViewLayout() = default;
    explicit CViewLayout(QSize client) { SetClient(client); }

    // scale x = (client width - 1024) / 1024, scale y = (client height - 768) / 768.
    void SetClient(QSize client);
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }

    // Window point to design point, truncated toward zero.
    QPoint ToDesign(QPoint window) const;
    // The first window point that maps back to this design point.
    QPoint ToWindow(QPoint design) const;
    // A design rectangle as a control in the window: position at full scale, size at half.
    QRect ControlRect(const QRect& design) const;
    // A design area as the window area it covers (for repaint requests), grown to whole pixels.
    QRect AreaRect(const QRect& design) const;

private:
    float m_scaleX = 0;
    float m_scaleY = 0;
};

} // namespace tovik
