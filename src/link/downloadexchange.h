#pragma once
// CDownloadExchange: the download and verify exchange with the robot as a state machine of
// its own, without a thread. Each Step takes one "received data is waiting" message and
// moves through the numbered states below; TimeOut is what happens when the exchange made
// no progress in time. The end is reported once through the host. CDownloadWorker runs one
// exchange on its thread; the tests drive one step by step. It copies the image and owns
// nothing else.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tovik {

class IDownloadHost;

class CDownloadExchange {
public:
    // The states, with the numbers the protocol's description gives them.
    enum class State {
        Begin = 0, // nothing sent yet: the begin-download command goes out
        Size = 1, // waits for RobotAck, then sends the image size
        Pages = 2, // waits for RobotAck before each 16-byte page and its checksum
        BeginVerify = 3, // waits for RobotAck after the last page, then asks for the image back
        VerifyMark = 4, // waits for the marker that opens the read-back, then "go on"
        Compare = 5, // waits for the whole read-back frame and compares it
        Done = 6, // waits for the robot's last RobotAck
    };
    static constexpr int kMaxRetries = 20;

    // `stop` cancels a byte being sent and any further step.
    CDownloadExchange(IDownloadHost& host, std::vector<std::string> image, const std::atomic<bool>& stop);

    void Step();
    void TimeOut();
    // Back to the start state, as an ended thread leaves it.
    void Reset();

    State GetState() const { return m_state; }
    int Page() const { return m_page; }
    int Retries() const { return m_retries; }
    // The end has been reported; later messages are ignored.
    bool Finished() const { return m_finished; }
    std::chrono::steady_clock::time_point LastProgress() const { return m_lastProgress; }
    // The exchange moved on: the answer time-out counts from now.
    void Progressed();

private:
    void Fail(const std::string& why);
    void Succeed();
    void Send(const std::string& hex);
    // Why an answer that is not `expected` ends the exchange.
    std::string WrongAnswer(std::string_view expected);

    IDownloadHost& m_host;
    std::vector<std::string> m_image;
    const std::atomic<bool>& m_stop;
    State m_state = State::Begin;
    int m_retries = 0;
    int m_page = 0;
    int m_sent = 0; // bytes written to the robot in this exchange
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_lastProgress;
};

} // namespace tovik
