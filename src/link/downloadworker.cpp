#include "downloadworker.h"

#include <sys/prctl.h>

namespace tovik {

CDownloadWorker::CDownloadWorker(IDownloadHost& host, std::vector<std::string> image,
                                 std::chrono::milliseconds answerTimeout)
    : m_exchange(host, std::move(image), m_stop), m_answerTimeout(answerTimeout)
{}

CDownloadWorker::~CDownloadWorker() { Stop(); }

void CDownloadWorker::Start()
{
    m_exchange.Progressed();
    m_thread = std::thread([this] { Run(); });
}

void CDownloadWorker::Stop()
{
    m_stop.store(true);
    m_queue.Post(kEndThread);
    if (m_thread.joinable() && !OnWorkerThread())
        m_thread.join();
}

void CDownloadWorker::Run()
{
    // The pauses between bytes are most of a download's time: ask the kernel
    // not to stretch them (the default slack adds 50 us to every sleep).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    for (;;) {
        const auto deadline = m_exchange.LastProgress() + m_answerTimeout;
        const auto now = std::chrono::steady_clock::now();
        std::optional<Message> message;
        if (m_exchange.Finished())
            message = m_queue.Wait();
        else
            message = m_queue.WaitFor(deadline > now ? deadline - now
                                                     : std::chrono::steady_clock::duration::zero());
        if (!message) {
            m_exchange.TimeOut();
            continue;
        }
        if (*message == kEndThread) {
            m_exchange.Reset();
            return;
        }
        m_exchange.Step();
    }
}

} // namespace tovik
