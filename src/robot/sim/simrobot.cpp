/*
 * Runs the simulated robot's loop on the pty master. Each pass applies a power switch, moves the
 * boot loader or the serial exchange on by time, advances the program and flushes queued output.
 * It then sleeps in ppoll until input arrives, there is room to write, or the next due time comes.
 * Received bytes go to the boot loader while m_inBoot is set and otherwise to the tovik_rs
 * exchange, whose callbacks write the EEPROM, start and stop the program and report events as LINK
 * lines. Everything sent waits in m_pending until Flush writes it.
 */
#include "simrobot.h"

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "core/robotconst.h"
#include "monotonicclock.h"

namespace tovik {

namespace {

// Unknown event codes print as EVENT.
const char* EventName(uint8_t event)
{
    switch (event) {
    case TOVIK_RS_EV_VERSION: return "VERSION";
    case TOVIK_RS_EV_RUN: return "RUN";
    case TOVIK_RS_EV_STOP: return "STOP";
    case TOVIK_RS_EV_DOWNLOAD: return "DOWNLOAD";
    case TOVIK_RS_EV_SIZE: return "SIZE";
    case TOVIK_RS_EV_BAD_SIZE: return "BAD_SIZE";
    case TOVIK_RS_EV_PAGE: return "PAGE";
    case TOVIK_RS_EV_BAD_PAGE: return "BAD_PAGE";
    case TOVIK_RS_EV_STORED: return "STORED";
    case TOVIK_RS_EV_VERIFY: return "VERIFY";
    case TOVIK_RS_EV_READBACK: return "READBACK";
    case TOVIK_RS_EV_VERIFY_OK: return "VERIFY_OK";
    case TOVIK_RS_EV_VERIFY_FAIL: return "VERIFY_FAIL";
    case TOVIK_RS_EV_TIMEOUT: return "TIMEOUT";
    default: return "EVENT";
    }
}

} // namespace

CSimRobot::CSimRobot(Options options, const CSimInputs& inputs, CSimLog& log)
    : m_options(std::move(options)),
      m_log(log),
      m_program(m_eeprom.data(), static_cast<uint16_t>(m_eeprom.size()), inputs, log, m_options.program),
      m_boot(
          m_options.boot, [this](uint8_t byte) { Send(this, byte); },
          [this](const std::string& text) { LinkLine(text); })
{
    m_eeprom.fill(0xFF); // an erased EEPROM
    m_io.ctx = this;
    m_io.send = &Send;
    m_io.eeprom_write = &EepromWrite;
    m_io.readback = &Readback;
    m_io.run = &RunProgram;
    m_io.stop = &StopProgram;
    m_io.event = &Event;
    tovik_rs_init(&m_rs, m_options.version);
    // A silent robot starts muted, so Send drops every byte and nothing reaches the line.
    m_mute = m_options.silent;
}

CSimRobot::~CSimRobot() = default;

bool CSimRobot::Open(std::string& error)
{
    if (!m_pty.Open(m_options.link, error))
        return false;
    m_master = m_pty.Master();
    return true;
}

void CSimRobot::Run(const std::atomic<bool>& quit, const std::atomic<int>* powerSwitches)
{
    m_startUs = NowUs();
    m_nextIdleUs = m_startUs;
    // Power presses are counted, and each pass applies at most one of them, so several quick
    // presses are worked off one pass at a time.
    int switches = powerSwitches ? powerSwitches->load() : 0;
    while (!quit.load()) {
        m_nowUs = NowUs();
        if (powerSwitches && powerSwitches->load() != switches) {
            ++switches;
            SwitchPower();
        }
        if (m_inBoot) {
            if (m_boot.GetState() == CSimBootLoader::State::Done) {
                WriteFlash();
                StartFirmware();
            } else if (m_boot.Waiting() &&
                       m_nowUs - std::max(m_lastRxUs, m_bootSinceUs) > kBootWaitMs * 1000ull) {
                // A whole firmware starts after the quiet period; a broken one is reported once,
                // and the loader keeps waiting.
                if (m_boot.FirmwareWhole()) {
                    LinkLine("BOOT TIMEOUT");
                    StartFirmware();
                } else if (!m_bootToldNoFirmware) {
                    // Half a firmware never starts: the boot loader waits for an update.
                    LinkLine("BOOT NO_FIRMWARE");
                    m_bootToldNoFirmware = true;
                }
            }
        } else if (!m_powered) {
            // Off: nothing to send, nothing to run.
        } else if (tovik_rs_idle(&m_rs)) {
            // An idle byte goes out only when the queue is empty and its period has passed, so
            // idle bytes never pile up behind other output.
            if (!m_mute && m_pending.empty() && m_nowUs >= m_nextIdleUs) {
                m_pending.push_back(static_cast<char>(TOVIK_IDLE_BYTE));
                m_nextIdleUs = m_nowUs + TOVIK_IDLE_PERIOD_MS * 1000;
            }
        } else if (m_nowUs - m_lastRxUs > TOVIK_RS_TIMEOUT_MS * 1000ull) {
            // An exchange that hears nothing for TOVIK_RS_TIMEOUT_MS is timed out, and an idle
            // byte becomes due at once.
            tovik_rs_timeout(&m_rs, &m_io);
            m_nextIdleUs = m_nowUs;
        }
        int64_t waitUs = m_program.Advance(m_nowUs);
        Flush();

        // Wake for the next idle byte when one may go out; otherwise look at
        // the exchange's time-out and a full output queue now and then.
        int64_t idleWaitUs = m_inBoot ? 20000 : 100000;
        if (m_powered && !m_inBoot && tovik_rs_idle(&m_rs) && !m_mute && m_pending.empty())
            idleWaitUs = m_nextIdleUs > m_nowUs ? static_cast<int64_t>(m_nextIdleUs - m_nowUs) : 0;
        // The shorter of the program's sleep and the link's wait is taken. A -1 from Advance sets
        // no bound.
        if (waitUs < 0 || waitUs > idleWaitUs)
            waitUs = idleWaitUs;
        // POLLOUT is asked for only while bytes wait, so an empty queue does not wake the loop at
        // once.
        pollfd pfd{m_master, static_cast<short>(POLLIN | (m_pending.empty() ? 0 : POLLOUT)), 0};
        timespec timeout{static_cast<time_t>(waitUs / 1000000), static_cast<long>(waitUs % 1000000) * 1000};
        // A timeout or an interrupted wait just starts the next pass.
        int ready = ppoll(&pfd, 1, &timeout, nullptr);
        if (ready <= 0)
            continue;
        if (pfd.revents & POLLIN) {
            uint8_t buffer[256];
            ssize_t n = read(m_master, buffer, sizeof buffer);
            // The clock is read again after the read, so the bytes are stamped with their arrival
            // rather than the start of the pass.
            m_nowUs = NowUs();
            for (ssize_t i = 0; i < n; ++i)
                Receive(buffer[i]);
        }
        if (pfd.revents & (POLLHUP | POLLERR))
            usleep(10000); // nobody on the line; do not spin
    }
    // A last flush sends whatever the final pass queued.
    Flush();
}

void CSimRobot::SwitchPower()
{
    m_powered = !m_powered;
    LinkLine(m_powered ? "POWER ON" : "POWER OFF");
    // Queued bytes never outlive a power switch, in either direction.
    m_pending.clear();
    // PowerOff also forgets the outputs, so a robot switched on starts with every output off.
    m_program.PowerOff();
    // The RAM starts afresh; the EEPROM and the flash keep what they hold.
    tovik_rs_init(&m_rs, m_options.version);
    m_inBoot = false;
    if (!m_powered)
        return;
    if (m_options.bootLoader) {
        m_inBoot = true;
        m_bootSinceUs = m_nowUs;
        m_bootToldNoFirmware = false;
        m_boot.PowerOn();
    } else {
        StartFirmware();
    }
}

void CSimRobot::StartFirmware()
{
    m_inBoot = false;
    // The firmware starts with a fresh exchange and an idle byte due at once.
    tovik_rs_init(&m_rs, m_options.version);
    m_nextIdleUs = m_nowUs;
}

void CSimRobot::Receive(uint8_t byte)
{
    if (!m_powered)
        return;
    if (m_inBoot) {
        // Bytes for the boot loader refresh the quiet period but do not count toward dropAfter.
        m_lastRxUs = m_nowUs;
        m_boot.Byte(byte);
        return;
    }
    // Once dropAfter bytes have been accepted, every further byte is ignored and the robot stays
    // mute; only the first dropped byte is logged. A dropAfter of 0 drops the very first byte, and
    // a negative value never drops.
    if (m_options.dropAfter >= 0 && m_received >= m_options.dropAfter) {
        if (!m_mute)
            LinkLine("DROPPED");
        m_mute = true;
        return;
    }
    ++m_received;
    m_lastRxUs = m_nowUs;
    tovik_rs_byte(&m_rs, &m_io, byte);
}

void CSimRobot::Flush()
{
    while (!m_pending.empty()) {
        ssize_t n = write(m_master, m_pending.data(), m_pending.size());
        // A short write keeps the unwritten rest, and a failed write leaves the whole queue for
        // the next pass.
        if (n <= 0)
            return; // the other side's queue is full: try again later
        m_pending.erase(0, static_cast<size_t>(n));
    }
}

std::string CSimRobot::EepromText(const uint8_t* eeprom, size_t size)
{
    std::string text;
    char hex[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", eeprom[i]);
        text += hex;
        // Each byte is followed by a space, and every sixteenth byte by a newline instead, giving
        // sixteen bytes per line.
        text += (i % 16 == 15) ? '\n' : ' ';
    }
    return text;
}

void CSimRobot::WriteEeprom()
{
    if (m_options.eepromOut.empty())
        return;
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temp = m_options.eepromOut + ".tmp";
    if (std::FILE* file = std::fopen(temp.c_str(), "w")) {
        const std::string text = EepromText(m_eeprom.data(), m_eeprom.size());
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        std::rename(temp.c_str(), m_options.eepromOut.c_str());
    }
}

void CSimRobot::WriteFlash()
{
    if (m_options.flashOut.empty())
        return;
    const std::string temp = m_options.flashOut + ".tmp";
    if (std::FILE* file = std::fopen(temp.c_str(), "wb")) {
        const auto& flash = m_boot.Flash();
        // The rename happens only when every byte was written and the close succeeded, so a failed
        // write leaves the old file in place.
        const bool whole = std::fwrite(flash.data(), 1, flash.size(), file) == flash.size();
        if (std::fclose(file) == 0 && whole)
            std::rename(temp.c_str(), m_options.flashOut.c_str());
    }
}

// Link lines are stamped with the time since Run began, not with the program's clock.
void CSimRobot::LinkLine(const std::string& text) { m_log.Line(m_nowUs - m_startUs, "LINK " + text); }

void CSimRobot::Send(void* ctx, uint8_t byte)
{
    auto* self = static_cast<CSimRobot*>(ctx);
    // Bytes sent while muted are dropped, not held.
    if (!self->m_mute)
        self->m_pending.push_back(static_cast<char>(byte));
}

void CSimRobot::EepromWrite(void* ctx, uint16_t addr, uint8_t byte)
{
    auto* self = static_cast<CSimRobot*>(ctx);
    // Writes past the end of the EEPROM are ignored.
    if (addr < self->m_eeprom.size())
        self->m_eeprom[addr] = byte;
}

uint8_t CSimRobot::Readback(void* ctx, uint16_t addr)
{
    auto* self = static_cast<CSimRobot*>(ctx);
    uint8_t byte = addr < self->m_eeprom.size() ? self->m_eeprom[addr] : 0xFF;
    // With corruptReadback, the byte at the last stored address is inverted: a stored size of 40
    // flips address 39.
    if (self->m_options.corruptReadback && addr + 1 == self->m_rs.stored_size)
        byte ^= 0xFF;
    return byte;
}

void CSimRobot::RunProgram(void* ctx)
{
    auto* self = static_cast<CSimRobot*>(ctx);
    // The program's clock is tied to the time of the current pass.
    self->m_program.Start(self->m_nowUs);
}

void CSimRobot::StopProgram(void* ctx) { static_cast<CSimRobot*>(ctx)->m_program.Stop(); }

void CSimRobot::Event(void* ctx, uint8_t event, uint16_t value)
{
    auto* self = static_cast<CSimRobot*>(ctx);
    std::string text = EventName(event);
    switch (event) {
    case TOVIK_RS_EV_VERSION: {
        char hex[4];
        // Only the low byte of the version is shown, as two hex digits.
        std::snprintf(hex, sizeof hex, "%02X", value & 0xFFu);
        text += std::string(" ") + hex;
        break;
    }
    case TOVIK_RS_EV_SIZE:
    case TOVIK_RS_EV_BAD_SIZE:
    case TOVIK_RS_EV_PAGE:
    case TOVIK_RS_EV_BAD_PAGE:
    case TOVIK_RS_EV_STORED:
    case TOVIK_RS_EV_READBACK: text += " " + std::to_string(value); break;
    default: break;
    }
    self->LinkLine(text);
    if (event == TOVIK_RS_EV_STORED)
        self->WriteEeprom();
}

} // namespace tovik
