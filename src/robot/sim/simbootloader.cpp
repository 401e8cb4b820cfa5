/*
 * Plays the controller's boot loader as a state machine fed one received byte at a time. PowerOn
 * announces the model. Byte answers the challenge, waits for the erase command on the DD model,
 * and then gathers fixed-size frames. Frame undoes the complemented positions of each full frame,
 * checks its sum and page range, and either stores the page or asks for it again. Page 0 is held
 * in m_firstPage and is copied into flash only on the closing FF FF, so FirmwareWhole turns true
 * only after a finished transfer.
 */
#include "simbootloader.h"

#include <algorithm>

#include "actiontext.h"

namespace tovik {

namespace {

// True when the offset is listed in TOVIK_BOOT_COMPLEMENTED; bytes at those offsets arrive as 0xFF
// minus their value.
bool Complemented(int offset)
{
    static constexpr unsigned char kPositions[] = TOVIK_BOOT_COMPLEMENTED;
    for (unsigned char p : kPositions)
        if (p == offset)
            return true;
    return false;
}

} // namespace

CSimBootLoader::CSimBootLoader(Options options, Send send, Log log)
    : m_options(options), m_send(std::move(send)), m_log(std::move(log))
{
    // The flash picture starts fully erased, every byte 0xFF.
    m_flash.fill(0xFF);
}

void CSimBootLoader::PowerOn()
{
    // Power-on clears the frame and the transfer counters but leaves m_flash and m_firmwareWhole
    // alone, so a broken update stays broken across a power cycle.
    m_frameLength = 0;
    m_lastRequest = 0;
    m_pagesWritten = 0;
    m_haveFirstPage = false;
    m_state = State::Greeting;
    m_log("BOOT ANNOUNCE " + HexByte(m_options.model));
    m_send(m_options.model);
    // A silent loader still sends its announcement before it halts.
    if (m_options.silent)
        m_state = State::Halted;
}

void CSimBootLoader::Ask(uint8_t request)
{
    m_lastRequest = request;
    m_send(request);
}

void CSimBootLoader::BeginTransfer()
{
    // The mark goes first: from here on the firmware below is not whole.
    for (int a = 0; a < TOVIK_BOOT_PAGE_SIZE; ++a)
        m_flash[static_cast<size_t>(a)] = 0xFF;
    // Page 0 is cleared and the whole mark dropped before the first request, so an update that
    // breaks off at any point leaves FirmwareWhole false.
    m_firmwareWhole = false;
    m_state = State::Transfer;
    Ask(TOVIK_BOOT_NEXT_PAGE);
}

void CSimBootLoader::Byte(uint8_t byte)
{
    switch (m_state) {
    case State::Greeting: {
        // Only a challenge starts the update, as on the chip: an editor's commands to a
        // robot just switched on are no greeting.
        if (byte < TOVIK_BOOT_CHALLENGE_MIN || byte > TOVIK_BOOT_CHALLENGE_MAX)
            return;
        const bool dd = m_options.model == TOVIK_BOOT_ANNOUNCE_15;
        uint8_t answer =
            static_cast<uint8_t>(byte + (dd ? TOVIK_BOOT_OFFSET_COMMAND : TOVIK_BOOT_OFFSET_PLAIN));
        // The wrong answer is one above the right one, and the loader then halts.
        if (m_options.wrongAnswer)
            answer = static_cast<uint8_t>(answer + 1);
        m_log("BOOT CHALLENGE " + HexByte(byte) + " ANSWER " + HexByte(answer));
        m_send(answer);
        if (m_options.wrongAnswer) {
            m_state = State::Halted;
        } else if (dd) {
            m_state = State::Erase;
        } else {
            BeginTransfer();
        }
        return;
    }
    case State::Erase:
        if (byte != TOVIK_BOOT_EXTRA_COMMAND)
            return;
        // The erase clears everything below kBootStart and leaves the boot loader's own area
        // untouched.
        for (int a = 0; a < kBootStart; ++a)
            m_flash[static_cast<size_t>(a)] = 0xFF;
        m_log("BOOT ERASE");
        BeginTransfer();
        return;
    case State::Transfer:
        m_frame[static_cast<size_t>(m_frameLength++)] = byte;
        // FF FF counts as the end only in the first two bytes of a frame; the same pair later in a
        // frame is page data.
        if (m_frameLength == 2 && m_frame[0] == TOVIK_BOOT_END && m_frame[1] == TOVIK_BOOT_END) {
            m_frameLength = 0;
            if (m_lastRequest == TOVIK_BOOT_RESEND || !m_haveFirstPage) {
                // The updater gave up on a page we refused, or ended without a first page: the
                // firmware is not whole.
                m_log("BOOT ABORTED");
                m_state = State::Halted;
            } else {
                std::copy(m_firstPage.begin(), m_firstPage.end(), m_flash.begin());
                m_firmwareWhole = true;
                m_log("BOOT DONE " + std::to_string(m_pagesWritten));
                m_state = State::Done;
            }
            return;
        }
        if (m_frameLength == kFrameSize) {
            m_frameLength = 0;
            Frame();
        }
        return;
    case State::Done:
    case State::Halted: return;
    }
}

void CSimBootLoader::Frame()
{
    // The first two bytes give the page number, high byte first: 00 03 is page 3.
    const int page = m_frame[0] << 8 | m_frame[1];
    std::array<uint8_t, TOVIK_BOOT_PAGE_SIZE> plain{};
    // The checksum is the 8-bit sum of the restored bytes, and it must equal the frame's last
    // byte.
    uint8_t sum = 0;
    for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i) {
        const uint8_t sent = m_frame[static_cast<size_t>(2 + i)];
        plain[static_cast<size_t>(i)] = Complemented(i) ? static_cast<uint8_t>(0xFF - sent) : sent;
        sum = static_cast<uint8_t>(sum + plain[static_cast<size_t>(i)]);
    }
    // A page that would reach into the boot loader's area is refused like a bad sum.
    const bool fits = (page + 1) * TOVIK_BOOT_PAGE_SIZE <= kBootStart;
    if (m_options.resendStorm || sum != m_frame[kFrameSize - 1] || !fits) {
        m_log("BOOT BAD_PAGE " + std::to_string(page));
        Ask(TOVIK_BOOT_RESEND);
        return;
    }
    if (page == 0) {
        m_firstPage = plain;
        m_haveFirstPage = true;
    } else {
        for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
            m_flash[static_cast<size_t>(page * TOVIK_BOOT_PAGE_SIZE + i)] = plain[static_cast<size_t>(i)];
    }
    // Page 0 is counted here as well, although it reaches flash only at the end.
    ++m_pagesWritten;
    m_log("BOOT PAGE " + std::to_string(page));
    Ask(TOVIK_BOOT_NEXT_PAGE);
}

} // namespace tovik
