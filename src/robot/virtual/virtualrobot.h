// CVirtualRobot: the robot built into the editor, for machines without one.
//
// It is a robot controller on a pseudo-terminal: the editor's link opens the
// device it names (Device()) like any serial port, and every byte of the
// protocol takes the real path, pauses included. Behind the line it runs the
// robot's own code: the protocol states (robotserial.c), the interpreter
// (robotvm.c, through CRobotRunner) over a 512-byte EEPROM, and the outputs
// on a body with a floor (CRobotBody).
//
// One thread of its own serves the line, runs the program and moves the body;
// painting never slows it. What it shows is published as a snapshot at least
// every 10 ms while anything changes, which the panel reads at its own frame
// rate (Read, TrailSince). The panel's inputs, speed, steps and floor reset
// reach the thread through atomics and a command queue. The object owns the
// thread and the pty; Shutdown (or the destructor) ends both.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "robot/sim/robotrunner.h"
#include "robot/vm/robotserial.h"
#include "robotbody.h"

namespace tovik {

class CPtyLink;

class CVirtualRobot {
public:
    static constexpr uint16_t kEepromSize = 512;
    static constexpr int kPublishMs = 10;
    // In slow motion each chip stays lit this long before the next one runs.
    static constexpr int kSlowDwellMs = 700;

    // How the program runs: at the robot's own pace, chip by chip with a pause at each,
    // or one chip per Step().
    enum class Speed { RealTime, Slow, Step };
    enum class RunState {
        NoProgram, // nothing downloaded yet
        Ready, // a program is stored and not running
        Running,
        AtChip, // paused in front of a chip: slow motion, or waiting for Step
        Ended, // the program reached its end
        Stopped, // STOP
        Failed // the interpreter stopped on a malformed image
    };

    struct Options {
        uint8_t version = 0x0F; // answer to the version query
        // Tests: the program's and the world's clocks run free instead of with the wall.
        bool fast = false;
        // Tests: timed inputs instead of the panel's (not owned; must outlive the robot).
        const IRobotInputs* inputs = nullptr;
        // Tests: every action, on the robot's thread, with the program's time.
        std::function<void(const tovik_vm_action&, const uint8_t* dots, uint64_t programUs)> onAction;
    };

    // What the panel shows, at one moment.
    struct Snapshot {
        uint64_t serial = 0; // counts the publications
        RunState state = RunState::NoProgram;
        Speed speed = Speed::RealTime;
        uint8_t error = 0; // tovik_vm_error when Failed
        uint16_t pc = 0; // the instruction running, waiting, or next when AtChip
        uint16_t chip = 0; // its chip id (SetTrace), 0 when not traced
        bool traced = false; // chip ids are known for the stored image
        uint8_t callDepth = 0;
        std::array<uint16_t, 8> calls{}; // return addresses, outermost first
        uint64_t programUs = 0; // the program's clock since RUN
        uint64_t worldUs = 0; // the world's clock since power-on
        uint32_t runs = 0; // RUN commands that started a program
        uint32_t chipStops = 0; // times the program stopped in front of a chip
        uint32_t downloads = 0; // downloads completed and verified
        bool downloading = false; // a download is under way
        uint16_t downloadSize = 0, downloadStored = 0; // its bytes, and how many are stored
        uint16_t storedSize = 0; // bytes of the stored image
        uint8_t inputs = 0; // the input ports as the panel set them
        uint8_t keys = 0; // the remote keys held
        uint32_t seed = 1;
        CBodyState body;
        uint32_t trailGeneration = 0;
        size_t trailSize = 0;
    };

    CVirtualRobot();
    explicit CVirtualRobot(Options options);
    ~CVirtualRobot();
    CVirtualRobot(const CVirtualRobot&) = delete;
    CVirtualRobot& operator=(const CVirtualRobot&) = delete;

    // Before Start: an image already in the EEPROM, as if downloaded (tests, benchmarks).
    void SetEeprom(const std::vector<uint8_t>& image);
    // Creates the pseudo-terminal and starts the robot's thread; false with `error` set.
    bool Start(std::string& error);
    void Shutdown();
    bool Started() const { return m_thread.joinable(); }
    // The serial device the link opens.
    std::string Device() const;

