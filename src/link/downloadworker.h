#pragma once
// CDownloadWorker: the download and verify exchange with the robot, on its
// own thread, driven by its message queue.
//
// Messages: kDataWaiting (received data is waiting; posted by the receive
// handler) and kEndThread (end at once). Each data message takes one step of
// the numbered states: 0 begin, 1 size, 2 pages, 3 begin verification,
// 4 "go on", 5 compare the read-back, 6 done. The end is reported once
// through the host; afterwards the worker only waits for kEndThread. When
// the exchange makes no progress for the answer time-out (a robot that went
// silent) it fails rather than waiting for ever. The worker copies the image
// and owns nothing else; its owner stops it before going away.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "messagequeue.h"

namespace tovik {

class IDownloadHost;

class CDownloadWorker {
public:
    enum Message : int { kDataWaiting = 0, kEndThread = 1324 };
    static constexpr int kMaxRetries = 20;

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

    // One step for one data message, as the thread takes it; public so that
    // tests can drive the states without a thread.
    void Step();
    // What the thread does when the exchange made no progress in time.
    void TimeOut();

    int State() const { return m_state; }
    int Page() const { return m_page; }
    int Retries() const { return m_retries; }
    bool Finished() const { return m_finished; }

private:
    void Run();
    void Reset();
    void Fail(const std::string& why);
    void Succeed();
    void Send(const std::string& hex);
    // Why an answer that is not `expected` ends the exchange.
    std::string WrongAnswer(std::string_view expected);
    void Progressed();

    IDownloadHost& m_host;
    std::vector<std::string> m_image;
    std::chrono::milliseconds m_answerTimeout;
    CMessageQueue<Message> m_queue;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    int m_state = 0;
    int m_retries = 0;
    int m_page = 0;
    int m_sent = 0; // bytes written to the robot in this exchange
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_lastProgress;
};

} // namespace tovik
