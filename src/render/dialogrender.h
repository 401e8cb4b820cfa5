#pragma once
// CDialogRender: pictures of the dialogs without a display (for the help pages and the
// README): one property dialog opened on the first chip of its kind in a project (or on a
// fresh chip), or every dialog into a folder, each rendered offscreen as it shows on its
// first frame. Messages a project raises go to the error output.

#include <QString>

namespace tovik {

class CDialogRender {
public:
    // `what` names a dialog (motor, servo, ..., about, newfunction) or is "all", in which
    // case `target` is a folder that gets one NAME.png per dialog. Returns the exit code.
    static int Run(const QString& what, const QString& target, const QString& project);
};

} // namespace tovik
