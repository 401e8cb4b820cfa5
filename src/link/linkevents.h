#pragma once
// CLinkEvents: how CRobotLink tells its owner what happens on other threads.
//
// These replace the window messages of the link (download finished, port
// search finished) and its direct touches of the progress display. Each may
// be empty. They are called on the thread where the event happens (the
// download worker, the search worker, the port's reader thread or the
// caller's own thread), so a GUI queues them to its own thread; none may
// call back into the link and wait for it there.

#include <functional>
#include <string>

namespace tovik {

struct CLinkEvents {
    // The download exchange ended; the owner answers with OnDownloadDone.
    std::function<void(bool success)> downloadFinished;
    // The port search ended; the owner answers with OnSearchDone.
    std::function<void(bool found)> searchFinished;
    // Progress display: show (mode 0 download, 1 port search) or hide.
    std::function<void(bool show, int mode)> progressShow;
    // Progress display: status line 1 or 2.
    std::function<void(int line, const std::string& text)> progressLine;
    // Progress display: the bar's range is 0..maximum; its position is
    // CRobotLink::Progress(), to be read every 10 ms while shown.
    std::function<void(int maximum)> progressRange;
    // The connection indicator: port open, robot heard.
    std::function<void(bool portOpen, bool robotHeard)> indicator;
    // The line went away while the port was open (adapter unplugged).
    std::function<void()> portLost;
};

} // namespace tovik
