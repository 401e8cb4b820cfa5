#pragma once
// IPanelControls: what the robot panel needs of the virtual robot behind it: the latest
// picture of its outputs to paint, and the controls a pupil works on the panel (speed, the
// next step, the floor, the input switches, the remote keys, the random seed). The virtual
// robot's controller implements it; the panel knows nothing else of it.

#include <cstdint>

#include "panelpainter.h"
#include "robot/virtual/virtualrobot.h"

namespace tovik {

class IPanelControls {
public:
    virtual ~IPanelControls() = default;

    virtual const CPanelView& View() const = 0;
    virtual void SetSpeed(CVirtualRobot::Speed speed) = 0;
    virtual void Step() = 0;
    virtual void ResetFloor() = 0;
    virtual void ToggleInput(int port) = 0;
    virtual void SetKey(int key, bool held) = 0;
    virtual void SetSeed(uint32_t seed) = 0;
    // Reads the robot now, so a click shows at once.
    virtual void Frame() = 0;
};

} // namespace tovik
