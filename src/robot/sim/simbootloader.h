// CSimBootLoader: the robot controller's boot loader as the simulator plays it.
//
// After power-on it announces its model (DD or EE), answers the updater's challenge with
// the model's offset (an EE boot loader starts at once, a DD one first waits for the erase
// command), then asks for the flash pages with "!", checks each frame's checksum (asking
// "@" for the page again when it is wrong) and keeps the pages in its flash picture. FF FF
// after an accepted page ends the update; FF FF after a refused one is the updater giving
// up. The object only decides: the simulator feeds it bytes, sends what it says through a
// callback and decides what a quiet line means (Waiting() tells).
//
// As on the chip, page 0 (the firmware's reset vector) is erased when the transfer starts
// and written last, after the final FF FF: FirmwareWhole() is that mark. A robot whose update
// broke off has no firmware to start, and its boot loader waits for the next update however
// long it takes. The simulated robot starts with a whole firmware (the one it plays) and an
// empty flash picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/robotconst.h"

namespace tovik {

class CSimBootLoader {
public:
    static constexpr int kBootStart = 0x1C00; // the boot loader's own kilobyte begins here
    static constexpr int kFrameSize = 2 + TOVIK_BOOT_PAGE_SIZE + 1;

    struct Options {
        uint8_t model = TOVIK_BOOT_ANNOUNCE_20; // DD or EE
        bool wrongAnswer = false; // answers the challenge with a wrong byte
        bool silent = false; // announces, then says nothing more
        bool resendStorm = false; // asks for every page again
    };

    enum class State {
        Greeting, // announced; waiting for the challenge
        Erase, // answered (DD); waiting for the erase command
        Transfer, // asking for pages
        Done, // the update ended well: the new firmware may start
        Halted, // silent, or given up on: waits for the next power cycle
    };

    using Send = std::function<void(uint8_t)>;
    using Log = std::function<void(const std::string&)>;

    CSimBootLoader(Options options, Send send, Log log);

    // Power-on: announces the model (the flash keeps what it held).
    void PowerOn();
    void Byte(uint8_t byte);

    State GetState() const { return m_state; }
    // Nothing has been touched yet: a quiet line lets the firmware start, if it is whole.
    bool Waiting() const { return m_state == State::Greeting || m_state == State::Erase; }
    // The firmware's first page is in place: no update broke off since the last whole one.
    bool FirmwareWhole() const { return m_firmwareWhole; }
    bool Silent() const { return m_options.silent; }
    const std::array<uint8_t, TOVIK_BOOT_FLASH_SIZE>& Flash() const { return m_flash; }
    int PagesWritten() const { return m_pagesWritten; }

private:
    void Frame();
    void Ask(uint8_t request);
    void BeginTransfer();

    Options m_options;
    Send m_send;
    Log m_log;
    State m_state = State::Halted;
    std::array<uint8_t, TOVIK_BOOT_FLASH_SIZE> m_flash{};
    std::array<uint8_t, kFrameSize> m_frame{};
    int m_frameLength = 0;
    uint8_t m_lastRequest = 0;
    int m_pagesWritten = 0;
    bool m_firmwareWhole = true;
    std::array<uint8_t, TOVIK_BOOT_PAGE_SIZE> m_firstPage{}; // page 0, written last
    bool m_haveFirstPage = false;
};

} // namespace tovik
