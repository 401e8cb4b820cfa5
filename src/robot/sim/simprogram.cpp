/*
 * Wraps a CRobotRunner for the simulator. The constructor routes every action, and with tracing
 * every instruction, to the log. Start ties the program's clock to the wall-clock time of RUN.
 * Advance runs the program either in fixed slices or up to a few milliseconds ahead of real time,
 * and returns how long the caller may sleep. When the runner reports the end, Finish writes END or
 * an ERROR line with the faulting address.
 */
#include "simprogram.h"

#include "actiontext.h"
#include "siminputs.h"
#include "simlog.h"

namespace tovik {

namespace {

// How far the program's clock may run ahead of the wall clock in real-time
// mode, so that a busy loop costs a wake-up every few ms, not every step.
constexpr uint64_t kAheadUs = 5000;
// Steps per slice with --fast, between looks at the serial line.
constexpr uint32_t kFastSlice = 20000;

} // namespace

CSimProgram::CSimProgram(const uint8_t* memory, uint16_t size, const CSimInputs& inputs, CSimLog& log,
                         Options options)
    : m_memory(memory), m_size(size), m_log(log), m_options(options), m_runner(memory, size, inputs)
{
    m_runner.SetSeed(options.seed);
    m_runner.SetActionSink([this](const tovik_vm_action& action, const uint8_t* dots, uint64_t programUs,
                                  uint16_t) { m_log.Line(programUs, ActionText(action, dots)); });
    if (m_options.trace)
        m_runner.SetTraceHook([this](uint16_t pc, uint64_t programUs) {
            m_log.Line(programUs,
                       "TRACE " + std::string(pc < m_size ? HexByte(m_memory[pc]) : "--") + " at " +
                           HexByte(pc >> 8) + HexByte(pc));
        });
}

void CSimProgram::Start(uint64_t nowUs)
{
    m_runner.Start(m_options.maxSteps);
    m_startUs = nowUs;
    Emit("RUN");
}

void CSimProgram::Stop()
{
    if (m_runner.Stop())
        Emit("STOP");
    m_runner.SwitchOutputsOff();
}

void CSimProgram::PowerOff()
{
    if (m_runner.Stop())
        Emit("STOP");
    m_runner.ForgetOutputs();
}

int64_t CSimProgram::Advance(uint64_t nowUs)
{
    if (!m_runner.Running())
        return -1;
    // This is the real time since RUN; the program may run until it plus kAheadUs.
    const uint64_t realUs = nowUs - m_startUs;
    const CRobotRunner::Halt halt = m_options.fast ? m_runner.RunUntil(UINT64_MAX, kFastSlice)
                                                   : m_runner.RunUntil(realUs + kAheadUs, UINT32_MAX);
    if (halt == CRobotRunner::Halt::Finished) {
        Finish();
        return -1;
    }
    if (m_options.fast)
        return 0;
    // The sleep is how far the program got past its allowed lead. With realUs 2000 the limit is
    // 7000, and stopping at 7100 gives 100 us; a long wait in the program gives a long sleep.
    return static_cast<int64_t>(m_runner.ProgramUs() - realUs - kAheadUs);
}

void CSimProgram::Finish()
{
    if (m_runner.Result() == TOVIK_VM_END) {
        Emit("END");
        return;
    }
    const tovik_vm& vm = m_runner.Vm();
    std::string line = std::string("ERROR ") + tovik_vm_error_name(vm.error);
    if (vm.error == TOVIK_VM_ERR_BAD_BYTE)
        line += " " + HexByte(m_memory[vm.error_pc]);
    line += " at " + HexByte(vm.error_pc >> 8) + HexByte(vm.error_pc);
    Emit(line);
}

void CSimProgram::Emit(const std::string& text) { m_log.Line(m_runner.ProgramUs(), text); }

} // namespace tovik
