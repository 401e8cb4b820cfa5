#pragma once
// CFlashRun: one firmware update from the command line, the same exchange the editor's
// wizard runs (CFirmwareUpdate), with the teacher in place of the NEXT button: the run asks
// for the robot to be switched off, goes on by itself once the line is silent, asks for it
// to be switched on, answers the boot loader and sends the pages with a progress line.
//
// It is the exchange's host: received bytes come from the link's reader thread into a queue
// and are handled on the calling thread, in order, between the timers. The link (its port
// already configured) is the caller's; the run opens the port and leaves firmware mode
// before it returns.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/firmwareupdate.h"
#include "link/robotlink.h"

namespace tovik::cli {

class CFlashRun : private IFirmwareUpdateHost {
public:
    struct Options {
        // The model every robot of this run must announce (DD or EE); 0 takes any.
        uint8_t model = 0;
        // How long a teacher has to switch the robot off, and then on.
        std::chrono::seconds switchWait{120};
    };

    CFlashRun(CRobotLink& link, Options options, std::ostream& out, std::ostream& err);
    ~CFlashRun() override;
    CFlashRun(const CFlashRun&) = delete;
    CFlashRun& operator=(const CFlashRun&) = delete;

    // Runs the update; true when the boot loader took the whole image. `cancel` (set from a
    // signal handler) stops waiting.
    bool Run(const std::atomic<bool>* cancel);

private:
    using Clock = std::chrono::steady_clock;

    // IFirmwareUpdateHost
    void WriteByte(uint8_t byte) override;
    void StartTimer(UpdateTimer timer, int ms) override;
    void StopTimer(UpdateTimer timer) override;
    void ShowStep(UpdateStep step) override;
    void ShowMessage(const std::string& text) override;
    void ShowProgress(int position, int maximum) override;

    void Receive(int count, const unsigned char* bytes); // on the reader thread
    void Handle(const std::vector<uint8_t>& chunk);
    void FireDueTimers();
    void Fail(const std::string& text);
    void EndProgressLine();

    CRobotLink& m_link;
    Options m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    CFirmwareUpdate m_update;
    std::map<UpdateTimer, Clock::time_point> m_timers;
    Clock::time_point m_stepDeadline;

    std::mutex m_mutex; // the received chunks
    std::condition_variable m_arrived;
    std::deque<std::vector<uint8_t>> m_chunks;

    std::optional<bool> m_result; // set when the run is over
    bool m_askedPowerOff = false;
    bool m_terminal = false;
    int m_percent = -1;
};

} // namespace tovik::cli
