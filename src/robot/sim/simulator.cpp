// tovik-robot-sim: a stand-in for the robot controller, for tests and for
// pupils without a robot. See docs/robot.md for the options and the lines it
// writes.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>

#include "monotonicclock.h"
#include "siminputs.h"
#include "simlog.h"
#include "simprogram.h"
#include "simrobot.h"

namespace {

std::atomic<bool> g_quit{false};
std::atomic<int> g_powerSwitches{0};

void OnSignal(int) { g_quit.store(true); }
void OnPowerSwitch(int) { g_powerSwitches.fetch_add(1); }

const char kUsage[] =
    "usage: tovik-robot-sim --link PATH [options]\n"
    "       tovik-robot-sim --run IMAGE [options]\n"
    "  --link PATH          make PATH a symbolic link to the simulated serial device\n"
    "  --run IMAGE          run an image file (hex bytes, as --eeprom-out writes) and exit\n"
    "  --version HEX        firmware version to report (default 0F)\n"
    "  --log FILE           write the action lines to FILE instead of standard output\n"
    "  --inputs FILE        timed input script (\"<seconds> P1..P7|KEY1..KEY8 0|1\" per line)\n"
    "  --fast               run waits in simulated time\n"
    "  --trace              a line for every instruction\n"
    "  --max-steps N        stop a run after N instructions (default 1000000, 0 no limit)\n"
    "  --seed N             seed of the random generator (default 1)\n"
    "  --corrupt-readback   one byte of the read-back differs\n"
    "  --silent             send nothing at all\n"
    "  --drop-after N       go silent after N received bytes\n"
    "  --eeprom-out FILE    write the EEPROM as hex text after every download\n"
    "  --bootloader DD|EE   a boot loader of that model runs at every power-on (SIGUSR1 flips\n"
    "                       the power switch; the robot starts switched on, in its firmware)\n"
    "  --flash-out FILE     write the flash picture (8192 bytes) after every update\n"
    "  --boot-wrong-answer  the boot loader answers the challenge wrongly\n"
    "  --boot-silent        the boot loader announces itself and then says nothing\n"
    "  --boot-resend-storm  the boot loader asks for every page again\n";

bool ParseNumber(const char* text, long& value, int base)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, base);
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

// Reads whitespace-separated two-digit hex bytes.
bool LoadImage(const std::string& path, uint8_t* memory, size_t size, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the image " + path;
        return false;
    }
    std::string word;
    size_t count = 0;
    while (in >> word) {
        long value = 0;
        if (word.size() != 2 || !ParseNumber(word.c_str(), value, 16)) {
            error = "not a hex byte in the image: " + word;
            return false;
        }
        if (count == size) {
            error = "the image is larger than the EEPROM";
            return false;
        }
        memory[count++] = static_cast<uint8_t>(value);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tovik;
    CSimRobot::Options options;
    std::string logPath, inputsPath, runPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tovik-robot-sim: %s needs a value\n%s", name, kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        long number = 0;
        if (arg == "--link")
            options.link = value("--link");
        else if (arg == "--run")
            runPath = value("--run");
        else if (arg == "--log")
            logPath = value("--log");
        else if (arg == "--inputs")
            inputsPath = value("--inputs");
        else if (arg == "--eeprom-out")
            options.eepromOut = value("--eeprom-out");
        else if (arg == "--fast")
            options.program.fast = true;
        else if (arg == "--trace")
            options.program.trace = true;
        else if (arg == "--corrupt-readback")
            options.corruptReadback = true;
        else if (arg == "--silent")
            options.silent = true;
        else if (arg == "--bootloader") {
            const std::string model = value("--bootloader");
            if (model != "DD" && model != "EE") {
                std::fprintf(stderr, "tovik-robot-sim: --bootloader takes DD or EE\n%s", kUsage);
                return 2;
            }
            options.bootLoader = true;
            options.boot.model = model == "DD" ? TOVIK_BOOT_ANNOUNCE_15 : TOVIK_BOOT_ANNOUNCE_20;
        } else if (arg == "--flash-out")
            options.flashOut = value("--flash-out");
        else if (arg == "--boot-wrong-answer")
            options.boot.wrongAnswer = true;
        else if (arg == "--boot-silent")
            options.boot.silent = true;
        else if (arg == "--boot-resend-storm")
            options.boot.resendStorm = true;
        else if (arg == "--version" && ParseNumber(value("--version"), number, 16) && number <= 0xFF)
            options.version = static_cast<uint8_t>(number);
        else if (arg == "--drop-after" && ParseNumber(value("--drop-after"), number, 10))
            options.dropAfter = number;
        else if (arg == "--max-steps" && ParseNumber(value("--max-steps"), number, 10))
            options.program.maxSteps = static_cast<uint32_t>(number);
        else if (arg == "--seed" && ParseNumber(value("--seed"), number, 10))
            options.program.seed = static_cast<uint32_t>(number);
        else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tovik-robot-sim: bad argument %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    if (options.link.empty() == runPath.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    CSimLog log;
    if (!log.Open(logPath)) {
        std::fprintf(stderr, "tovik-robot-sim: cannot write %s\n", logPath.c_str());
        return 2;
    }
    CSimInputs inputs;
    std::string error;
    if (!inputsPath.empty() && !inputs.Load(inputsPath, error)) {
        std::fprintf(stderr, "tovik-robot-sim: %s\n", error.c_str());
        return 2;
    }

    if (!runPath.empty()) {
        uint8_t memory[512];
        std::memset(memory, 0xFF, sizeof memory);
        if (!LoadImage(runPath, memory, sizeof memory, error)) {
            std::fprintf(stderr, "tovik-robot-sim: %s\n", error.c_str());
            return 2;
        }
        CSimProgram program(memory, sizeof memory, inputs, log, options.program);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        program.Start(NowUs());
        while (program.Running() && !g_quit.load()) {
            int64_t waitUs = program.Advance(NowUs());
            if (waitUs > 0) {
                timespec ts{static_cast<time_t>(waitUs / 1000000),
                            static_cast<long>(waitUs % 1000000) * 1000};
                nanosleep(&ts, nullptr);
            }
        }
        return program.Result() == TOVIK_VM_END ? 0 : 1;
    }

    struct sigaction action {};
    action.sa_handler = OnSignal; // no SA_RESTART: poll returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction power {};
    power.sa_handler = OnPowerSwitch; // no SA_RESTART either
    sigaction(SIGUSR1, &power, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    CSimRobot robot(options, inputs, log);
    if (!robot.Open(error)) {
        std::fprintf(stderr, "tovik-robot-sim: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "tovik-robot-sim: robot on %s\n", options.link.c_str());
    robot.Run(g_quit, &g_powerSwitches);
    return 0;
}
