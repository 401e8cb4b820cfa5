// CSimRobot: the simulated robot controller behind a pseudo-terminal.
//
// It owns the pty (and a symbolic link to its device), the 512-byte EEPROM,
// the robot's end of the serial protocol (robotserial.c), the program runner
// and, when asked for, the boot loader. Run() is a single-threaded event loop
// on poll(): received bytes go to the protocol (or to the boot loader), the
// idle byte 55 goes out about every 50 ms while no exchange runs, and the
// program advances in between. The power switch is flipped from outside
// (SIGUSR1 in the simulator): power-on starts the boot loader, which hands
// over to the firmware after a quiet second or a finished update, but never
// to a firmware whose update broke off. Fault
// switches make it misbehave for tests.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "ptylink.h"
#include "robot/vm/robotserial.h"
#include "simbootloader.h"
#include "siminputs.h"
#include "simlog.h"
#include "simprogram.h"

namespace tovik {

class CSimRobot {
public:
    struct Options {
        std::string link; // symbolic link to the pty's device
        uint8_t version = 0x0F; // answer to the version query
        bool corruptReadback = false; // the last byte read back differs
        bool silent = false; // sends nothing at all
        long dropAfter = -1; // goes silent after this many received bytes
        std::string eepromOut; // EEPROM as hex text after every download
        CSimProgram::Options program;
        bool bootLoader = false; // a boot loader runs at every power-on
        CSimBootLoader::Options boot;
        std::string flashOut; // the flash picture (8192 bytes) after every update
    };

    // How long the boot loader waits for the updater before the firmware starts.
    static constexpr int kBootWaitMs = 1000;

    CSimRobot(Options options, const CSimInputs& inputs, CSimLog& log);
    ~CSimRobot();
    CSimRobot(const CSimRobot&) = delete;
    CSimRobot& operator=(const CSimRobot&) = delete;

    // Creates the pty and the link; false with `error` set on failure.
    bool Open(std::string& error);
    // Serves the line until `quit` becomes true; every change of `powerSwitches`
    // flips the power switch.
    void Run(const std::atomic<bool>& quit, const std::atomic<int>* powerSwitches = nullptr);

    // The EEPROM as text: 32 lines of 16 "%02X" bytes separated by spaces.
    static std::string EepromText(const uint8_t* eeprom, size_t size);

private:
    static void Send(void* ctx, uint8_t byte);
    static void EepromWrite(void* ctx, uint16_t addr, uint8_t byte);
    static uint8_t Readback(void* ctx, uint16_t addr);
    static void RunProgram(void* ctx);
    static void StopProgram(void* ctx);
    static void Event(void* ctx, uint8_t event, uint16_t value);

    void Receive(uint8_t byte);
    void Flush();
    void WriteEeprom();
    void WriteFlash();
    void SwitchPower();
    void StartFirmware();
    void LinkLine(const std::string& text);

    Options m_options;
    CSimLog& m_log;
    std::array<uint8_t, 512> m_eeprom{};
    CSimProgram m_program;
    tovik_rs m_rs{};
    tovik_rs_io m_io{};
    CPtyLink m_pty;
    int m_master = -1; // the pty's master, owned by m_pty
    std::string m_pending; // bytes not yet written to the master
    long m_received = 0;
    bool m_mute = false; // silent, or dropped after N bytes
    uint64_t m_startUs = 0;
    uint64_t m_nowUs = 0;
    uint64_t m_lastRxUs = 0;
    uint64_t m_nextIdleUs = 0;
    bool m_powered = true;
    bool m_inBoot = false; // the boot loader has the line
    uint64_t m_bootSinceUs = 0;
    bool m_bootToldNoFirmware = false; // said once a power-on that nothing can start
    CSimBootLoader m_boot;
};

} // namespace tovik
