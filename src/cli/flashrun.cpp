#include "flashrun.h"

#include <unistd.h>

#include "link/linkmessages.h"
#include "robot/firmware/firmwareimages.h"

namespace tovik::cli {

namespace {

const char* ModelName(uint8_t announcement) { return announcement == TOVIK_BOOT_ANNOUNCE_15 ? "DD" : "EE"; }

} // namespace

CFlashRun::CFlashRun(CRobotLink& link, Options options, std::ostream& out, std::ostream& err)
    : m_link(link), m_options(options), m_out(out), m_err(err), m_update(*this, &BuiltInFirmware)
{
    m_terminal = isatty(STDERR_FILENO) == 1;
}

CFlashRun::~CFlashRun() { m_link.SetFirmwareReceiver({}); }

bool CFlashRun::Run(const std::atomic<bool>* cancel)
{
    m_link.SetFirmwareReceiver([this](int count, const unsigned char* bytes) { Receive(count, bytes); });
    CLinkResult connected = m_link.Connect();
    if (!connected.ok) {
        for (const std::string& message : connected.messages)
            m_err << message << '\n';
        m_err.flush();
        return false;
    }

    m_update.Start();
    m_update.OnNext(); // the teacher's NEXT: go on as soon as the robot is off
    while (!m_result) {
        if (cancel && cancel->load()) {
            EndProgressLine();
            m_err
                << (m_update.Step() == UpdateStep::Transfer
                        ? "cancelled during the transfer: the robot's firmware is incomplete; switch it off "
                          "and run the update again\n"
                        : "cancelled; nothing was written to the robot\n");
            m_err.flush();
            m_result = false;
            break;
        }
        std::vector<uint8_t> chunk;
        {
            std::unique_lock lock(m_mutex);
            Clock::time_point wake = Clock::now() + std::chrono::milliseconds(50);
            for (const auto& [timer, due] : m_timers)
                wake = std::min(wake, due);
            m_arrived.wait_until(lock, wake, [&] { return !m_chunks.empty(); });
            if (!m_chunks.empty()) {
                chunk = std::move(m_chunks.front());
                m_chunks.pop_front();
            }
        }
        if (!chunk.empty())
            Handle(chunk);
        if (!m_result)
            FireDueTimers();
        const UpdateStep step = m_update.Step();
        if (!m_result && (step == UpdateStep::PowerOff || step == UpdateStep::PowerOn) &&
            Clock::now() > m_stepDeadline)
            Fail(step == UpdateStep::PowerOff ? "the robot was not switched off in time"
                                              : "no boot loader greeted after the robot was switched on");
    }
    m_link.SetFirmwareReceiver({});
    return *m_result;
}

void CFlashRun::Receive(int count, const unsigned char* bytes)
{
    std::vector<uint8_t> chunk(bytes + 1, bytes + 1 + count);
    {
        std::lock_guard lock(m_mutex);
        m_chunks.push_back(std::move(chunk));
    }
    m_arrived.notify_one();
}

void CFlashRun::Handle(const std::vector<uint8_t>& chunk)
{
    for (uint8_t byte : chunk) {
        if (m_result)
            return;
        // A robot of another model than the run is for: refuse before the challenge.
        const bool announcement = byte == TOVIK_BOOT_ANNOUNCE_15 || byte == TOVIK_BOOT_ANNOUNCE_20;
        if (m_options.model != 0 && announcement && byte != m_options.model &&
            m_update.Step() == UpdateStep::PowerOn && m_update.Idle() && !m_update.AwaitingAnswer()) {
            Fail(std::string("the robot announces model ") + ModelName(byte) + ", not " +
                 ModelName(m_options.model) + "; nothing was sent");
            return;
        }
        const unsigned char buffer[2] = {0, byte};
        m_update.ReceiveData(1, buffer);
    }
}

void CFlashRun::FireDueTimers()
{
    const Clock::time_point now = Clock::now();
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second > now) {
            ++it;
            continue;
        }
        const UpdateTimer timer = it->first;
        m_timers.erase(it);
        m_update.OnTimer(timer);
        if (m_result)
            return;
        it = m_timers.begin(); // the handler may have changed the timers
    }
}

void CFlashRun::Fail(const std::string& text)
{
    EndProgressLine();
    m_err << text << '\n';
    m_err.flush();
    m_result = false;
}

void CFlashRun::EndProgressLine()
{
    if (m_terminal && m_percent >= 0) {
        m_err << '\n';
        m_percent = -1;
    }
}

void CFlashRun::WriteByte(uint8_t byte) { m_link.OnWriteByte(byte); }

void CFlashRun::StartTimer(UpdateTimer timer, int ms)
{
    m_timers[timer] = Clock::now() + std::chrono::milliseconds(ms);
}

void CFlashRun::StopTimer(UpdateTimer timer) { m_timers.erase(timer); }

void CFlashRun::ShowStep(UpdateStep step)
{
    switch (step) {
    case UpdateStep::PowerOff:
        m_stepDeadline = Clock::now() + m_options.switchWait;
        m_err << "1. Switch the robot's power off.\n";
        break;
    case UpdateStep::PowerOn:
        m_stepDeadline = Clock::now() + m_options.switchWait;
        m_err << "2. Switch the robot's power on.\n";
        break;
    case UpdateStep::Transfer:
        m_err << "3. Sending the firmware for model "
              << (m_update.ImageKind() == kFirmwareImageDD ? "DD" : "EE")
              << ": do not disconnect the robot.\n";
        break;
    case UpdateStep::Failed:
        Fail("4. The upgrade failed: switch the robot off and run the update again.");
        return;
    case UpdateStep::Complete:
        EndProgressLine();
        m_out << "4. The upgrade is complete.\n";
        m_out.flush();
        m_result = true;
        return;
    }
    m_err.flush();
}

void CFlashRun::ShowMessage(const std::string& text)
{
    if (text == LinkMsg::RobotPowerOff) {
        // Still talking: say it once and keep waiting for the silence.
        if (!m_askedPowerOff)
            m_err << text << '\n';
        m_err.flush();
        m_askedPowerOff = true;
        m_update.OnNext();
        return;
    }
    // The greeting went wrong, or why the transfer failed: the run cannot go on.
    Fail(text);
}

void CFlashRun::ShowProgress(int, int)
{
    const int percent = m_update.Percent();
    if (percent == m_percent)
        return;
    m_percent = percent;
    if (m_terminal)
        m_err << '\r' << percent << '%';
    else
        m_err << percent << "%\n";
    m_err.flush();
}

} // namespace tovik::cli
