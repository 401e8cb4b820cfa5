/*
 * Binds the shared interpreter to one program image through a table of static callbacks, each of
 * which gets the runner back from its context pointer, and then drives the interpreter step by
 * step on the program's clock. Start resets the machine and the clock. RunUntil, or its lighter
 * loop RunPlain, then moves both forward until a time or step limit, a chip boundary or the
 * program's end. Every action passes through Action, which updates the output and servo masks
 * before it hands the action, ten dot bytes, the time and the instruction's address to the sink.
 */
#include "robotrunner.h"

namespace tovik {

// The io table stores this object's address in ctx, so the runner must stay at one address while
// m_vm runs.
CRobotRunner::CRobotRunner(const uint8_t* memory, uint16_t size, const IRobotInputs& inputs)
    : m_memory(memory), m_size(size), m_inputs(inputs)
{
    m_io.ctx = this;
    m_io.read = &Read;
    m_io.inputs = &Inputs;
    m_io.keys = &Keys;
    m_io.random = &Random;
    m_io.action = &Action;
    m_io.memory = memory; // read directly: the memory holds `size` bytes
}

void CRobotRunner::Start(uint32_t stepLimit)
{
    // Only the machine and the clock start afresh; m_outputsOn and m_servoOutputs keep their bits
    // from the last run.
    tovik_vm_reset(&m_vm, m_size, stepLimit);
    m_running = true;
    m_result = TOVIK_VM_RUNNING;
    m_programUs = 0;
    m_current = 0;
    // m_lastId 0 means no chip has run yet, so with boundaries on, a chip starting at address 0
    // stops RunUntil before its first instruction runs.
    m_lastId = 0;
}

bool CRobotRunner::Stop()
{
    if (!m_running)
        return false;
    m_running = false;
    m_result = TOVIK_VM_END;
    return true;
}

bool CRobotRunner::SwitchOutputsOff()
{
    // Servo bits are masked out: outputs on 0x0B with servos 0x02 give the mask 0x09, and port 2
    // stays on.
    const auto mask = static_cast<uint8_t>(m_outputsOn & ~m_servoOutputs);
    if (mask == 0)
        return false;
    tovik_vm_action off{};
    off.kind = TOVIK_ACT_PORT_OFF;
    off.a = mask;
    // The sink reports the off action at the instruction that was current when the program
    // stopped.
    m_stepPc = m_current;
    // Going through Action clears the bits exactly as a PORT_OFF instruction would, and reaches
    // the sink if one is set.
    Action(this, &off);
    return true;
}

// With m_lastId set to the waiting instruction's chip, the next RunUntil sees no change of chip
// and runs that instruction instead of stopping again.
void CRobotRunner::PassBoundary() { m_lastId = IdAt(m_vm.pc); }

CRobotRunner::Halt CRobotRunner::RunUntil(uint64_t untilUs, uint32_t maxSteps)
{
    if (!m_running)
        return Halt::Finished;
    // Without ids there is no boundary to look for, and without a trace there is nothing to call
    // per step.
    if (m_ids == nullptr && !m_trace)
        return RunPlain(untilUs, maxSteps);
    for (uint32_t steps = 0; m_running; ++steps) {
        // The clock test is strict, so a step that starts exactly at untilUs still runs.
        if (steps >= maxSteps || m_programUs > untilUs)
            return Halt::Limit;
        const uint16_t pc = m_vm.pc;
        const uint16_t id = IdAt(pc);
        // Stopping leaves pc where it is, so every later call stops at the same place until
        // PassBoundary is called; addresses with id 0 never stop the run.
        if (m_stopAtBoundaries && id != 0 && id != m_lastId) {
            m_current = pc;
            return Halt::Boundary;
        }
        m_current = pc;
        m_stepPc = pc;
        if (m_trace)
            m_trace(pc, m_programUs);
        const tovik_vm_status status = tovik_vm_step(&m_vm, &m_io);
        // Only nonzero ids are remembered, so addresses without a chip between two instructions of
        // one chip cause no stop.
        if (id != 0)
            m_lastId = id;
        m_programUs += kInstructionUs;
        // A wait costs its length on top of the instruction's 100 us: wait_tenths 5 adds 500000
        // us.
        if (status == TOVIK_VM_WAIT)
            m_programUs += static_cast<uint64_t>(m_vm.wait_tenths) * kTenthUs;
        if (status == TOVIK_VM_END || status == TOVIK_VM_ERROR) {
            m_running = false;
            m_result = status;
            if (status == TOVIK_VM_ERROR)
                m_current = m_vm.error_pc;
            return Halt::Finished;
        }
    }
    return Halt::Finished;
}

// RunUntil without chips and without a trace: the loop a busy program spends its time in.
CRobotRunner::Halt CRobotRunner::RunPlain(uint64_t untilUs, uint32_t maxSteps)
{
    for (uint32_t steps = 0; steps < maxSteps; ++steps) {
        if (m_programUs > untilUs)
            return Halt::Limit;
        // Both are set before the step, so the sink, which is called from inside tovik_vm_step,
        // sees this instruction's address.
        m_current = m_stepPc = m_vm.pc;
        const tovik_vm_status status = tovik_vm_step(&m_vm, &m_io);
        m_programUs += kInstructionUs;
        if (status == TOVIK_VM_RUNNING)
            continue;
        if (status == TOVIK_VM_WAIT) {
            m_programUs += static_cast<uint64_t>(m_vm.wait_tenths) * kTenthUs;
            continue;
        }
        m_running = false;
        m_result = status;
        if (status == TOVIK_VM_ERROR)
            m_current = m_vm.error_pc;
        return Halt::Finished;
    }
    return Halt::Limit;
}

uint8_t CRobotRunner::Read(void* ctx, uint16_t addr)
{
    auto* self = static_cast<CRobotRunner*>(ctx);
    // Addresses at or past the image size read as 0xFF.
    return addr < self->m_size ? self->m_memory[addr] : 0xFF;
}

uint8_t CRobotRunner::Inputs(void* ctx)
{
    auto* self = static_cast<CRobotRunner*>(ctx);
    // Inputs are sampled on the program's clock: a script change at 0.5 s is seen by the first
    // instruction that starts at or after 500000 us.
    return self->m_inputs.PortsAt(self->m_programUs);
}

uint8_t CRobotRunner::Keys(void* ctx, uint8_t)
{
    auto* self = static_cast<CRobotRunner*>(ctx);
    // The receiver argument is ignored, so every receiver reads the same keys.
    return self->m_inputs.KeysAt(self->m_programUs);
}

uint8_t CRobotRunner::Random(void* ctx)
{
    // xorshift32: small, and repeatable for a given seed.
    auto* self = static_cast<CRobotRunner*>(ctx);
    uint32_t x = self->m_random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    self->m_random = x;
    // Returns the top eight bits of the new state. The state never becomes 0, because SetSeed
    // keeps it nonzero and xorshift maps a nonzero state to a nonzero one.
    return static_cast<uint8_t>(x >> 24);
}

void CRobotRunner::Action(void* ctx, const tovik_vm_action* a)
{
    auto* self = static_cast<CRobotRunner*>(ctx);
    switch (a->kind) {
    case TOVIK_ACT_PORT_ON: self->m_outputsOn |= a->a; break;
    case TOVIK_ACT_PORT_OFF:
        self->m_outputsOn &= static_cast<uint8_t>(~a->a);
        self->m_servoOutputs &= static_cast<uint8_t>(~a->a);
        break;
    case TOVIK_ACT_SERVO: self->m_servoOutputs |= a->a; break;
    case TOVIK_ACT_MOTOR: // motor n drives ports 2n-1 and 2n
        // Motor n clears the servo bits of its two ports: motor 2 gives a shift of 2 and the mask
        // 0x0C. The & 3 wraps motor 5 onto ports 1 and 2.
        self->m_servoOutputs &= static_cast<uint8_t>(~(3u << (2 * ((a->a - 1) & 3))));
        break;
    case TOVIK_ACT_LED_FONT:
    // An LED action clears the servo bit of port a: a = 3 gives the mask 0x04.
    case TOVIK_ACT_LED_DOTS: self->m_servoOutputs &= static_cast<uint8_t>(~(1u << ((a->a - 1) & 7))); break;
    default: break;
    }
    if (!self->m_sink)
        return;
    // Ten bytes are read from the action's address for every action, including those without dots.
    // They go through Read, so bytes past the image come back as 0xFF.
    uint8_t dots[10];
    for (uint16_t i = 0; i < 10; ++i)
        dots[i] = Read(ctx, static_cast<uint16_t>(a->addr + i));
    self->m_sink(*a, dots, self->m_programUs, self->m_stepPc);
}

} // namespace tovik
