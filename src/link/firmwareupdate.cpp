#include "firmwareupdate.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "linkmessages.h"

namespace tovik {

CFirmwareUpdate::CFirmwareUpdate(IFirmwareUpdateHost& host, ImageSource images)
    : m_host(host), m_images(std::move(images))
{}

uint8_t CFirmwareUpdate::NextChallenge()
{
    if (m_challengeSource)
        return m_challengeSource();
    // Seeded with the time of day, as every opening of the wizard should greet differently.
    static std::minstd_rand generator(static_cast<unsigned>(
        std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1)));
    std::uniform_int_distribution<int> range(TOVIK_BOOT_CHALLENGE_MIN, TOVIK_BOOT_CHALLENGE_MAX);
    return static_cast<uint8_t>(range(generator));
}

void CFirmwareUpdate::Start()
{
    m_page = 0;
    m_retryCount = 0;
    m_idle = true;
    m_robotPowered = true;
    m_awaitingAnswer = false;
    m_progressPos = 0;
    m_imageKind = TOVIK_BOOT_IMAGE_20;
    ShowDlg(UpdateStep::PowerOff);
    m_host.StartTimer(UpdateTimer::PowerWatch, kPowerWatchMs);
}

int CFirmwareUpdate::Percent() const
{
    const int total = m_flashImage.MaxAddress() + 1;
    if (total <= 0)
        return 0;
    const int percent = static_cast<int>(int64_t(m_progressPos) * 100 / total);
    return percent > 100 ? 100 : percent;
}

void CFirmwareUpdate::ShowDlg(UpdateStep step, bool tellBootLoader)
{
    m_step = step;
    if (step != UpdateStep::Transfer)
        m_host.StopTimer(UpdateTimer::PageAnswer);
    if (step == UpdateStep::Failed && tellBootLoader) {
        // Tells a boot loader that may still wait for a page that nothing more comes.
        for (int i = 0; i < TOVIK_BOOT_FAIL_COUNT; ++i)
            m_host.WriteByte(TOVIK_BOOT_RESEND);
    }
    m_host.ShowStep(step);
    if (step == UpdateStep::Transfer)
        m_host.ShowProgress(m_progressPos, m_flashImage.MaxAddress());
}

void CFirmwareUpdate::ReceiveData(int count, const unsigned char* bytes)
{
    for (int i = 1; i <= count; ++i) {
        if (m_step == UpdateStep::PowerOff || m_step == UpdateStep::Failed) {
            m_host.StartTimer(UpdateTimer::PowerWatch, kPowerWatchMs);
            m_robotPowered = true;
        } else {
            ComPort1RxChar(bytes[i]);
        }
    }
}

void CFirmwareUpdate::OnNext()
{
    if (m_step != UpdateStep::PowerOff)
        return;
    if (!m_robotPowered)
        ShowDlg(UpdateStep::PowerOn);
    else
        m_host.StartTimer(UpdateTimer::NextWait, kNextWaitMs);
}

void CFirmwareUpdate::OnTimer(UpdateTimer timer)
{
    m_host.StopTimer(timer);
    switch (timer) {
    case UpdateTimer::PowerWatch: m_robotPowered = false; break;
    case UpdateTimer::NextWait:
        if (m_step != UpdateStep::PowerOff)
            break;
        if (m_robotPowered)
            m_host.ShowMessage(LinkMsg::RobotPowerOff);
        else
            ShowDlg(UpdateStep::PowerOn);
        break;
    case UpdateTimer::Answer:
        // The greeting is over: a later announcement (the robot switched off and on again)
        // starts a new one instead of being taken for the answer.
        m_awaitingAnswer = false;
        m_host.ShowMessage(LinkMsg::UpdateGreetingSilent);
        break;
    case UpdateTimer::PageAnswer:
        if (static_cast<int>(m_step) < static_cast<int>(UpdateStep::Complete) &&
            m_step != UpdateStep::Failed) {
            m_idle = true;
            ShowDlg(UpdateStep::Failed);
            m_host.ShowMessage(LinkMsg::UpdateBrokenOff);
        }
        break;
    }
}

