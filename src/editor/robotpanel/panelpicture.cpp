/*
 * Renders the panel into an image with no window: a fixed program runs on the robot runner, and
 * its actions drive a CRobotBody. The run stops at a fixed moment, and a CPanelView is filled by
 * hand from the body's state and trail before one CPanelPainter pass. The inputs never vary with
 * time, so every call gives the same picture.
 */
#include "panelpicture.h"

#include <QPainter>

#include <vector>

#include "panellayout.h"
#include "panelpainter.h"
#include "robot/sim/robotrunner.h"
#include "robot/virtual/robotbody.h"

namespace tovik {

namespace {

class PictureInputs : public IRobotInputs {
public:
    // Input port 1 reads on at every moment, matching inputs = 0x01 in the view.
    uint8_t PortsAt(uint64_t) const override { return 0x01; }
    uint8_t KeysAt(uint64_t) const override { return 0; }
};

// Servos 5 and 8 set, a red heart on the dot matrix of port 3, then four times: both wheels
// forward for a second, then a turn on the spot to the right.
std::vector<uint8_t> Program()
{
    std::vector<uint8_t> image = {0x01, 0x00, 0x03, 0x11, 0x10, 0x41, 0x11, 0x80, 0x9B, 0x12, 0x90,
                                  0x70, 0x05, 0x0C, 0x1E, 0x3C, 0x1E, 0x0C, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x12, 0x04, 0x60, 0x50, 0x10, 0x00, 0x51, 0x10};
    // Offset where the loop block starts: 31 bytes come before it.
    const size_t test = image.size();
    image.insert(image.end(), {0x54, 0x04, 0x41, 0x03, 0x00,
                               0x00, // LOOP 4, END patched below
                               0x10, 0x1F, 0x10, 0x5F, 0x12,
                               0x0F, 0x02, 0x0A, // ahead for 1.0 s
                               0x10, 0x1F, 0x10, 0x4F, 0x12,
                               0x0F, 0x02, 0x05, // turn for 0.5 s
                               0x4C, 0x10, 0x03, 0x00, static_cast<uint8_t>(test)});
    // Writes the offset just past the loop block into the END byte, here 31 + 27 = 58, which must
    // fit in a byte.
    image[test + 5] = static_cast<uint8_t>(image.size());
    image.insert(image.end(), {0x61, 0x13, 0x0F, 0x1F});
    // Pads with zeros to a multiple of 16, e.g. 62 → 64 bytes.
    image.resize((image.size() + 15) / 16 * 16, 0x00);
    return image;
}

} // namespace

QImage CPanelPicture::Render(qreal scale)
{
    const std::vector<uint8_t> image = Program();
    PictureInputs inputs;
    CRobotRunner runner(image.data(), static_cast<uint16_t>(image.size()), inputs);
    CRobotBody body;
    runner.SetActionSink([&](const tovik_vm_action& a, const uint8_t* dots, uint64_t us, uint16_t pc) {
        body.Apply(a, dots, us, pc);
    });
    runner.Start();
    const uint64_t moment = 3900000; // along the third side
    runner.RunUntil(moment, 100000);
    // Brings the body's pose and trail up to the same moment the program ran to.
    body.AdvanceTo(moment);

    CPanelView view;
    view.robot.state = CVirtualRobot::RunState::Running;
    view.robot.body = body.State();
    view.robot.programUs = moment;
    view.robot.worldUs = moment;
    view.robot.inputs = 0x01;
    view.robot.seed = 42;
    view.voicePorts = 0x20;
    view.irPorts = 0x01;
    view.contactPorts = 0x02;
    view.chipName = QStringLiteral("Delay");
    // Points into body, which lives until Render returns, after painting is done.
    view.trail = &body.Trail();

    QImage picture(qRound(CPanelLayout::kWidth * scale), qRound(CPanelLayout::kHeight * scale),
                   QImage::Format_ARGB32_Premultiplied);
    QPainter p(&picture);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    CPanelPainter painter;
    painter.Paint(p, view);
    return picture;
}

} // namespace tovik
