#pragma once
// CPanelPainter: draws the robot panel (CPanelLayout's places) from what the virtual robot
// showed last (CPanelView): motors, servos, output ports, dot matrix, voice, the input
// switches, the remote control's keys, the random seed, and the floor with the robot and
// its trail. Painting reads the view only; it never touches the robot. No widget needed,
// so a picture or a benchmark can paint it into an image.

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "robot/virtual/virtualrobot.h"

class QPainter;

namespace tovik {

// Everything the panel shows at one frame.
struct CPanelView {
    CVirtualRobot::Snapshot robot;
    bool virtualInUse = true; // false: a real robot, whose run is not traced
    bool portOpen = false;
    // From the downloaded program: the ports with a voice module, the input ports read by
    // IR sensor and contact switch chips, the remote control's receiver ports.
    uint8_t voicePorts = 0;
    uint8_t irPorts = 0, contactPorts = 0, remotePorts = 0;
    // The dot matrix picture turned as its chip shows it (-1: as the module holds it), and
    // the ten bytes of a character the module drew from its font (from the chip).
    int matrixRotation = -1;
    bool matrixPatternKnown = false;
    std::array<uint8_t, 10> matrixPattern{};
    uint8_t speakingPorts = 0; // voice modules sounding now
    QString chipName; // the chip lit on the canvas, for the status line
    const std::vector<CFloorPoint>* trail = nullptr;
};

class CPanelPainter {
public:
    // Paints the whole panel onto a painter set up for design coordinates (720 x 780,
    // scaled to the window). What never changes is painted once per scale and kept, and so
    // is the trail, which grows by what was added since the last frame.
    void Paint(QPainter& p, const CPanelView& view);
    // The status line under the title.
    static QString StatusText(const CPanelView& view);
    // The 7 x 7 grid of the dot matrix as shown (0 dark, 1 red, 2 green, 3 orange), from
    // the module's ten bytes and the rotation the picture was drawn at.
    static std::array<uint8_t, 49> MatrixCells(const std::array<uint8_t, 10>& pattern, int rotation);

private:
    // The cards, titles, scales, buttons that never change and the floor's grid.
    static void PaintStatic(QPainter& p);
    void PaintTrail(QPainter& p, const CPanelView& view, qreal sx, qreal sy);
    static void Header(QPainter& p, const CPanelView& view);
    static void Motors(QPainter& p, const CPanelView& view);
    static void MatrixAndVoice(QPainter& p, const CPanelView& view);
    static void Servos(QPainter& p, const CPanelView& view);
    static void Ports(QPainter& p, const CPanelView& view);
    static void Inputs(QPainter& p, const CPanelView& view);
    static void Keys(QPainter& p, const CPanelView& view);
    static void Seed(QPainter& p, const CPanelView& view);
    static void Floor(QPainter& p, const CPanelView& view);

    QImage m_static; // at the painter's scale
    QImage m_trail; // the floor's trail at that scale, transparent elsewhere
    uint32_t m_trailGeneration = ~0u;
    size_t m_trailDrawn = 0;
};

} // namespace tovik