void CFirmwareUpdate::ComPort1RxChar(uint8_t byte)
{
    // 1. The answer to our challenge.
    if (m_awaitingAnswer) {
        m_host.StopTimer(UpdateTimer::Answer);
        m_awaitingAnswer = false;
        CheckAnswer(byte);
        return;
    }
    // 2. The boot loader announces its model.
    if (m_idle && (byte == TOVIK_BOOT_ANNOUNCE_15 || byte == TOVIK_BOOT_ANNOUNCE_20)) {
        Greet(byte);
        return;
    }
    // 3. Too many resends: give up and tell the boot loader so.
    if (m_retryCount > kMaxResends && !m_idle) {
        Abort();
        return;
    }
    // 4. Page requests while the transfer runs.
    if (m_idle)
        return;
    if (byte == TOVIK_BOOT_NEXT_PAGE) {
        SendPage();
        ++m_page;
    } else if (byte == TOVIK_BOOT_RESEND) {
        if (m_page > 0)
            --m_page;
        ++m_retryCount;
        SendPage();
        ++m_page;
    }
}

void CFirmwareUpdate::Greet(uint8_t announcement)
{
    m_imageKind = announcement == TOVIK_BOOT_ANNOUNCE_15 ? TOVIK_BOOT_IMAGE_15 : TOVIK_BOOT_IMAGE_20;
    m_challenge = NextChallenge();
    m_host.WriteByte(m_challenge);
    m_host.StartTimer(UpdateTimer::Answer, AnswerWindow(kAnswerMs));
    m_awaitingAnswer = true;
}

void CFirmwareUpdate::CheckAnswer(uint8_t answer)
{
    if (answer == static_cast<uint8_t>(m_challenge + TOVIK_BOOT_OFFSET_PLAIN)) {
        StartTransfer();
    } else if (answer == static_cast<uint8_t>(m_challenge + TOVIK_BOOT_OFFSET_COMMAND)) {
        m_host.WriteByte(TOVIK_BOOT_EXTRA_COMMAND);
        StartTransfer();
    } else {
        m_host.ShowMessage(LinkMsg::UpdateGreetingWrong);
    }
}

void CFirmwareUpdate::StartTransfer()
{
    if (!FillFlash()) {
        // Our own images always convert; should one not, nothing is sent and the failure
        // screen says so instead of leaving the pupil waiting.
        m_idle = true;
        ShowDlg(UpdateStep::Failed, false);
        m_host.ShowMessage(LinkMsg::UpdateImageDamaged);
        return;
    }
    m_page = 0;
    m_retryCount = 0;
    m_progressPos = 0;
    m_idle = false;
    ShowDlg(UpdateStep::Transfer);
    // A boot loader that never asks for the first page would leave the transfer screen,
    // which has no button, open for ever.
    m_host.StartTimer(UpdateTimer::PageAnswer, AnswerWindow(kFirstPageMs));
}

void CFirmwareUpdate::Abort()
{
    m_host.StopTimer(UpdateTimer::PageAnswer);
    m_host.WriteByte(TOVIK_BOOT_END);
    m_host.WriteByte(TOVIK_BOOT_END);
    m_idle = true;
    for (int i = 0; i < TOVIK_BOOT_ABORT_COUNT; ++i)
        m_host.WriteByte(TOVIK_BOOT_ABORT);
    ShowDlg(UpdateStep::Failed);
    m_host.ShowMessage(LinkMsg::UpdateDisturbed);
}

bool CFirmwareUpdate::FillFlash()
{
    std::span<const std::string_view> lines;
    if (m_images)
        lines = m_images(m_imageKind);
    return m_flashImage.FillFlash(lines);
}

void CFirmwareUpdate::SendPage()
{
    if (m_flashImage.MaxAddress() < CFlashImage::kPageSize * m_page) {
        m_host.WriteByte(TOVIK_BOOT_END);
        m_host.WriteByte(TOVIK_BOOT_END);
        m_page = 0;
        m_idle = true;
        ShowDlg(UpdateStep::Complete);
        return;
    }
    m_host.StopTimer(UpdateTimer::PageAnswer);
    const CFlashImage::Frame frame = m_flashImage.PageFrame(m_page);
    for (int i = 0; i < CFlashImage::kFrameSize; ++i) {
        m_host.WriteByte(frame[static_cast<size_t>(i)]);
        if (i >= 2 && i < 2 + CFlashImage::kPageSize)
            ++m_progressPos;
    }
    m_host.ShowProgress(m_progressPos, m_flashImage.MaxAddress());
    m_host.StartTimer(UpdateTimer::PageAnswer, AnswerWindow(kPageAnswerMs));
}

} // namespace tovik
