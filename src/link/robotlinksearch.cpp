// CRobotLink: the port search over ports 1..10.
#include <time.h>

#include "linkmessages.h"
#include "robotlink.h"

namespace tovik {

bool CRobotLink::SleepUnlessCancelled(std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    m_rxText.WaitUntil(deadline, [this](const std::string&) { return m_searchCancel.load(); });
    return !m_searchCancel.load();
}

CLinkResult CRobotLink::SearchPort()
{
    if (m_downloading.load() || m_searching.exchange(true))
        return {};
    if (m_portOpen.load()) {
        m_searching.store(false);
        return PortAlreadyOpen();
    }
    ProgressShow(true, 1);
    ProgressLine(1, LinkMsg::Searching);
    ProgressRange(CPortMap::kSearchPorts - 1);

    int found = 0;
    for (int port = 1; port <= CPortMap::kSearchPorts && found == 0; ++port) {
        if (!SleepUnlessCancelled(std::chrono::milliseconds(10)))
            break;
        if (m_port.IsOpen()) {
            // The previous candidate stayed silent.
            m_port.Close();
            m_port.Shutdown();
            m_portOpen.store(false);
            if (!SleepUnlessCancelled(std::chrono::milliseconds(100)))
                break;
        }
        // Any byte after opening marks the robot; nothing is sent. A port
        // gets a whole second to speak, whatever the clock's phase.
        if (OpenPort(port) && WaitRobotHeard(std::chrono::milliseconds(kSearchListenMs))) {
            found = port;
            m_comPort.store(port);
            m_keepOpen.store(true);
        } else {
            m_compiledCount.store(port);
        }
    }

    ProgressShow(false, 1);
    ProgressLine(1, "");
    ProgressLine(2, "");
    m_rxText.Clear();
    if (found == 0) {
        m_port.Close();
        m_port.Shutdown();
        m_portOpen.store(false);
    }
    RefreshIndicator();
    m_searching.store(false);
    if (m_events.searchFinished)
        m_events.searchFinished(found != 0);
    return {found != 0, {}};
}

void CRobotLink::StartSearch()
{
    if (m_searching.load() || m_downloading.load())
        return;
    if (m_searchThread.joinable())
        m_searchThread.join(); // the previous search has ended
    m_searchCancel.store(false);
    m_searchThread = std::thread([this] { SearchPort(); });
}

void CRobotLink::CancelSearch()
{
    m_searchCancel.store(true);
    m_rxText.Notify();
}

CLinkResult CRobotLink::OnSearchDone(bool found)
{
    if (m_searchThread.joinable() && m_searchThread.get_id() != std::this_thread::get_id())
        m_searchThread.join();
    m_searchCancel.store(false);
    ProgressShow(false, 1);
    ProgressLine(1, "");
    ProgressLine(2, "");
    m_compiledCount.store(0);
    m_rxText.Clear();
    return {found, {found ? LinkMsg::SearchOk : LinkMsg::SearchFail}};
}

CLinkResult CRobotLink::RunSearch()
{
    m_searchCancel.store(false);
    const CLinkResult searched = SearchPort();
    if (!searched.messages.empty())
        return searched; // a port was open already
    return OnSearchDone(searched.ok);
}

} // namespace tovik
