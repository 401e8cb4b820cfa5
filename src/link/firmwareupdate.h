#pragma once
// CFirmwareUpdate: the firmware updater's conversation with the robot's boot loader, without
// a window, so the wizard (Dlg_Tab in Osflash) and `tovik-cli flash` run the same exchange.
//
// The update goes through five steps: the robot must be switched off (the line falls
// silent), then on; its boot loader announces its model (DD or EE), the updater answers with
// a random challenge and checks the boot loader's reply; then the boot loader asks for the
// flash pages one by one ("!", or "@" for the last one again) and the updater sends them from
// the image of that model; FF FF ends the transfer. Too many resends, or a boot loader that
// stops asking, end on the failure step.
//
// The object owns no port, no clock and no screen: the host (IFirmwareUpdateHost) writes its
// bytes, runs its timers and shows its steps, messages and progress. Everything, received
// bytes included, is called on one thread (the host's user interface thread), in order.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "answerwindow.h"
#include "flashimage.h"

namespace tovik {

// The steps of the wizard; the numbers are the steps' own (the pictures follow them).
enum class UpdateStep : int {
    PowerOff = 0, // "switch the robot off"
    PowerOn = 1, // "switch it on": waiting for the boot loader's greeting
    Transfer = 2, // pages are being sent; do not disconnect
    Failed = 3, // the upgrade failed
    Complete = 4, // the upgrade is complete
};

enum class UpdateTimer : int {
    PowerWatch = 1, // a second without bytes: the robot is off
    NextWait = 2, // NEXT while the robot still talks: decide a second later
    Answer = 3, // the boot loader's answer to the challenge
    PageAnswer = 10, // the boot loader's request after a page
};

class IFirmwareUpdateHost {
public:
    virtual ~IFirmwareUpdateHost() = default;
    // One byte to the robot; the host pauses 1 ms after it, as the boot loader expects.
    virtual void WriteByte(uint8_t byte) = 0;
    // Starts (or restarts) a one-shot timer; its expiry comes back as OnTimer.
    virtual void StartTimer(UpdateTimer timer, int ms) = 0;
    virtual void StopTimer(UpdateTimer timer) = 0;
    // The screen of a step (called on every change, and at Start).
    virtual void ShowStep(UpdateStep step) = 0;
    // A message for the user, one of LinkMsg's texts (the GUI translates it); shown after
    // the current call has returned.
    virtual void ShowMessage(const std::string& text) = 0;
    // Bytes sent so far of the image's range (position may pass maximum after resends).
    virtual void ShowProgress(int position, int maximum) = 0;
};

class CFirmwareUpdate {
public:
    static constexpr int kPowerWatchMs = 1000;
    static constexpr int kNextWaitMs = 1000;
    static constexpr int kAnswerMs = 1000;
    static constexpr int kPageAnswerMs = 200;
    // The first request may take longer: a DD boot loader erases the application first.
    static constexpr int kFirstPageMs = 1500;
    static constexpr int kMaxResends = 3;
    // The environment variable that widens the boot loader's answer windows (answerwindow.h).
    static constexpr const char* kAnswerWindowVariable = tovik::kAnswerWindowVariable;

    using ImageSource = std::function<std::span<const std::string_view>(int imageKind)>;
    using ChallengeSource = std::function<uint8_t()>;

    // `images` gives the HEX lines of image 15 (model DD) and 20 (model EE).
    CFirmwareUpdate(IFirmwareUpdateHost& host, ImageSource images);

    // A challenge generator for tests; by default a generator seeded with the time of day
    // draws from the boot loader's range.
    void SetChallengeSource(ChallengeSource source) { m_challengeSource = std::move(source); }

    // The wizard opens: step 0, the robot counted as powered until a second of silence.
    void Start();
    // Received bytes, at positions 1..count of `bytes` (position 0 is no data byte).
    void ReceiveData(int count, const unsigned char* bytes);
    // One received byte in steps 1, 2 and 4.
    void ComPort1RxChar(uint8_t byte);
    // The NEXT button (step 0 only).
    void OnNext();
    void OnTimer(UpdateTimer timer);

    // The flash picture of the image chosen by m_imageKind.
    bool FillFlash();
    // Sends page m_page, or the end of the transfer when every page has been sent.
    void SendPage();

    UpdateStep Step() const { return m_step; }
    int ImageKind() const { return m_imageKind; }
    int Page() const { return m_page; }
    int RetryCount() const { return m_retryCount; }
    bool RobotPowered() const { return m_robotPowered; }
    bool Idle() const { return m_idle; }
    bool AwaitingAnswer() const { return m_awaitingAnswer; }
    uint8_t Challenge() const { return m_challenge; }
    int ProgressPos() const { return m_progressPos; }
    const CFlashImage& FlashImage() const { return m_flashImage; }
    // Percent of the image sent, 0..100, for a progress line.
    int Percent() const;

private:
    // `tellBootLoader`: the failure screen first writes its '@' bytes.
    void ShowDlg(UpdateStep step, bool tellBootLoader = true);
    void StartTransfer();
    void Greet(uint8_t announcement);
    void CheckAnswer(uint8_t answer);
    void Abort();
    uint8_t NextChallenge();

    IFirmwareUpdateHost& m_host;
    ImageSource m_images;
    ChallengeSource m_challengeSource;
    CFlashImage m_flashImage; // m_flash, m_minAddress, m_maxAddress
    int m_page = 0;
    int m_imageKind = TOVIK_BOOT_IMAGE_20;
    int m_progressPos = 0;
    UpdateStep m_step = UpdateStep::PowerOff;
    bool m_robotPowered = true;
    bool m_idle = true;
    uint8_t m_retryCount = 0;
    // The greeting exchange: the challenge written and whether its answer is awaited.
    bool m_awaitingAnswer = false;
    uint8_t m_challenge = 0;
};

} // namespace tovik
