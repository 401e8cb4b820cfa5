// CSimProgram: runs the image in the simulated robot's EEPROM with the
// shared interpreter and writes one line per observable action.
//
// Time is the program's own: every instruction costs 100 us and a wait its
// length. In real-time mode the program's clock never runs ahead of the wall
// clock by more than a few milliseconds; with --fast it runs free, so waits
// take no real time. The object reads the EEPROM and the inputs it is given
// (owned by the simulator) and writes to the simulator's log.
#pragma once

#include <cstdint>
#include <string>

#include "robot/robotvm.h"

namespace tovik {

class CSimInputs;
class CSimLog;

class CSimProgram {
public:
    static constexpr uint64_t kInstructionUs = 100;

    struct Options {
        bool fast = false;
        bool trace = false; // a line for every instruction
        uint32_t maxSteps = 1000000; // 0: no limit
        uint32_t seed = 1; // random generator of RAND
    };

    CSimProgram(const uint8_t* memory, uint16_t size, const CSimInputs& inputs, CSimLog& log,
                Options options);

    void Start(uint64_t nowUs); // RUN: from address 0, "RUN" line
    void Stop(); // STOP: "STOP" line when it was running
    bool Running() const { return m_running; }
    // The status the last run ended with (END or ERROR), RUNNING while it runs.
    tovik_vm_status Result() const { return m_result; }

    // Runs what is due at real time nowUs. Returns how many microseconds the
    // caller may sleep before calling again: 0 to call again at once, -1 when
    // the program does not run.
    int64_t Advance(uint64_t nowUs);

private:
    static uint8_t Read(void* ctx, uint16_t addr);
    static uint8_t Inputs(void* ctx);
    static uint8_t Keys(void* ctx, uint8_t receiver);
    static uint8_t Random(void* ctx);
    static void Action(void* ctx, const tovik_vm_action* action);

    void Emit(const std::string& text);
    void Finish(tovik_vm_status status);

    const uint8_t* m_memory;
    uint16_t m_size;
    const CSimInputs& m_inputs;
    CSimLog& m_log;
    Options m_options;
    tovik_vm m_vm{};
    tovik_vm_io m_io{};
    bool m_running = false;
    tovik_vm_status m_result = TOVIK_VM_END;
    uint64_t m_startUs = 0; // real time of RUN
    uint64_t m_programUs = 0; // the program's clock since RUN
    uint32_t m_random = 1;
};

} // namespace tovik
