// The robot's ATmega8 in simavr: how fast the simulated chip runs our firmware on a busy
// program (simulated seconds per wall second, which bounds what the chip tests cost), and
// how many byte codes the firmware's interpreter gets through per second on an 8 MHz
// ATmega8. Also the exported C of a busy program, built with its own makefile.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/core/test_project_support.h"
#include "core/bytecodecompiler.h"
#include "core/projectfiles.h"
#include "support/avrsim.h"

namespace tovik {
namespace {

using test::CScratchFolder;
using test::LoadText;
using test::ProjectText;

const std::string kFirmware = std::string(TOVIK_FIRMWARE_DIR) + "/tovik-firmware-dd.elf";

// Never waits: counts, compares, switches a port and calls a function, for ever.
const std::vector<std::string> kBusyProgram = {"FUNCTION    F",
                                               "{",
                                               "CALCULATE    N = N - 1",
                                               "}",
                                               "MAIN",
                                               "{",
                                               "VAR    N = 0",
                                               "WHILE",
                                               "{",
                                               "CALCULATE    N = N + 3",
                                               "IF    (N > 100)",
                                               "{",
                                               "PORT_ON     1 ",
                                               "CALL    F",
                                               "}",
                                               "else",
                                               "{",
                                               "PORT_OFF    1 ",
                                               "}",
                                               "}",
                                               "}"};

std::vector<uint8_t> BusyImage()
{
    CProgram program;
    LoadText(ProjectText(kBusyProgram), program);
    CBytecodeCompiler compiler;
    compiler.CheckForDownload(program);
    compiler.CompileImage(program);
    std::vector<std::string> image = compiler.m_image;
    CBytecodeCompiler::FinishImage(image);
    std::vector<uint8_t> bytes;
    CBytecodeCompiler::ImageBytes(image, bytes);
    bytes.resize(512, 0xFF);
    return bytes;
}

// The firmware running the busy program, RUN sent and under way.
bool StartFirmware(CAvrSim& chip, benchmark::State& state)
{
    std::string error;
    if (!chip.Load(kFirmware, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    chip.SetEeprom(BusyImage());
    chip.RunFor(0.01);
    chip.SendToUart("\xA5\x02\xFD");
    chip.RunFor(0.02);
    return true;
}

void BM_FirmwareBusyProgram(benchmark::State& state)
{
    // Byte codes per simulated second, counted once at the interpreter's entry.
    double perSecond = 0;
    {
        CAvrSim chip;
        if (!StartFirmware(chip, state))
            return;
        long steps = 0;
        chip.Watch(CAvrSim::SymbolAddress(kFirmware, "tovik_vm_step"), [&] { ++steps; });
        chip.RunFor(0.5);
        perSecond = steps / 0.5;
    }
    CAvrSim chip;
    if (!StartFirmware(chip, state))
        return;
    constexpr double kSlice = 0.1; // simulated seconds per iteration
    for (auto _ : state)
        chip.RunFor(kSlice);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kSlice * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytecodes_per_sim_s"] = perSecond;
}
BENCHMARK(BM_FirmwareBusyProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ExportedCBusyProgram(benchmark::State& state)
{
    CScratchFolder dir;
    CProgram program;
    LoadText(ProjectText(kBusyProgram), program);
    CProjectFiles files;
    if (!files.SaveProjectAs(program, dir.Path().string(), "BUSY").Ok() ||
        std::system(("cd '" + (dir.Path() / "BUSY").string() + "' && make >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("the exported program does not build (avr-gcc and make installed?)");
        return;
    }
    CAvrSim chip;
    std::string error;
    if (!chip.Load((dir.Path() / "BUSY" / "BUSY.elf").string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    chip.RunFor(0.6); // past start()'s half second
    constexpr double kSlice = 0.1;
    for (auto _ : state)
        chip.RunFor(kSlice);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kSlice * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportedCBusyProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace tovik
