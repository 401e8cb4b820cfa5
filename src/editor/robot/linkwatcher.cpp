#include "linkwatcher.h"

#include "link/linkevents.h"
#include "link/robotlink.h"

namespace tovik {

CLinkWatcher::CLinkWatcher(CRobotLink& link, QObject* parent) : QObject(parent), m_link(link)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTick(); });
}

void CLinkWatcher::Install(CLinkEvents& events)
{
    // The link reports from its own threads; its news is taken over on this one.
    auto sync = [this] {
        QMetaObject::invokeMethod(
            this, [this] { Sync(); }, Qt::QueuedConnection);
    };
    events.indicator = [sync](bool, bool) { sync(); };
    events.portLost = sync;
}

void CLinkWatcher::Sync()
{
    m_portOpen = m_link.IsPortOpen();
    m_robotHeard = m_link.IsRobotHeard();
    m_downloading = m_link.IsDownloading();
    emit changed();
}

void CLinkWatcher::OnTick()
{
    // A line that went away is closed and, while the port is wanted, tried again.
    if (m_link.KeepLinkAlive())
        Sync();
    // The link does the work (nothing while its port is closed or a download runs; else
    // the status is shown, then silence of 500 ms clears "robot heard", which the next
    // tick shows).
    if (!m_link.IsPortOpen() || m_link.HasDownloadWorker())
        return;
    Sync();
    m_link.OnLinkTimer();
    m_robotHeard = m_link.IsRobotHeard();
}

} // namespace tovik
