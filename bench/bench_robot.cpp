// Robot benchmarks: the interpreter running a busy 512-byte image the way the virtual robot
// runs it (every action applied to the robot's body), as fast as it goes, in simulated time
// against wall time; and the same through the virtual robot itself, with its thread, its
// snapshot and its pseudo-terminal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "robot/sim/robotrunner.h"
#include "robot/virtual/robotbody.h"
#include "robot/virtual/virtualrobot.h"

namespace {

using namespace tovik;

class NoInputs : public IRobotInputs {
public:
    uint8_t PortsAt(uint64_t) const override { return 0x01; }
    uint8_t KeysAt(uint64_t) const override { return 0; }
};

// 512 bytes that never wait: motors 1 and 2 and servo 1 set once, then a loop filling the
// image with arithmetic, tests taking both ways, and a lamp switched on and off, while the
// robot drives over the floor.
std::vector<uint8_t> BusyImage()
{
    std::vector<uint8_t> image = {0x01, 0x00, 0x03, 0x10, 0x1F, 0x10, 0x5A,
                                  0x12, 0x0F, 0x11, 0x01, 0x50, 0x12, 0x01};
    const size_t loop = image.size();
    const std::vector<uint8_t> block = {
        0x52, 0x05, 0x54, 0x03, 0x4A, 0x00, // A = 5 + 3
        0x51, 0x00, 0x54, 0x07, 0x40, 0x03, 0x00, 0x00, // A > 7, else to the next block
        0x12, 0x10, // lamp on port 5 on
        0x51, 0x00, 0x54, 0x02, 0x4F, 0x01, // B = A / 2
        0x20, 0x01, 0x03, 0x00, 0x00, // input port 1 (on), else to the next block
        0x13, 0x10, // the lamp off
    };
    while (image.size() + block.size() + 3 <= 512) {
        const size_t at = image.size();
        image.insert(image.end(), block.begin(), block.end());
        const size_t next = image.size();
        for (size_t exit : {at + 12, at + 25}) {
            image[exit] = static_cast<uint8_t>(next >> 8);
            image[exit + 1] = static_cast<uint8_t>(next);
        }
    }
    image.insert(image.end(),
                 {0x03, static_cast<uint8_t>(loop >> 8), static_cast<uint8_t>(loop)}); // round again
    image.resize(512, 0x00);
    return image;
}

void BM_InterpreterFullSpeed(benchmark::State& state)
{
    const std::vector<uint8_t> image = BusyImage();
    NoInputs inputs;
    CRobotRunner runner(image.data(), static_cast<uint16_t>(image.size()), inputs);
    CRobotBody body;
    runner.SetActionSink([&](const tovik_vm_action& a, const uint8_t* dots, uint64_t us, uint16_t pc) {
        body.Apply(a, dots, us, pc);
    });
    runner.Start();
    uint64_t simulated = 0;
    for (auto _ : state) {
        const uint64_t before = runner.ProgramUs();
        runner.RunUntil(UINT64_MAX, 10000);
        simulated += runner.ProgramUs() - before;
    }
    if (!runner.Running())
        state.SkipWithError("the busy image stopped");
    // Simulated seconds per second of the processor's time: the machine is shared.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(simulated) / 1e6, benchmark::Counter::kIsRate);
    state.counters["instructions_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterpreterFullSpeed)->Unit(benchmark::kMicrosecond);

// The virtual robot's own thread in fast mode: simulated seconds per wall second, while
// its snapshot is published for a panel.
void BM_VirtualRobotFast(benchmark::State& state)
{
    CVirtualRobot::Options options;
    options.fast = true;
    double ratio = 0;
    for (auto _ : state) {
        CVirtualRobot robot(options);
        robot.SetEeprom(BusyImage());
        std::string error;
        if (!robot.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // RUN through its line, as the editor sends it.
        const std::string device = robot.Device();
        FILE* line = std::fopen(device.c_str(), "wb");
        if (line == nullptr) {
            state.SkipWithError("cannot open the robot's line");
            return;
        }
        std::fwrite("\xA5\x02\xFD", 1, 3, line);
        std::fflush(line);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const CVirtualRobot::Snapshot s = robot.Read();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ratio = static_cast<double>(s.programUs) / 1e6 / wall;
        std::fclose(line);
    }
    state.counters["x_real_time"] = ratio;
}
BENCHMARK(BM_VirtualRobotFast)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
