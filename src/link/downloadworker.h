#pragma once
// CDownloadWorker: the thread a download runs on, driven by its message queue: kDataWaiting
// (received data is waiting; posted by the receive handler) lets the exchange take a step,
// kEndThread ends the thread at once. When the exchange makes no progress for the answer
// time-out (a robot that went silent) it fails rather than waiting for ever. The worker
// owns its exchange (CDownloadExchange); its owner stops it before going away.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "downloadexchange.h"
#include "messagequeue.h"

namespace tovik {

class IDownloadHost;

class CDownloadWorker {
public:
    enum Message : int { kDataWaiting = 0, kEndThread = 1324 };

    CDownloadWorker(IDownloadHost& host, std::vector<std::string> image,
                    std::chrono::milliseconds answerTimeout);
    ~CDownloadWorker();
    CDownloadWorker(const CDownloadWorker&) = delete;
    CDownloadWorker& operator=(const CDownloadWorker&) = delete;

    void Start();
    void Post(Message message) { m_queue.Post(message); }
    // Ends the thread: a byte being sent is the last one. Joins the thread
    // unless called on it.
    void Stop();
    bool OnWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void Run();

    std::atomic<bool> m_stop{false};
    CDownloadExchange m_exchange;
    std::chrono::milliseconds m_answerTimeout;
    CMessageQueue<Message> m_queue;
    std::thread m_thread;
};

} // namespace tovik
