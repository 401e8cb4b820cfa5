// CRobotLink: the download flow (DOWN, the worker's end, the blocking run).
#include <algorithm>

#include "core/bytecodecompiler.h"
#include "core/robotconst.h"
#include "downloadworker.h"
#include "linkmessages.h"
#include "robotlink.h"

namespace tovik {

void CRobotLink::ProgressShow(bool show, int mode)
{
    if (m_events.progressShow)
        m_events.progressShow(show, mode);
}

void CRobotLink::ProgressLine(int line, const std::string& text)
{
    if (line == 2)
        m_verifying.store(!text.empty());
    if (m_events.progressLine)
        m_events.progressLine(line, text);
}

void CRobotLink::ProgressRange(int maximum)
{
    m_progressMax.store(maximum);
    if (m_events.progressRange)
        m_events.progressRange(maximum);
}

void CRobotLink::DownloadFinished(bool success, const std::string& why)
{
    {
        std::lock_guard lock(m_failMutex);
        m_failReason = success ? std::string() : why;
    }
    {
        std::lock_guard lock(m_doneMutex);
        m_doneResult = success ? 1 : 0;
    }
    m_doneChanged.notify_all();
    if (m_events.downloadFinished)
        m_events.downloadFinished(success);
}

void CRobotLink::StopWorker()
{
    std::unique_ptr<CDownloadWorker> worker;
    {
        std::lock_guard lock(m_workerMutex);
        worker = std::move(m_downloadThread);
    }
    if (!worker)
        return;
    if (worker->OnWorkerThread()) {
        // Ended from inside its own callback: it cannot join itself.
        worker->Post(CDownloadWorker::kEndThread);
        m_retiredWorker = std::move(worker);
        return;
    }
    worker->Stop(); // joins; a page being sent stops after its current byte
}

// The end of a download as far as the state goes: no worker, no progress,
// nothing received left over, not busy.
void CRobotLink::EndDownloadState()
{
    StopWorker();
    ProgressShow(false, 0);
    ProgressLine(1, "");
    ProgressLine(2, "");
    m_compiledCount.store(0);
    m_rxText.Clear();
}

CLinkResult CRobotLink::OnDown(IDownloadSource& source)
{
    if (m_downloading.load() || m_searching.load())
        return {false, {LinkMsg::CurrentDownload}};
    if (!PortUsable() || !m_robotHeard.load())
        return {false, {LinkMsg::ConnectionError}};
    m_rxText.Clear();

    const CDownloadCheck check = source.CheckProgram();
    if (check.chipCount == 0)
        return {false, check.message.empty() ? std::vector<std::string>{} : std::vector{check.message}};
    if (!source.RebuildVariables())
        return {false, {LinkMsg::VariableDefine}};
    if (!source.CheckVariableUse()) {
        std::string problem = source.VariableUseProblem();
        return {false,
                {problem.empty() ? std::string(LinkMsg::UndefinedVariable)
                                 : std::string(LinkMsg::UndefinedVariable) + "\r\n\r\n" + problem}};
    }
    int version = 0;
    if (VersionAnswer answer = QueryRobotVersion(&version); answer != VersionAnswer::Accepted)
        return Refused(answer, version);

    {
        std::lock_guard lock(m_failMutex);
        m_failReason.clear();
    }
    m_downloading.store(true);
    m_retiredWorker.reset();
    ProgressShow(true, 0);
    m_compiledCount.store(0);
    ProgressLine(1, LinkMsg::Compiling);
    ProgressRange(8 * (check.chipCount - 2));
    m_compiledCount.store(1);

    m_image = source.CompileImage(m_compiledCount);
    // The size rule, then padding to whole pages.
    const std::string refused = CBytecodeCompiler::FinishImage(m_image);
    std::vector<uint8_t> bytes;
    if (!refused.empty() || !CBytecodeCompiler::ImageBytes(m_image, bytes)) {
        // An image entry that is no byte (a placeholder only an unchecked
        // program leaves) is never sent to the robot.
        EndDownloadState();
        m_downloading.store(false);
        if (!refused.empty())
            return {false, {refused}};
        return {false, {std::string(LinkMsg::DownloadFail) + "\r\n\r\n" + LinkMsg::FailReason::NotBytes}};
    }

    StopWorker();
    {
        std::lock_guard lock(m_doneMutex);
        m_doneResult = -1;
    }
    auto worker =
        std::make_unique<CDownloadWorker>(static_cast<IDownloadHost&>(*this), m_image, m_answerTimeout);
    worker->Start();
    {
        std::lock_guard lock(m_workerMutex);
        m_downloadThread = std::move(worker);
    }
    return {true, {}};
}

CLinkResult CRobotLink::OnDownloadDone(bool success)
{
    // A second notice of the same end (Cancel racing the worker) is ignored.
    if (!m_downloading.load() && !HasDownloadWorker())
        return {};
    EndDownloadState();
    std::string why;
    {
        // No reason from the worker: the download was ended from outside (Cancel, Ctrl+C).
        std::lock_guard lock(m_failMutex);
        why = m_failReason.empty() ? LinkMsg::FailReason::Cancelled : m_failReason;
        m_failReason.clear();
    }
    CLinkResult result{
        success,
        {success ? std::string(LinkMsg::DownloadOk) : std::string(LinkMsg::DownloadFail) + "\r\n\r\n" + why}};
    m_rxText.Clear();
    // The robot dropped its program when the download began; it keeps none until one succeeds.
    m_programBroken.store(!success);
    m_downloading.store(false);
    return result;
}

CLinkResult CRobotLink::RunDownload(IDownloadSource& source, const std::function<void(int)>& progress,
                                    const std::atomic<bool>* cancel)
{
    CLinkResult connected = Connect();
    if (!connected.ok)
        return connected;
    CLinkResult started = OnDown(source);
    if (!started.ok)
        return started;
    int lastPercent = -1;
    bool success = false;
    for (;;) {
        std::unique_lock lock(m_doneMutex);
        const bool ended =
            m_doneChanged.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_doneResult >= 0; });
        if (ended) {
            success = m_doneResult == 1;
            break;
        }
        lock.unlock();
        if (cancel && cancel->load())
            break;
        if (progress) {
            // Sending is the first half, the comparison the second.
            const int image = std::max<int>(1, static_cast<int>(m_image.size()));
            const int done = m_compiledCount.load();
            const int range = std::max(1, m_progressMax.load());
            const int percent = m_verifying.load() ? 50 + 50 * std::min(done, image) / image
                                                   : 50 * std::min(done, range) / range;
            if (percent > lastPercent)
                progress(lastPercent = percent); // the bar restarts for the verification
        }
    }
    if (success && progress && lastPercent < 100)
        progress(100);
    return OnDownloadDone(success);
}

} // namespace tovik
