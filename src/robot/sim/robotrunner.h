// CRobotRunner: runs the image in a robot's program memory with the shared
// interpreter, on the program's own clock. Both simulated robots run their
// programs through it: tovik-robot-sim (CSimProgram, which writes lines) and
// the editor's virtual robot (CVirtualRobot, which drives its panel).
//
// Time is the program's: every instruction costs 100 us and a wait its
// length; the clock starts at 0 on RUN. The caller decides how that clock
// relates to the wall clock by how far it lets RunUntil go. The runner reads
// the memory and the inputs it is given (owned by the caller) and hands
// every action of the interpreter to the caller's sink.
//
// The runner also follows which output ports are on and which carry servo
// pulses, across runs as the controller's outputs outlast a program, so that
// STOP can switch the rest off (SwitchOutputsOff).
//
// For tracing a program chip by chip the caller may give every address an id
// (the chip it belongs to, 0 for none); RunUntil can then stop in front of
// the first instruction of another chip.
#pragma once

#include <cstdint>
#include <functional>

#include "robot/vm/robotvm.h"

namespace tovik {

// What a running program reads of the world, at the program's time.
class IRobotInputs {
public:
    virtual ~IRobotInputs() = default;
    virtual uint8_t PortsAt(uint64_t programUs) const = 0; // bit n-1: input port n on
    virtual uint8_t KeysAt(uint64_t programUs) const = 0; // bit k-1: remote key k held
};

class CRobotRunner {
public:
    static constexpr uint64_t kInstructionUs = 100;
    static constexpr uint64_t kTenthUs = 100000;
    static constexpr uint32_t kNoStepLimit = 0;

    // Why RunUntil returned.
    enum class Halt {
        Limit, // the clock passed the limit or the steps ran out; the program goes on
        Boundary, // the next instruction belongs to another chip (only when asked for)
        Finished // the program ended (END or a stop on a malformed image) or is not running
    };

    // `action`, the ten dot bytes of a dot-matrix action (read from memory), the program's
    // time when the instruction ran, and the instruction's address.
    using ActionSink = std::function<void(const tovik_vm_action& action, const uint8_t* dots,
                                          uint64_t programUs, uint16_t pc)>;
    // Before every instruction: its address and the program's time.
    using TraceHook = std::function<void(uint16_t pc, uint64_t programUs)>;

    CRobotRunner(const uint8_t* memory, uint16_t size, const IRobotInputs& inputs);
    CRobotRunner(const CRobotRunner&) = delete;
    CRobotRunner& operator=(const CRobotRunner&) = delete;

    void SetActionSink(ActionSink sink) { m_sink = std::move(sink); }
    void SetTraceHook(TraceHook hook) { m_trace = std::move(hook); }
    // The random generator of RAND starts afresh from this seed (0 counts as 1).
    void SetSeed(uint32_t seed) { m_random = seed ? seed : 1; }
    // Chip ids by address (`size` entries, kept by the caller), or null for none.
    void SetChipIds(const uint16_t* ids) { m_ids = ids; }
    // Whether RunUntil stops in front of another chip's first instruction.
    void SetStopAtBoundaries(bool on) { m_stopAtBoundaries = on; }

    // RUN: from address 0 with the clock at 0. `stepLimit` 0: no limit.
    void Start(uint32_t stepLimit = kNoStepLimit);
    // Ends the program, outputs untouched; true when a program was running.
    bool Stop();
    // What STOP does besides ending the program: every output port that is on and carries
    // no servo's pulses (servos hold their place) goes off, through the sink as one
    // PORT_OFF action at the program's time. False when there was nothing to switch off.
    bool SwitchOutputsOff();
    // Power-on: every output is off and nothing is a servo.
    void ForgetOutputs() { m_outputsOn = m_servoOutputs = 0; }
    uint8_t OutputsOn() const { return m_outputsOn; }
    // Runs instructions while the clock has not passed `untilUs`, at most `maxSteps` of them.
    Halt RunUntil(uint64_t untilUs, uint32_t maxSteps);
    // The instruction in front of which RunUntil stopped runs next, without stopping again.
    void PassBoundary();

    bool Running() const { return m_running; }
    // END or ERROR for the last run, RUNNING while one runs.
    tovik_vm_status Result() const { return m_result; }
    const tovik_vm& Vm() const { return m_vm; }
    // The program's clock: when the next instruction runs.
    uint64_t ProgramUs() const { return m_programUs; }
    // The instruction that runs (or waits), or the next one while stopped at a boundary;
    // after the end, the address where the program ended.
    uint16_t Current() const { return m_current; }
    // The chip id of Current(), 0 without ids.
    uint16_t CurrentChip() const { return IdAt(m_current); }

private:
    static uint8_t Read(void* ctx, uint16_t addr);
    static uint8_t Inputs(void* ctx);
    static uint8_t Keys(void* ctx, uint8_t receiver);
    static uint8_t Random(void* ctx);
    static void Action(void* ctx, const tovik_vm_action* action);
    Halt RunPlain(uint64_t untilUs, uint32_t maxSteps);
    uint16_t IdAt(uint16_t addr) const { return m_ids != nullptr && addr < m_size ? m_ids[addr] : 0; }

    const uint8_t* m_memory;
    uint16_t m_size;
    const IRobotInputs& m_inputs;
    ActionSink m_sink;
    TraceHook m_trace;
    const uint16_t* m_ids = nullptr;
    bool m_stopAtBoundaries = false;
    uint16_t m_lastId = 0; // the chip of the last instruction that ran
    tovik_vm m_vm{};
    tovik_vm_io m_io{};
    bool m_running = false;
    tovik_vm_status m_result = TOVIK_VM_END;
    uint64_t m_programUs = 0;
    uint16_t m_current = 0;
    uint16_t m_stepPc = 0; // the instruction being executed, for the sink
    uint32_t m_random = 1;
    // As the controller keeps them (docs/robot.md): a port switched off or driven by a
    // motor chip no longer carries servo pulses.
    uint8_t m_outputsOn = 0;
    uint8_t m_servoOutputs = 0;
};

} // namespace tovik
