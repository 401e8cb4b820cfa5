#pragma once
// CLinkDoctor: the connection doctor on demand in the editor. A click on the OFF link light
// asks it why the robot on the port in use is not heard; the port dialog's Why? button asks
// about any port. It probes the port through the view's link (a robot that answers is left
// alone), lets CConnectionDoctor look at the system and tells the pupil's sentence with the
// teacher's fix. It owns only its view of the system (the real one, or a test's tree).

#include <QString>

#include "link/connectiondoctor.h"

namespace tovik {

class CRobotLink;
class IUserDialogs;

class CLinkDoctor {
public:
    CLinkDoctor(CRobotLink& link, IUserDialogs& user, CSystemView system = CSystemView::Rooted(""));

    // A click on the link light, after the link tried the port again: while the robot is
    // still not heard, the doctor's answer is told. Nothing for the virtual robot.
    void OnLinkLight(bool virtualRobotInUse);
    // The port dialog's Why? text for `port` (0: the virtual robot).
    QString WhyNotHeard(int port) const;
    // What the doctor finds for `port`, probing the robot when the port is the one open.
    CDiagnosis Examine(int port, bool probeOpenPort) const;

    // How long a click waits for a robot on a port just opened before asking it.
    static constexpr int kHearRobotMs = 500;

private:
    RobotProbe Probe() const;

    CRobotLink& m_link;
    IUserDialogs& m_user;
    CSystemView m_system;
};

} // namespace tovik
