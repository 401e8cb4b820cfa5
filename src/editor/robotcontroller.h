#pragma once
// CRobotController: the robot commands of the editor over the view's robot link. It owns
// the settings file (Tovik.ini: the port number, the device each number stands for, the
// version written at every start) and opens the configured port at start-up and when the
// link picture is clicked; DOWN, RUN, STOP, BLANK, the port settings and the port search
// belong here as they arrive. It talks with the user through IUserDialogs, keeps the link
// watcher's flags in step and answers with what the window has to do (CViewUpdate).

#include <memory>

#include "viewupdate.h"

namespace tovik {

class CLinkWatcher;
class CRobotLink;
class CSettings;
class IUserDialogs;

class CRobotController {
public:
    CRobotController(CRobotLink& link, CLinkWatcher& watcher, IUserDialogs& user);
    ~CRobotController();

    // The start of a run: reads the settings file (and writes the version into it), gives
    // the link the configured port and the devices named for port numbers, opens the port
    // and starts the link timer. The per-user folder must have been fixed before.
    CViewUpdate Start();

    // Opens the configured port (the link's messages shown); true when it is open.
    bool OpenPort();
    // A click on the link picture: a closed port is tried again.
    CViewUpdate OnLinkPicture();
    // The window closes: the link timer stops, and a download in progress finishes first
    // (the window keeps answering meanwhile).
    void Closing();

    // The port number from the settings file (1 when none is set).
    int ComPort() const { return m_comPort; }
    // The settings file (null before Start).
    CSettings* Settings() const { return m_settings.get(); }

private:
    CRobotLink& m_link;
    CLinkWatcher& m_watcher;
    IUserDialogs& m_user;
    std::unique_ptr<CSettings> m_settings;
    int m_comPort = 1;
};

} // namespace tovik
