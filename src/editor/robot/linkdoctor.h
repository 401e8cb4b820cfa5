#pragma once
// CLinkDoctor: the connection doctor on demand in the editor. A click on the OFF link light
// asks it why the robot on the port in use is not heard; the port dialog's Why? button asks
// about any port. It probes the port through the view's link (a robot that answers is left
// alone), lets CConnectionDoctor look at the system and tells the pupil's sentence with the
// teacher's fix. Where the package's helper can make that fix, the message has a Fix it
// button, which runs the helper through CSerialFix (pkexec asks for an administrator) and
// tells what came of it. It owns its view of the system and its fix runner (the real ones,
// or a test's).

#include <QString>

#include "link/connectiondoctor.h"
#include "link/serialfix.h"

namespace tovik {

class CRobotLink;
class IUserDialogs;

class CLinkDoctor {
public:
    CLinkDoctor(CRobotLink& link, IUserDialogs& user, CSystemView system = CSystemView::Rooted(""),
                CSerialFix::Runner runner = CSerialFix::ChildProcess());

    // A click on the link light, after the link tried the port again: while the robot is
    // still not heard, the doctor's answer is told. Nothing for the virtual robot.
    void OnLinkLight(bool virtualRobotInUse);
    // The port dialog's Why? button for `port` (0: the virtual robot).
    void Explain(int port);
    // What the doctor finds for `port`, probing the robot when the port is the one open.
    CDiagnosis Examine(int port, bool probeOpenPort) const;
    // Tells the diagnosis, with Fix it where the helper can fix its cause; a fix chosen is
    // made (after its warning, when it has one, was agreed to) and its outcome told.
    void Tell(const CDiagnosis& diagnosis);

    // How long a click waits for a robot on a port just opened before asking it.
    static constexpr int kHearRobotMs = 500;

private:
    RobotProbe Probe() const;

    CRobotLink& m_link;
    IUserDialogs& m_user;
    CSystemView m_system;
    CSerialFix m_fix;
};

} // namespace tovik
