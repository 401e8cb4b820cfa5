// A full download of a 512-byte image with its verification against the
// robot simulator, compared with the time the protocol's pauses alone take
// (10 ms after every byte written). The target: within 5 % of that time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/robotconst.h"
#include "link/fixedimagesource.h"
#include "link/robotlink.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The simulator is built beside this program.
std::string SimulatorPath()
{
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return (fs::path(std::string(self, n > 0 ? static_cast<size_t>(n) : 0)).parent_path() / "tovik-robot-sim")
        .string();
}

class Simulator {
public:
    explicit Simulator(const std::string& link)
    {
        std::vector<std::string> args = {SimulatorPath(), "--link", link, "--log", "/dev/null"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 500 && access(link.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Simulator()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    bool Running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

void BM_Download512AndVerify(benchmark::State& state)
{
    char pattern[] = "/tmp/tovik-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    const std::string device = dir + "/robot";
    {
        Simulator sim(device);
        tovik::CRobotLink link;
        link.PortMap() = tovik::CPortMap(dir + "/nosys", dir + "/nodev");
        link.PortMap().SetDevice(1, device);
        if (!sim.Running() || !link.Connect().ok) {
            state.SkipWithError("the robot simulator did not start");
            return;
        }
        // 511 entries, padded to 512 by the download.
        std::vector<std::string> image(511, "12");
        tovik::CFixedImageSource source(image);

        // Every byte the editor writes in the DOWN flow is followed by the pause:
        // version query, begin, size, 512 image bytes, 32 checksums, begin
        // verification, two "go on".
        const int bytes = 3 + 3 + 2 + 512 + 32 + 3 + 3 + 3;
        const double mandated = bytes * TOVIK_BYTE_PAUSE_MS / 1000.0;
        double total = 0;
        int runs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const tovik::CLinkResult result = link.RunDownload(source);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!result.ok) {
                state.SkipWithError(result.Text().c_str());
                break;
            }
            state.SetIterationTime(seconds);
            total += seconds;
            ++runs;
            // Let the robot's idle stream settle between runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (runs > 0) {
            const double mean = total / runs;
            // What the same number of bare 10 ms sleeps takes on this machine:
            // the part of the excess that is the scheduler's, not the link's.
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < bytes; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(TOVIK_BYTE_PAUSE_MS));
            state.counters["bare_sleeps_s"] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.counters["pauses_s"] = mandated;
            state.counters["measured_s"] = mean;
            state.counters["over_pct"] = 100.0 * (mean - mandated) / mandated;
        }
    }
    fs::remove_all(dir);
}

BENCHMARK(BM_Download512AndVerify)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
