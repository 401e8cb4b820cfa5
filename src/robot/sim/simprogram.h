// CSimProgram: the simulator's program: runs the image in the simulated
// robot's EEPROM through the shared runner (CRobotRunner) and writes one line
// per observable action.
//
// In real-time mode the program's clock never runs ahead of the wall clock by
// more than a few milliseconds; with --fast it runs free, so waits take no
// real time. The object reads the EEPROM and the inputs it is given (owned by
// the simulator) and writes to the simulator's log.
#pragma once

#include <cstdint>
#include <string>

#include "robotrunner.h"

namespace tovik {

class CSimInputs;
class CSimLog;

class CSimProgram {
public:
    static constexpr uint64_t kInstructionUs = CRobotRunner::kInstructionUs;

    struct Options {
        bool fast = false;
        bool trace = false; // a line for every instruction
        uint32_t maxSteps = 1000000; // 0: no limit
        uint32_t seed = 1; // random generator of RAND
    };

    CSimProgram(const uint8_t* memory, uint16_t size, const CSimInputs& inputs, CSimLog& log,
                Options options);

    void Start(uint64_t nowUs); // RUN: from address 0, "RUN" line
    // STOP (also at the start of a download): a "STOP" line when it was running, then a
    // PORT_OFF line for the outputs that go off.
    void Stop();
    // The power switched off: the program ends ("STOP" line when it was running) and
    // every output with it.
    void PowerOff();
    bool Running() const { return m_runner.Running(); }
    // The status the last run ended with (END or ERROR), RUNNING while it runs.
    tovik_vm_status Result() const { return m_runner.Result(); }

    // Runs what is due at real time nowUs. Returns how many microseconds the
    // caller may sleep before calling again: 0 to call again at once, -1 when
    // the program does not run.
    int64_t Advance(uint64_t nowUs);

private:
    void Emit(const std::string& text);
    void Finish();

    const uint8_t* m_memory;
    uint16_t m_size;
    CSimLog& m_log;
    Options m_options;
    CRobotRunner m_runner;
    uint64_t m_startUs = 0; // real time of RUN
};

} // namespace tovik
