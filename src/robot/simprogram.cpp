#include "simprogram.h"

#include <cstdio>

#include "actiontext.h"
#include "siminputs.h"
#include "simlog.h"

namespace tovik {

namespace {

// How far the program's clock may run ahead of the wall clock in real-time
// mode, so that a busy loop costs a wake-up every few ms, not every step.
constexpr uint64_t kAheadUs = 5000;
// Steps per slice with --fast, between looks at the serial line.
constexpr int kFastSlice = 20000;

} // namespace

CSimProgram::CSimProgram(const uint8_t* memory, uint16_t size, const CSimInputs& inputs, CSimLog& log,
                         Options options)
    : m_memory(memory),
      m_size(size),
      m_inputs(inputs),
      m_log(log),
      m_options(options),
      m_random(options.seed ? options.seed : 1)
{
    m_io.ctx = this;
    m_io.read = &Read;
    m_io.inputs = &Inputs;
    m_io.keys = &Keys;
    m_io.random = &Random;
    m_io.action = &Action;
}

void CSimProgram::Start(uint64_t nowUs)
{
    tovik_vm_reset(&m_vm, m_size, m_options.maxSteps);
    m_running = true;
    m_result = TOVIK_VM_RUNNING;
    m_startUs = nowUs;
    m_programUs = 0;
    Emit("RUN");
}

void CSimProgram::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_result = TOVIK_VM_END;
    Emit("STOP");
}

int64_t CSimProgram::Advance(uint64_t nowUs)
{
    if (!m_running)
        return -1;
    const uint64_t realUs = nowUs - m_startUs;
    for (int steps = 0; m_running; ++steps) {
        if (m_options.fast && steps >= kFastSlice)
            return 0;
        if (!m_options.fast && m_programUs > realUs + kAheadUs)
            return static_cast<int64_t>(m_programUs - realUs - kAheadUs);
        if (m_options.trace)
            Emit("TRACE " + std::string(m_vm.pc < m_size ? HexByte(m_memory[m_vm.pc]) : "--") + " at " +
                 HexByte(m_vm.pc >> 8) + HexByte(m_vm.pc));
        const tovik_vm_status status = tovik_vm_step(&m_vm, &m_io);
        m_programUs += kInstructionUs;
        if (status == TOVIK_VM_WAIT)
            m_programUs += static_cast<uint64_t>(m_vm.wait_tenths) * 100000;
        if (status == TOVIK_VM_END || status == TOVIK_VM_ERROR)
            Finish(status);
    }
    return -1;
}

void CSimProgram::Finish(tovik_vm_status status)
{
    m_running = false;
    m_result = status;
    if (status == TOVIK_VM_END) {
        Emit("END");
        return;
    }
    std::string line = std::string("ERROR ") + tovik_vm_error_name(m_vm.error);
    if (m_vm.error == TOVIK_VM_ERR_BAD_BYTE)
        line += " " + HexByte(m_memory[m_vm.error_pc]);
    line += " at " + HexByte(m_vm.error_pc >> 8) + HexByte(m_vm.error_pc);
    Emit(line);
}

void CSimProgram::Emit(const std::string& text) { m_log.Line(m_programUs, text); }

uint8_t CSimProgram::Read(void* ctx, uint16_t addr)
{
    auto* self = static_cast<CSimProgram*>(ctx);
    return addr < self->m_size ? self->m_memory[addr] : 0xFF;
}

uint8_t CSimProgram::Inputs(void* ctx)
{
    auto* self = static_cast<CSimProgram*>(ctx);
    return self->m_inputs.PortsAt(self->m_programUs);
}

uint8_t CSimProgram::Keys(void* ctx, uint8_t)
{
    auto* self = static_cast<CSimProgram*>(ctx);
    return self->m_inputs.KeysAt(self->m_programUs);
}

uint8_t CSimProgram::Random(void* ctx)
{
    // xorshift32: small, repeatable for a given --seed.
    auto* self = static_cast<CSimProgram*>(ctx);
    uint32_t x = self->m_random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    self->m_random = x;
    return static_cast<uint8_t>(x >> 24);
}

void CSimProgram::Action(void* ctx, const tovik_vm_action* a)
{
    uint8_t dots[10];
    for (uint16_t i = 0; i < 10; ++i)
        dots[i] = Read(ctx, static_cast<uint16_t>(a->addr + i));
    static_cast<CSimProgram*>(ctx)->Emit(ActionText(*a, dots));
}

} // namespace tovik
