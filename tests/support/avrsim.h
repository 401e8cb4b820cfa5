// CAvrSim: the robot's controller, an ATmega8 at 8 MHz, simulated by simavr,
// for the tests and benchmarks of code that runs on the robot itself (exported
// C programs and our firmware).
//
// It loads an ELF or Intel HEX file into flash, runs it for a given simulated
// time, records every change of a port pin with the cycle it happened at,
// drives input pins from a timed script, and carries the UART's bytes: to and
// from a pseudo-terminal whose device a symbolic link names (the caller picks
// the link, so tests run side by side), and in memory for callers that talk to
// the chip directly. Bytes reach the chip at the pace of the 9600 baud line.
//
// Time is simulated: the chip runs as fast as the host allows, unless real
// time is asked for, which a program on the other end of the pty needs for its
// time-outs. The object owns its simavr core; nothing is shared between
// objects but simavr's process-wide logger, which only keeps error messages
// for Log(). Not thread-safe: one thread runs and inspects it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct avr_t;
struct avr_irq_t;

namespace tovik {

class CPtyLink;

class CAvrSim {
public:
    static constexpr uint32_t kFrequency = 8000000;
    // One byte (start, 8 data, stop) at 9600 baud.
    static constexpr uint64_t kUartByteCycles = kFrequency * 10 / 9600;

    // A port pin: port 'B', 'C' or 'D' and bit 0..7.
    struct Pin {
        char port;
        uint8_t bit;
        bool operator==(const Pin&) const = default;
    };
    struct PinChange {
        uint64_t cycle;
        Pin pin;
        bool high;
    };
    // One step of an input script: from `cycle` on, something outside drives
    // the pin high or low (a pressed switch pulls a robot input low).
    struct Drive {
        uint64_t cycle;
        Pin pin;
        bool high;
    };
    enum class Stop {
        Time, // the clock reached the end asked for
        Asked, // the caller's `done` said so
        Halted // the chip stopped: crashed, or asleep with interrupts off
    };

    // The robot board's wiring. Output ports 1 and 2 are PB0 and PB1, 3 to 8
    // are PD2 to PD7 (motor n drives ports 2n-1 and 2n, servo n port n); input
    // ports 1 to 6 are PC0 to PC5 and 7 is PB2, each active low with its
    // pull-up on (a switch pulls it to ground).
    static Pin OutputPin(int port)
    {
        return port <= 2 ? Pin{'B', static_cast<uint8_t>(port - 1)}
                         : Pin{'D', static_cast<uint8_t>(port - 1)};
    }
    static Pin InputPin(int port)
    {
        return port <= 6 ? Pin{'C', static_cast<uint8_t>(port - 1)} : Pin{'B', 2};
    }

    CAvrSim();
    ~CAvrSim();
    CAvrSim(const CAvrSim&) = delete;
    CAvrSim& operator=(const CAvrSim&) = delete;

    // Loads a program into flash: an ELF file (".elf", with its EEPROM
    // section if it has one) or Intel HEX at the addresses it gives. May be
    // called more than once (a boot loader beside a firmware).
    bool Load(const std::string& path, std::string& error);
    // Where the chip starts after reset (a boot loader's start), in bytes.
    void SetResetAddress(uint32_t address);

    // The timed input script, applied as the clock passes each step.
    void SetInputs(std::vector<Drive> script);
    // Drives a pin now.
    void DriveNow(Pin pin, bool high);

    // Bridges the UART to a new pty and makes `link` name its device.
    bool OpenUart(const std::string& link, std::string& error);
    // Bytes for the chip's UART, queued behind any not yet delivered.
    void SendToUart(const std::string& bytes);
    // Everything the chip has sent on its UART so far.
    const std::string& UartOutput() const { return m_uartOut; }
    void SetRealTime(bool on);

    // Runs until the clock reaches `cycle`, the chip halts, or `done` (asked
    // about once per simulated millisecond) returns true.
    Stop RunUntil(uint64_t cycle, const std::function<bool()>& done = {});
    Stop RunFor(double seconds, const std::function<bool()>& done = {});

    uint64_t Cycle() const;
    static uint64_t Cycles(double seconds) { return static_cast<uint64_t>(seconds * kFrequency + 0.5); }
    static double Seconds(uint64_t cycles) { return static_cast<double>(cycles) / kFrequency; }

    // Calls `reached` each time the chip is about to execute the instruction at
    // `address` (in bytes, as avr-nm shows it); for watching a routine of the
    // program under test. One watch per address.
    void Watch(uint32_t address, std::function<void()> reached);
    // The address of a symbol of an ELF file (a routine's byte address in flash,
    // or a variable's address in RAM plus 0x800000, as the linker has them); 0
    // when the file has no such symbol.
    static uint32_t SymbolAddress(const std::string& elf, const std::string& name);
    // The chip's registers r0..r31 and its RAM, as the program sees them.
    uint8_t Register(int n) const;
    uint8_t Ram(uint16_t address) const;
    // A reset, as at power-on: the program starts again, memories keep.
    void Reset();

    // Every change of a pin of ports B, C and D, in order, including the
    // levels pins take when the chip starts and changes driven from outside.
    const std::vector<PinChange>& Changes() const { return m_changes; }
    void ClearChanges() { m_changes.clear(); }
    // The level the pin had at `cycle` by the recorded changes (low before any).
    bool LevelAt(Pin pin, uint64_t cycle) const;

    std::vector<uint8_t> Eeprom() const;
    void SetEeprom(const std::vector<uint8_t>& bytes); // from address 0
    std::vector<uint8_t> Flash() const;
    // simavr's error messages, one a line.
    const std::string& Log() const { return m_log; }

private:
    static void OnPin(avr_irq_t* irq, uint32_t value, void* param);
    static void OnUartByte(avr_irq_t* irq, uint32_t value, void* param);
    static void OnUartFull(avr_irq_t* irq, uint32_t value, void* param);
    static void Logger(avr_t* avr, int level, const char* format, va_list args);

    void ApplyInputs();
    void FeedUart();
    void ServiceLine(bool mayWait);
    avr_irq_t* PinIrq(Pin pin) const;

    avr_t* m_avr = nullptr;
    std::vector<PinChange> m_changes;
    std::vector<Drive> m_inputs;
    size_t m_nextInput = 0;
    uint8_t m_driven[3] = {}; // pins driven from outside, per port B, C, D
    uint8_t m_drivenHigh[3] = {};
    std::unique_ptr<CPtyLink> m_pty;
    std::string m_toChip; // bytes waiting for the UART
    uint64_t m_nextFeed = 0; // cycle at which the next byte may go in
    bool m_uartFull = false;
    std::string m_uartOut;
    std::string m_toHost; // bytes the pty has not taken yet
    bool m_realTime = false;
    uint64_t m_realStartUs = 0;
    uint64_t m_realStartCycle = 0;
    std::string m_log;
    struct PinHook {
        CAvrSim* self;
        Pin pin;
    };
    std::vector<PinHook> m_pinHooks; // filled once: simavr keeps pointers to them
    std::vector<std::pair<uint32_t, std::function<void()>>> m_watches;
};

} // namespace tovik
