#pragma once
// CPanelLayout: where everything of the robot panel lies on its 720 x 780 design surface
// (scaled to the window the same both ways, the rest background), what a click there
// means, and where the panel's window first goes on the screen. Cards from
// the top: the motors beside the dot matrix and the voice, the servos, the output ports
// beside the input switches, the remote control's keys beside the random seed, and the
// floor with its Reset. Plain geometry, for the painter, the window and the tests.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tovik {

class CPanelLayout {
public:
    static constexpr int kWidth = 720, kHeight = 780;

    // What a point of the panel does when clicked.
    enum Hit {
        HitNone = 0,
        HitRealTime,
        HitSlow,
        HitStep,
        HitNext, // runs the next chip in step mode
        HitInput1, // .. HitInput1 + 6: the switches of input ports 1 to 7
        HitKey1 = HitInput1 + 7, // .. HitKey1 + 7: the remote control's keys 1 to 8
        HitSeedDown = HitKey1 + 8,
        HitSeedUp,
        HitSeedDice,
        HitResetFloor,
        HitClose, // hides the panel
    };

    static constexpr QRect kHeader{0, 0, kWidth, 56};
    static constexpr QRect kSpeed[3] = {{384, 12, 78, 32}, {464, 12, 78, 32}, {544, 12, 78, 32}};
    static constexpr QRect kNext{626, 12, 50, 32};
    // The panel's own close button: a window manager's frame may offer none.
    static constexpr QRect kClose{680, 12, 32, 32};

    static constexpr QRect kMotorsCard{12, 62, 440, 126};
    static constexpr QRect kMatrixCard{460, 62, 248, 126};
    static constexpr QRect kServosCard{12, 196, 696, 110};
    static constexpr QRect kPortsCard{12, 314, 344, 72};
    static constexpr QRect kInputsCard{364, 314, 344, 72};
    static constexpr QRect kKeysCard{12, 394, 440, 64};
    static constexpr QRect kSeedCard{460, 394, 248, 64};
    static constexpr QRect kFloorCard{12, 466, 696, 306};

    // The floor drawn to scale (2000 x 1200 mm), and the column beside it.
    static constexpr QRect kFloor{24, 476, 480, 288};
    static constexpr QRect kResetFloor{528, 716, 168, 44};

    static constexpr int kCardTitleHeight = 22;

    // Motor n (1..4), servo n (1..8), output port n (1..8), input port n (1..7), key n (1..8).
    static QRect MotorRect(int n);
    static QRect ServoRect(int n);
    static QRect PortRect(int n);
    static QRect InputRect(int n);
    static QRect KeyRect(int n);
    // The dot matrix (5 x 7 LEDs) and the voice module.
    static QRect MatrixRect();
    static QRect VoiceRect();
    static QRect SeedDownRect();
    static QRect SeedUpRect();
    static QRect SeedValueRect();
    static QRect SeedDiceRect();

    static Hit HitTest(QPoint design);

    // The design surface in a window of `size`: scaled by the smaller of the two ratios,
    // so dials and wheels stay round, and centred; the rest of the window is background.
    static QRect Surface(QSize window);
    // Window pixels to design points and back, through Surface.
    static QPoint ToDesign(QSize window, QPoint w);
    static QPoint ToWindow(QSize window, QPoint design);

    // Room a window manager's title bar and borders take around the panel.
    static constexpr int kFrameAllowance = 40;
    static constexpr int kGap = 8;
    // Where the panel's window (its frame) first goes in the screen's `area`, with the
    // editor's frame at `editor`: right of the editor, as large as the room there allows
    // up to the design size; where that room is less than half the design size, at the
    // screen's right edge below `keepClearBottom` (the editor's top bar with DOWN, RUN and
    // STOP stays free), as large as fits there. The size is the panel's inside.
    static QRect FirstPlace(const QRect& editor, const QRect& area, int keepClearBottom);
};

} // namespace tovik
