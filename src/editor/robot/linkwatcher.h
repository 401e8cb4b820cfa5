#pragma once
// CLinkWatcher: the link status the window shows: whether the serial port is open, whether
// the robot was heard within the last 500 ms, whether a download runs. It owns the 200 ms
// link timer and its copies of the link's flags: every tick, and every report the link
// makes from its own threads, takes the flags over on the GUI thread and says `changed`.
// Every tick also lets the link close a device whose line went away and open the port
// again (at most every 2 s), so a robot or simulator that comes back is heard again.
// The link itself is the view's; the watcher shows nothing, the view does on `changed`.

#include <QObject>
#include <QTimer>

namespace tovik {

class CRobotLink;
struct CLinkEvents;

class CLinkWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;

    explicit CLinkWatcher(CRobotLink& link, QObject* parent = nullptr);

    // Sets the link status fields of the link's events (the connection indicator and the
    // lost line); the owner fills in the rest and hands the whole set to the link.
    void Install(CLinkEvents& events);

    // The link timer runs from start-up until the window closes.
    void Start() { m_timer.start(); }
    void Stop() { m_timer.stop(); }
    bool Ticking() const { return m_timer.isActive(); }
    QTimer& Timer() { return m_timer; }

    // Takes the link's flags over now and says `changed`.
    void Sync();

    bool PortOpen() const { return m_portOpen; }
    bool RobotHeard() const { return m_robotHeard; }
    bool Downloading() const { return m_downloading; }
    // DOWN, RUN and STOP work only while the link is up: port open and robot heard.
    bool Up() const { return m_portOpen && m_robotHeard; }

signals:
    void changed();

private:
    void OnTick();

    CRobotLink& m_link;
    QTimer m_timer;
    bool m_portOpen = false;
    bool m_robotHeard = false;
    bool m_downloading = false;
};

} // namespace tovik