    Snapshot Read() const;
    // Copies the trail's points from index `from` on into `out` (appended). When the trail
    // started over since `generation`, copies it all: `generation` is updated and the
    // caller's copy must be cleared first, which the return value (true) says.
    bool TrailSince(uint32_t& generation, size_t from, std::vector<CFloorPoint>& out) const;
    // The EEPROM as the robot holds it.
    std::vector<uint8_t> Eeprom() const;

    // ---- the panel's controls (any thread)
    void SetSpeed(Speed speed);
    // The next chip runs (in step mode, while the program waits at a chip).
    void Step();
    void ResetFloor();
    void SetInputs(uint8_t ports) { m_inputs.store(ports); }
    void SetKeys(uint8_t keys) { m_keys.store(keys); }
    // RAND's generator starts from this seed at every RUN (0 counts as 1).
    void SetSeed(uint32_t seed) { m_seed.store(seed ? seed : 1); }
    // Chip ids by address for a downloaded image: used while the EEPROM holds `image`.
    void SetTrace(const std::vector<uint8_t>& image, const std::vector<uint16_t>& ids);

private:
    class CLiveInputs : public IRobotInputs {
    public:
        explicit CLiveInputs(const CVirtualRobot& robot) : m_robot(robot) {}
        uint8_t PortsAt(uint64_t) const override { return m_robot.m_inputs.load(std::memory_order_relaxed); }
        uint8_t KeysAt(uint64_t) const override { return m_robot.m_keys.load(std::memory_order_relaxed); }

    private:
        const CVirtualRobot& m_robot;
    };
    struct Commands {
        bool speedChanged = false;
        Speed speed = Speed::RealTime;
        bool step = false;
        bool resetFloor = false;
        bool traceChanged = false;
        std::vector<uint8_t> traceImage;
        std::vector<uint16_t> traceIds;
    };

    // The protocol's hooks (robotserial.h), on the robot's thread.
    static void Send(void* ctx, uint8_t byte);
    static void EepromWrite(void* ctx, uint16_t addr, uint8_t byte);
    static uint8_t Readback(void* ctx, uint16_t addr);
    static void RunProgram(void* ctx);
    static void StopProgram(void* ctx);
    static void Event(void* ctx, uint8_t event, uint16_t value);

    void Loop();
    void TakeCommands(uint64_t nowUs);
    void AdvanceProgram(uint64_t nowUs);
    void Resume();
    bool Paused() const { return m_dwellUntilUs != 0 || m_waitingForStep; }
    bool TraceMatches() const;
    void Publish(uint64_t nowUs);
    int64_t SleepUs(uint64_t nowUs) const;
    void Flush();
    void Wake();

    Options m_options;
    CLiveInputs m_liveInputs{*this};
    std::array<uint8_t, kEepromSize> m_eeprom{};
    CRobotRunner m_runner;
    CRobotBody m_body;
    tovik_rs m_rs{};
    tovik_rs_io m_io{};
    std::unique_ptr<CPtyLink> m_pty;
    int m_master = -1;
    int m_wakeRead = -1, m_wakeWrite = -1;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::atomic<uint8_t> m_inputs{0}, m_keys{0};
    std::atomic<uint32_t> m_seed{1};

    // The robot thread's own state.
    std::string m_pending; // bytes not yet written to the line
    uint64_t m_lastWallUs = 0;
    uint64_t m_worldUs = 0;
    uint64_t m_runWorldUs = 0; // world time of the last RUN
    uint64_t m_lastRxUs = 0;
    uint64_t m_nextIdleUs = 0;
    uint64_t m_nextPublishUs = 0;
    uint64_t m_dwellUntilUs = 0; // slow motion: the chip shown until then
    bool m_waitingForStep = false;
    bool m_dirty = true; // something to publish
    Speed m_speed = Speed::RealTime;
    RunState m_state = RunState::NoProgram;
    uint32_t m_runs = 0, m_downloads = 0, m_chipStops = 0;
    bool m_downloading = false;
    uint16_t m_downloadSize = 0, m_downloadStored = 0;
    std::vector<uint8_t> m_traceImage;
    std::vector<uint16_t> m_traceIds; // kEepromSize entries when set
    bool m_traced = false;

    // Shared with the readers.
    mutable std::mutex m_mutex;
    Commands m_commands;
    Snapshot m_snapshot;
    std::vector<CFloorPoint> m_trail;
    uint32_t m_trailGeneration = 0;
};

} // namespace tovik
