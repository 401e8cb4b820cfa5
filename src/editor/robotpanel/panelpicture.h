#pragma once
// CPanelPicture: the robot panel drawn for documentation (tovik --render-panel): a small
// program run on the virtual robot's own runner and body to a moment where it drives its
// third side of a square, lamps on, a heart on the dot matrix, two servos set, and the
// panel painted at that moment. No window, no thread: the same time every run.

#include <QImage>

namespace tovik {

class CPanelPicture {
public:
    // The panel at `scale` times its design size.
    static QImage Render(qreal scale = 1.0);
};

} // namespace tovik
