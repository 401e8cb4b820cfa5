#pragma once
// CUpdateArt: the firmware updater's pictures and where its controls sit on them.
//
// The wizard is exactly as large as its step pictures (300 x 200). Each picture is a plate in
// the dialogs' look with the step's number in a badge, one instruction, and a drawing that a
// pupil reads at a glance: the robot and its power switch (off, on), the robot on its cable
// while the bytes flow, and the robot with a red cross or a green tick at the end. The
// bottom band is left for the buttons, and the transfer picture leaves the progress bar's
// place free. The pictures and the NEXT faces are registered in the dialogs' picture
// registry by number and name, drawn by our code at any scale.

#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace tovik {

namespace UpdateBmp {
constexpr int PowerOff = 22008; // step 1: switch the robot off
constexpr int PowerOn = 22004; // step 2: switch it on
constexpr int Transfer = 22006; // step 3: wait, do not disconnect
constexpr int Failed = 22007; // step 4: the upgrade failed
constexpr int Complete = 22002; // step 4: the upgrade is complete
} // namespace UpdateBmp

class CUpdateArt {
public:
    static constexpr QSize kSize{300, 200};
    // OK and NEXT share the right-hand place; Cancel sits at the left.
    static constexpr QRect kOkRect{181, 153, 103, 39};
    static constexpr QRect kCancelRect{16, 153, 103, 39};
    // The progress bar of the transfer step.
    static constexpr QRect kProgressRect{19, 126, 260, 23};

    // The picture number of step 0..4 (0 for any other step).
    static int PictureOf(int step);
    // The instruction a step's picture shows.
    static QString Instruction(int step);

    // Registers the five pictures and the NEXT faces; idempotent.
    static void RegisterAll();
    // Paints the picture of `step` on a painter scaled to kSize.
    static void PaintStep(QPainter& p, int step);
};

} // namespace tovik
