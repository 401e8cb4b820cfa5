// CRobotLink: receiving, liveness, the command protocol and the port.
// The download flow is in robotlinkdownload.cpp, the port search in
// robotlinksearch.cpp.
#include "robotlink.h"

#include <cstdio>
#include <cstring>
#include <time.h>

#include "answerwindow.h"
#include "core/hex.h"
#include "core/robotconst.h"
#include "downloadworker.h"
#include "linkmessages.h"

namespace tovik {

namespace {

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

timespec MonotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

// Sleeps until `ms` after `from`: counting the pause from the start of the
// write keeps every byte at least that far from the next one without adding
// the write's own time on top.
void PauseAfter(const timespec& from, int ms)
{
    timespec until = from;
    until.tv_nsec += static_cast<long>(ms) * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

std::string CLinkResult::Text() const
{
    std::string text;
    for (const std::string& message : messages) {
        if (!text.empty())
            text += '\n';
        text += message;
    }
    return text;
}

CRobotLink::CRobotLink() = default;

CRobotLink::~CRobotLink() { Shutdown(); }

void CRobotLink::Shutdown()
{
    m_keepOpen.store(false);
    CancelSearch();
    if (m_searchThread.joinable())
        m_searchThread.join();
    StopWorker();
    if (m_retiredWorker)
        m_retiredWorker.reset();
    m_port.SetOwner(nullptr);
    m_port.Shutdown();
    m_portOpen.store(false);
    m_robotHeard.store(false);
}

// ---------------------------------------------------------------- receiving

void CRobotLink::OnPortReceive(const uint8_t* bytes, int count)
{
    if (!m_portOpen.load())
        return;
    if (m_firmwareMode.load()) {
        std::lock_guard lock(m_firmwareMutex);
        if (m_firmwareReceiver) {
            // The updater takes the chunk at positions 1..count.
            unsigned char buffer[CSerialPort::kChunk + 1] = {};
            std::memcpy(buffer + 1, bytes, static_cast<size_t>(count));
            m_firmwareReceiver(count, buffer);
        }
    } else {
        m_rxText.Append(bytes, count, m_downloading.load());
        std::lock_guard lock(m_workerMutex);
        if (m_downloadThread && m_rxText.Size() >= 2)
            m_downloadThread->Post(CDownloadWorker::kDataWaiting);
    }
    m_lastRxTime.store(SteadyMs());
    m_heardBytes.fetch_add(static_cast<uint64_t>(count));
    m_robotHeard.store(true);
    m_rxText.Notify();
}

void CRobotLink::OnPortLost()
{
    m_robotHeard.store(false);
    {
        // Let a running download see at once that the line is gone.
        std::lock_guard lock(m_workerMutex);
        if (m_downloadThread)
            m_downloadThread->Post(CDownloadWorker::kDataWaiting);
    }
    m_rxText.Notify();
    if (m_events.portLost)
        m_events.portLost();
}

bool CRobotLink::PortUsable() { return m_portOpen.load() && m_port.IsOpen() && !m_port.LineLost(); }

void CRobotLink::SetFirmwareReceiver(std::function<void(int, const unsigned char*)> receiver)
{
    std::lock_guard lock(m_firmwareMutex);
    m_firmwareMode.store(static_cast<bool>(receiver));
    m_firmwareReceiver = std::move(receiver);
}

void CRobotLink::OnLinkTimer()
{
    if (!m_portOpen.load() || HasDownloadWorker())
        return;
    RefreshIndicator();
    if (SteadyMs() - m_lastRxTime.load() > kLivenessMs)
        m_robotHeard.store(false);
}

bool CRobotLink::WaitRobotHeard(std::chrono::milliseconds timeout)
{
    return m_rxText.WaitUntil(std::chrono::steady_clock::now() + timeout,
                              [this](const std::string&) {
                                  return m_robotHeard.load() || m_searchCancel.load() || !PortUsable();
                              }) &&
        m_robotHeard.load();
}

void CRobotLink::RefreshIndicator()
{
    if (m_events.indicator)
        m_events.indicator(m_portOpen.load(), m_robotHeard.load());
}

bool CRobotLink::HasDownloadWorker() const
{
    std::lock_guard lock(m_workerMutex);
    return m_downloadThread != nullptr;
}

// ---------------------------------------------------------------- sending

void CRobotLink::SendHex(std::string_view hex, const std::atomic<bool>* cancel)
{
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (cancel && cancel->load())
            return;
        const int value = Hex::ByteValue(hex.substr(i, 2));
        if (value < 0)
            continue;
        const uint8_t byte = static_cast<uint8_t>(value);
        const timespec written = MonotonicNow();
        m_port.Write(&byte, 1);
        PauseAfter(written, TOVIK_BYTE_PAUSE_MS);
    }
}

void CRobotLink::OnWriteByte(uint8_t byte)
{
    const timespec written = MonotonicNow();
    m_port.Write(&byte, 1);
    PauseAfter(written, TOVIK_BOOT_BYTE_PAUSE_MS);
}

CRobotLink::VersionAnswer CRobotLink::QueryRobotVersion(int* version)
{
    SendHex(TOVIK_CMD_VERSION);
    // A frame counts once the idle byte that follows it has come: AA, version, AA, 55.
    // A device that sends nothing but AA bytes (or any other noise) gives no version.
    int found = -1;
    m_rxText.WaitUntil(
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kVersionWaitMs), [&](std::string& text) {
            if (text.size() >= 8 && text.compare(0, 2, "AA") == 0 && text.compare(4, 2, "AA") == 0 &&
                text.compare(6, 2, "55") == 0 && Hex::ByteValue(std::string_view(text).substr(2, 2)) >= 0) {
                found = Hex::ByteValue(std::string_view(text).substr(2, 2));
                text.erase(0, 6);
                return true;
            }
            return false;
        });
    if (found < 0)
        return m_robotHeard.load() ? VersionAnswer::Garbled : VersionAnswer::Silent;
    if (version)
        *version = found;
    return found >= TOVIK_MIN_ROBOT_VERSION ? VersionAnswer::Accepted : VersionAnswer::TooOld;
}

CLinkResult CRobotLink::Refused(VersionAnswer answer, int version) const
{
    switch (answer) {
    case VersionAnswer::Accepted: return {true, {}};
    case VersionAnswer::Silent: return {false, {LinkMsg::ConnectionError}};
    case VersionAnswer::Garbled:
        return {false, {std::string(LinkMsg::ConnectionError) + "\r\n\r\n" + LinkMsg::NoVersionAnswer}};
    case VersionAnswer::TooOld: break;
    }
    char why[128];
    std::snprintf(why, sizeof why, LinkMsg::TooOldFirmware, version,
                  static_cast<unsigned>(TOVIK_MIN_ROBOT_VERSION));
    return {false, {std::string(LinkMsg::RobotVersion) + "\r\n\r\n" + why}};
}

CLinkResult CRobotLink::RunOrStop(bool run)
{
    if (m_downloading.load() || m_searching.load())
        return {};
    if (!m_portOpen.load()) {
        OpenConfiguredPort();
        RefreshIndicator();
        if (!m_portOpen.load())
            return {false, {LinkMsg::ConnectionError}};
    }
    if (run && m_programBroken.load())
        return {false, {LinkMsg::NoValidProgram}};
    int version = 0;
    if (VersionAnswer answer = QueryRobotVersion(&version); answer != VersionAnswer::Accepted)
        return Refused(answer, version);
    SendHex(run ? TOVIK_CMD_RUN : TOVIK_CMD_STOP);
    // RUN and STOP have no answer; a robot that took them goes on sending its idle bytes.
    if (!HeardAfterSending()) {
        char text[512];
        std::snprintf(text, sizeof text, LinkMsg::CommandUnheard, run ? "RUN" : "STOP");
        return {false, {text}};
    }
    return {true, {}};
}

bool CRobotLink::HeardAfterSending()
{
    // A byte the robot sent before it went quiet may still be on its way, so two are asked
    // for: a robot that is there sends one every TOVIK_IDLE_PERIOD_MS.
    const uint64_t enough = m_heardBytes.load() + 2;
    return m_rxText.WaitUntil(
               std::chrono::steady_clock::now() + std::chrono::milliseconds(AnswerWindow(kLivenessMs)),
               [&](const std::string&) { return m_heardBytes.load() >= enough || !PortUsable(); }) &&
        m_heardBytes.load() >= enough;
}

// ---------------------------------------------------------------- the port

CLinkResult CRobotLink::PortAlreadyOpen() const
{
    char text[96];
    std::snprintf(text, sizeof text, LinkMsg::AlreadyOpen, m_comPort.load());
    std::string first = text;
    if (!m_port.Device().empty())
        first += " (" + m_port.Device() + ")";
    return {false, {first, LinkMsg::CloseAndRetry}};
}

bool CRobotLink::OpenPort(int port)
{
    m_port.Configure(port, TOVIK_LINE_BAUD, TOVIK_LINE_DATA_BITS, 0, 0);
    m_port.SetDevice(m_portMap.DeviceOf(port));
    if (!m_port.CreateEvents() || !m_port.Open()) {
        m_portOpen.store(false);
        m_openError = m_port.LastErrorText();
        return false;
    }
    m_openError.clear();
    m_port.SetOwner(this);
    m_robotHeard.store(false);
    m_portOpen.store(true);
    return true;
}

CLinkResult CRobotLink::OpenConfiguredPort()
{
    if (m_searching.load())
        return {};
    m_keepOpen.store(true);
    if (m_portOpen.load())
        return PortAlreadyOpen();
    m_lastReopen = SteadyMs();
    return {OpenPort(m_comPort.load()), {}};
}

void CRobotLink::CloseDevice()
{
    if (m_portOpen.load()) {
        m_port.Shutdown();
        m_portOpen.store(false);
    }
    m_robotHeard.store(false);
    m_rxText.Clear();
    RefreshIndicator();
}

CLinkResult CRobotLink::ClosePort()
{
    if (m_searching.load())
        return {};
    m_keepOpen.store(false);
    CloseDevice();
    return {true, {}};
}

bool CRobotLink::KeepLinkAlive()
{
    if (!m_keepOpen.load() || m_searching.load() || m_downloading.load() || m_firmwareMode.load() ||
        HasDownloadWorker())
        return false;
    const int64_t now = SteadyMs();
    bool changed = false;
    if (m_portOpen.load() && m_port.LineLost()) {
        // A dead device never comes back; the same name may stand for a new one soon.
        CloseDevice();
        changed = true;
    }
    if (!m_portOpen.load() && now - m_lastReopen >= kReopenMs) {
        m_lastReopen = now;
        if (OpenPort(m_comPort.load())) {
            RefreshIndicator();
            changed = true;
        }
    }
    return changed;
}

void CRobotLink::DevicesChanged() { m_lastReopen = SteadyMs() - kReopenMs; }

CLinkResult CRobotLink::Reconnect()
{
    if (m_searching.load() || m_downloading.load() || m_firmwareMode.load() || HasDownloadWorker())
        return {};
    if (m_portOpen.load() && (m_port.LineLost() || !m_robotHeard.load()))
        CloseDevice();
    if (m_portOpen.load())
        return {true, {}};
    return OpenConfiguredPort();
}

std::vector<std::pair<int, std::string>> CRobotLink::Ports() const
{
    const size_t systemCount = m_portMap.SystemDevices().size();
    const int last = std::max<int>(CPortMap::kSearchPorts, static_cast<int>(systemCount));
    std::vector<std::pair<int, std::string>> ports;
    for (int port = 1; port <= last; ++port)
        ports.emplace_back(port, m_portMap.DeviceOf(port));
    return ports;
}

// ---------------------------------------------------------------- blocking flows

CLinkResult CRobotLink::Connect()
{
    if (!m_portOpen.load()) {
        CLinkResult opened = OpenConfiguredPort();
        if (!opened.ok) {
            CLinkResult failed{false, {LinkMsg::ConnectionError}};
            if (!m_openError.empty())
                failed.messages.push_back(m_openError);
            return failed;
        }
    }
    WaitRobotHeard(std::chrono::milliseconds(1000));
    return {true, {}};
}

CLinkResult CRobotLink::RunVersion(std::string& version)
{
    CLinkResult connected = Connect();
    if (!connected.ok)
        return connected;
    int found = -1;
    VersionAnswer answer = QueryRobotVersion(&found);
    if (found >= 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02X", found);
        version = digits;
    }
    return Refused(answer, found);
}

CLinkResult CRobotLink::RunCommand(bool run)
{
    CLinkResult connected = Connect();
    if (!connected.ok)
        return connected;
    return RunOrStop(run);
}

} // namespace tovik
