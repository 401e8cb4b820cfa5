/*
 * Runs a virtual robot controller on one thread of its own: each pass of Loop moves the world
 * clock on with the wall clock (unless fast, or paused at a chip), takes the panel's queued
 * commands, drives the serial protocol's idle byte and time-out, runs the interpreter a little
 * ahead of the world, moves the body, publishes a snapshot and sleeps in ppoll until something is
 * due. The panel's controls only fill m_commands under m_mutex and write a byte to the wake-up
 * pipe. The protocol calls back through static hooks that get `this` as ctx and run on the robot's
 * thread. Readers get copies taken under the same mutex.
 */
#include "virtualrobot.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "core/robotconst.h"
#include "robot/sim/monotonicclock.h"
#include "robot/sim/ptylink.h"

namespace tovik {

namespace {

// In real time the program's clock may run this far ahead of the world's, so a busy
// program costs a wake-up every few milliseconds, not one per instruction.
constexpr uint64_t kAheadUs = 5000;
// Instructions per slice between looks at the line (a busy program in fast mode).
constexpr uint32_t kSlice = 20000;
// The longest sleep: the line's time-out is looked at this often.
constexpr int64_t kLongestSleepUs = 100000;

} // namespace

CVirtualRobot::CVirtualRobot() : CVirtualRobot(Options{}) {}

// The runner reads inputs from Options::inputs when given, else from m_liveInputs, which loads the
// panel's atomics. m_eeprom is declared before m_runner, so its storage exists when its address is
// passed here; the fill below changes only its contents.
CVirtualRobot::CVirtualRobot(Options options)
    : m_options(std::move(options)),
      m_runner(m_eeprom.data(), kEepromSize, m_options.inputs ? *m_options.inputs : m_liveInputs)
{
    m_eeprom.fill(0xFF); // an erased EEPROM
    // Each hook gets ctx back and casts it to CVirtualRobot, so this must be the object that owns
    // m_io.
    m_io.ctx = this;
    m_io.send = &Send;
    m_io.eeprom_write = &EepromWrite;
    m_io.readback = &Readback;
    m_io.run = &RunProgram;
    m_io.stop = &StopProgram;
    m_io.event = &Event;
    tovik_rs_init(&m_rs, m_options.version);
    // Nothing has been downloaded: RUN does nothing until a download is complete.
    m_rs.valid = 0;
    // Program time counts from the last RUN, so the world time of an action is m_runWorldUs plus
    // programUs: a RUN at world 3,000,000 us and an action at program time 250,000 us reach the
    // body at 3,250,000 us.
    m_runner.SetActionSink(
        [this](const tovik_vm_action& a, const uint8_t* dots, uint64_t programUs, uint16_t pc) {
            m_body.Apply(a, dots, m_runWorldUs + programUs, pc);
            m_dirty = true;
            if (m_options.onAction)
                m_options.onAction(a, dots, programUs);
        });
}

CVirtualRobot::~CVirtualRobot() { Shutdown(); }

// Copies at most kEepromSize bytes; a longer image is cut to 512, and stored_size is the count
// copied. No lock is taken, which holds only while no thread runs.
void CVirtualRobot::SetEeprom(const std::vector<uint8_t>& image)
{
    const size_t n = std::min(image.size(), m_eeprom.size());
    std::copy(image.begin(), image.begin() + static_cast<long>(n), m_eeprom.begin());
    m_rs.valid = 1;
    m_rs.stored_size = static_cast<uint16_t>(n);
    m_state = RunState::Ready;
}

// Calling Start on a started robot returns true at once. The pipe is non-blocking so Wake never
// blocks and the drain loop in Loop ends when the pipe is empty.
bool CVirtualRobot::Start(std::string& error)
{
    if (Started())
        return true;
    m_pty = std::make_unique<CPtyLink>();
    if (!m_pty->Open("", error))
        return false;
    m_master = m_pty->Master();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create the virtual robot's wake-up pipe: ") + std::strerror(errno);
        return false;
    }
    m_wakeRead = fds[0];
    m_wakeWrite = fds[1];
    // Cleared so that a Start after Shutdown gets a thread that runs.
    m_quit.store(false);
    // A first snapshot before the thread starts, so Read has something at once.
    Publish(NowUs());
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void CVirtualRobot::Shutdown()
{
    if (m_thread.joinable()) {
        // The flag first, then the wake-up byte: ppoll returns at once instead of after up to
        // kLongestSleepUs, and the loop sees the flag. The join comes before the descriptors are
        // closed because the thread polls them.
        m_quit.store(true);
        Wake();
        m_thread.join();
    }
    for (int* fd : {&m_wakeRead, &m_wakeWrite})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    m_pty.reset();
    m_master = -1;
}

std::string CVirtualRobot::Device() const { return m_pty ? m_pty->Device() : std::string(); }

void CVirtualRobot::Wake()
{
    if (m_wakeWrite >= 0) {
        // Only the pipe's readability matters, not the value; if the pipe is full the write fails,
        // which is ignored since the pipe is already readable.
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(m_wakeWrite, &byte, 1);
    }
}

// ---------------------------------------------------------------- readers and controls

CVirtualRobot::Snapshot CVirtualRobot::Read() const
{
    std::lock_guard lock(m_mutex);
    return m_snapshot;
}

bool CVirtualRobot::TrailSince(uint32_t& generation, size_t from, std::vector<CFloorPoint>& out) const
{
    std::lock_guard lock(m_mutex);
    // A caller holding generation 2 with 500 points, after a floor reset made it 3, gets true, the
    // whole trail from index 0, and generation 3.
    const bool restart = generation != m_trailGeneration;
    if (restart) {
        generation = m_trailGeneration;
        from = 0;
    }
    // A `from` at or past the end appends nothing.
    if (from < m_trail.size())
        out.insert(out.end(), m_trail.begin() + static_cast<long>(from), m_trail.end());
    return restart;
}

std::vector<uint8_t> CVirtualRobot::Eeprom() const
{
    if (Started()) {
        // The thread owns the EEPROM; a copy is taken on its side of the lock.
        std::lock_guard lock(m_mutex);
        return {m_eeprom.begin(), m_eeprom.end()};
    }
    // With no thread running nothing else writes the EEPROM, so no lock is needed.
    return {m_eeprom.begin(), m_eeprom.end()};
}

void CVirtualRobot::SetSpeed(Speed speed)
{
    {
        std::lock_guard lock(m_mutex);
        // Several calls before the thread takes commands leave only the last speed.
        m_commands.speedChanged = true;
        m_commands.speed = speed;
    }
    Wake();
}

void CVirtualRobot::Step()
{
    {
        std::lock_guard lock(m_mutex);
        // Acted on only if the program is waiting for a step when the thread takes it; otherwise
        // it is dropped.
        m_commands.step = true;
    }
    Wake();
}

void CVirtualRobot::ResetFloor()
{
    {
        std::lock_guard lock(m_mutex);
        m_commands.resetFloor = true;
    }
    Wake();
}

void CVirtualRobot::SetTrace(const std::vector<uint8_t>& image, const std::vector<uint16_t>& ids)
{
    {
        std::lock_guard lock(m_mutex);
        m_commands.traceChanged = true;
        m_commands.traceImage = image;
        m_commands.traceIds = ids;
        // Padded with zeros, or cut, to one id per EEPROM address, so any address indexes it;
        // TraceMatches requires exactly this size.
        m_commands.traceIds.resize(kEepromSize, 0);
    }
    Wake();
}

// ---------------------------------------------------------------- the robot's thread

void CVirtualRobot::Loop()
{
    m_lastWallUs = NowUs();
    m_nextIdleUs = m_lastWallUs;
    m_lastRxUs = m_lastWallUs;
    while (!m_quit.load()) {
        const uint64_t now = NowUs();
        // The world stands still while the program waits at a chip.
        if (!m_options.fast && !Paused())
            m_worldUs += now - m_lastWallUs;
        m_lastWallUs = now;
        TakeCommands(now);

        // While the protocol is idle an idle byte goes out every TOVIK_IDLE_PERIOD_MS, but only
        // when nothing is queued, so they cannot pile up behind a blocked line. During an
        // exchange, a silence longer than the time-out abandons it, and the idle byte is due again
        // at once.
        if (tovik_rs_idle(&m_rs)) {
            if (m_pending.empty() && now >= m_nextIdleUs) {
                m_pending.push_back(static_cast<char>(TOVIK_IDLE_BYTE));
                m_nextIdleUs = now + TOVIK_IDLE_PERIOD_MS * 1000;
            }
        } else if (now - m_lastRxUs > TOVIK_RS_TIMEOUT_MS * 1000ull) {
            tovik_rs_timeout(&m_rs, &m_io);
            m_nextIdleUs = now;
        }
        // The program runs before the body moves, so its actions reach CRobotBody::Apply in time
        // order before AdvanceTo carries the body to m_worldUs.
        AdvanceProgram(now);
        // A turning motor or a moving servo changes the picture without any action, so it counts
        // as something to publish.
        if (m_body.Moving())
            m_dirty = true;
        m_body.AdvanceTo(m_worldUs);
        if (m_dirty && now >= m_nextPublishUs)
            Publish(now);
        Flush();

        const int64_t waitUs = SleepUs(now);
        // POLLOUT is asked for only with bytes queued; otherwise a writable line would end every
        // sleep at once.
        pollfd fds[2] = {{m_master, static_cast<short>(POLLIN | (m_pending.empty() ? 0 : POLLOUT)), 0},
                         {m_wakeRead, POLLIN, 0}};
        timespec timeout{static_cast<time_t>(waitUs / 1000000), static_cast<long>(waitUs % 1000000) * 1000};
        // Time-out or interruption: the next pass works out the time again.
        if (ppoll(fds, 2, &timeout, nullptr) <= 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            // Emptied so the next ppoll sleeps again.
            while (read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            uint8_t buffer[256];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            // Any reception restarts the protocol's time-out.
            m_lastRxUs = NowUs();
            for (ssize_t i = 0; i < n; ++i)
                tovik_rs_byte(&m_rs, &m_io, buffer[i]);
            if (n > 0)
                m_dirty = true;
        }
        // With nobody holding the other end the master reports hang-up on every poll, which would
        // otherwise spin.
        if (fds[0].revents & (POLLHUP | POLLERR))
            usleep(10000); // nobody on the line; do not spin
    }
    Flush();
}

void CVirtualRobot::TakeCommands(uint64_t nowUs)
{
    Commands c;
    {
        std::lock_guard lock(m_mutex);
        // The lock is held only for the swap, which also leaves m_commands at its defaults for the
        // next round.
        std::swap(c, m_commands);
    }
    if (c.traceChanged) {
        m_traceImage = std::move(c.traceImage);
        m_traceIds = std::move(c.traceIds);
        // The trace is used only while it matches the EEPROM as it stands now.
        m_traced = TraceMatches();
        m_runner.SetChipIds(m_traced ? m_traceIds.data() : nullptr);
        m_dirty = true;
    }
    if (c.speedChanged && c.speed != m_speed) {
        m_speed = c.speed;
        // Leaving slow motion or steps lets a waiting program go on at once.
        if (m_speed == Speed::RealTime && Paused())
            Resume();
        // Switching to Step during a slow-motion dwell turns the dwell into a wait for Step.
        if (m_speed == Speed::Step && m_dwellUntilUs != 0) {
            m_dwellUntilUs = 0;
            m_waitingForStep = true;
        }
        // Switching to Slow while waiting for a step starts a fresh 700 ms dwell from now.
        if (m_speed == Speed::Slow && m_waitingForStep) {
            m_waitingForStep = false;
            m_dwellUntilUs = nowUs + kSlowDwellMs * 1000ull;
        }
        m_dirty = true;
    }
    if (c.step && m_waitingForStep)
        Resume();
    if (c.resetFloor) {
        m_body.ResetFloor();
        m_dirty = true;
    }
}

void CVirtualRobot::Resume()
{
    m_dwellUntilUs = 0;
    m_waitingForStep = false;
    // Lets the runner go past the chip it stopped in front of; the state returns to Running only
    // if the program is still running.
    m_runner.PassBoundary();
    if (m_runner.Running())
        m_state = RunState::Running;
    m_dirty = true;
}

bool CVirtualRobot::TraceMatches() const
{
    // The ids must cover every address, the image must be non-empty, fit the EEPROM and have
    // exactly the stored size; a 100-byte trace image against a stored size of 120 gives false.
    if (m_traceIds.size() != kEepromSize || m_traceImage.empty() || m_traceImage.size() > kEepromSize ||
        m_traceImage.size() != m_rs.stored_size)
        return false;
    return std::equal(m_traceImage.begin(), m_traceImage.end(), m_eeprom.begin());
}

void CVirtualRobot::AdvanceProgram(uint64_t nowUs)
{
    if (!m_runner.Running())
        return;
    if (m_dwellUntilUs != 0 && nowUs >= m_dwellUntilUs)
        Resume();
    if (Paused())
        return;
    // Chip stops happen only in slow or step mode, and only with chip ids known.
    m_runner.SetStopAtBoundaries(m_speed != Speed::RealTime && m_traced);
    const uint64_t before = m_runner.ProgramUs();
    CRobotRunner::Halt halt;
    if (m_options.fast) {
        // Fast: up to kSlice instructions with no time limit, then the world jumps to the
        // program's clock, never back.
        halt = m_runner.RunUntil(UINT64_MAX, kSlice);
        m_worldUs = std::max(m_worldUs, m_runWorldUs + m_runner.ProgramUs());
    } else {
        // A little ahead of the world, so the thread sleeps a few milliseconds at a time.
        halt = m_runner.RunUntil(m_worldUs - m_runWorldUs + 2 * kAheadUs, kSlice);
    }
    if (m_runner.ProgramUs() != before)
        m_dirty = true; // the program went on: another instruction to show
    switch (halt) {
    case CRobotRunner::Halt::Boundary:
        m_state = RunState::AtChip;
        ++m_chipStops;
        // Slow motion dwells kSlowDwellMs; step mode waits for Step.
        if (m_speed == Speed::Slow)
            m_dwellUntilUs = nowUs + kSlowDwellMs * 1000ull;
        else
            m_waitingForStep = true;
        m_dirty = true;
        break;
    case CRobotRunner::Halt::Finished:
        // Any result other than TOVIK_VM_END counts as a failure.
        m_state = m_runner.Result() == TOVIK_VM_END ? RunState::Ended : RunState::Failed;
        m_dirty = true;
        break;
    // The time or slice limit was reached; the next pass goes on.
    case CRobotRunner::Halt::Limit: break;
    }
}

int64_t CVirtualRobot::SleepUs(uint64_t nowUs) const
{
    // The sleep is the least of 100 ms, the next idle byte, the end of a dwell, the program's next
    // instruction and, with something to show, the publish period. An instruction due at world
    // 1,020,000 us with the world at 1,000,000 us gives 15,000 us.
    int64_t wait = kLongestSleepUs;
    auto until = [&](uint64_t at) {
        wait = std::min<int64_t>(wait, at > nowUs ? static_cast<int64_t>(at - nowUs) : 0);
    };
    if (tovik_rs_idle(&m_rs) && m_pending.empty())
        until(m_nextIdleUs);
    if (m_dwellUntilUs != 0)
        until(m_dwellUntilUs);
    if (m_runner.Running() && !Paused()) {
        // Fast mode never sleeps while the program runs, but each slice still passes through the
        // line and the commands.
        if (m_options.fast)
            return 0;
        const uint64_t due = m_runWorldUs + m_runner.ProgramUs();
        // Wake when the world is kAheadUs short of the program's next instruction.
        wait = std::min<int64_t>(
            wait, due > m_worldUs + kAheadUs ? static_cast<int64_t>(due - m_worldUs - kAheadUs) : 0);
    }
    if (m_dirty || m_body.Moving())
        wait = std::min<int64_t>(wait, kPublishMs * 1000);
    return std::max<int64_t>(wait, 0);
}

void CVirtualRobot::Publish(uint64_t nowUs)
{
    // Set before the lock, so the loop publishes at most once per kPublishMs.
    m_nextPublishUs = nowUs + kPublishMs * 1000ull;
    m_dirty = false;
    const tovik_vm& vm = m_runner.Vm();
    std::lock_guard lock(m_mutex);
    Snapshot& s = m_snapshot;
    ++s.serial;
    // Between runs the stored image decides: a program to run, or none yet.
    s.state = m_state;
    if (m_state == RunState::Ready || m_state == RunState::NoProgram)
        s.state = m_rs.valid && !m_downloading ? RunState::Ready : RunState::NoProgram;
    s.speed = m_speed;
    s.error = vm.error;
    s.pc = m_runner.Current();
    s.chip = m_traced ? m_runner.CurrentChip() : 0;
    s.traced = m_traced;
    s.callDepth = vm.call_depth;
    std::copy(std::begin(vm.calls), std::end(vm.calls), s.calls.begin());
    s.programUs = m_runner.ProgramUs();
    s.worldUs = m_worldUs;
    s.runs = m_runs;
    s.chipStops = m_chipStops;
    s.downloads = m_downloads;
    s.downloading = m_downloading;
    s.downloadSize = m_downloadSize;
    s.downloadStored = m_downloadStored;
    s.storedSize = m_rs.valid ? m_rs.stored_size : 0;
    s.inputs = m_inputs.load();
    s.keys = m_keys.load();
    s.seed = m_seed.load();
    s.body = m_body.State();
    // The trail is handed over in pieces: what was added since the last publication.
    const std::vector<CFloorPoint>& trail = m_body.Trail();
    // A new generation means a reset or trim: the mirror is replaced whole. Otherwise only the
    // points added since the last publication are appended.
    if (m_trailGeneration != m_body.TrailGeneration()) {
        m_trailGeneration = m_body.TrailGeneration();
        m_trail = trail;
    } else if (trail.size() > m_trail.size()) {
        m_trail.insert(m_trail.end(), trail.begin() + static_cast<long>(m_trail.size()), trail.end());
    }
    s.trailGeneration = m_trailGeneration;
    s.trailSize = m_trail.size();
}

void CVirtualRobot::Flush()
{
    while (!m_pending.empty()) {
        // A partial write removes what was written; a write that takes nothing leaves the rest
        // queued for a later pass, when ppoll reports POLLOUT.
        const ssize_t n = write(m_master, m_pending.data(), m_pending.size());
        if (n <= 0)
            return; // the other side's queue is full: try again later
        m_pending.erase(0, static_cast<size_t>(n));
    }
}

// ---------------------------------------------------------------- the protocol's hooks

void CVirtualRobot::Send(void* ctx, uint8_t byte)
{
    // Only queued here; Flush writes it to the line.
    static_cast<CVirtualRobot*>(ctx)->m_pending.push_back(static_cast<char>(byte));
}

void CVirtualRobot::EepromWrite(void* ctx, uint16_t addr, uint8_t byte)
{
    auto* self = static_cast<CVirtualRobot*>(ctx);
    // Writes past the EEPROM are dropped.
    if (addr < self->m_eeprom.size()) {
        std::lock_guard lock(self->m_mutex); // Eeprom() reads it from other threads
        self->m_eeprom[addr] = byte;
    }
}

uint8_t CVirtualRobot::Readback(void* ctx, uint16_t addr)
{
    auto* self = static_cast<CVirtualRobot*>(ctx);
    // An address past the EEPROM reads as erased.
    return addr < self->m_eeprom.size() ? self->m_eeprom[addr] : 0xFF;
}

void CVirtualRobot::RunProgram(void* ctx)
{
    auto* self = static_cast<CVirtualRobot*>(ctx);
    // The trace is checked again at each RUN, and the seed is taken then, so both reflect the
    // EEPROM and the panel at that moment.
    self->m_traced = self->TraceMatches();
    self->m_runner.SetChipIds(self->m_traced ? self->m_traceIds.data() : nullptr);
    self->m_runner.SetSeed(self->m_seed.load());
    self->m_runner.Start();
    // Anchors the program's clock to the world's: program time 0 is this world time.
    self->m_runWorldUs = self->m_worldUs;
    self->m_dwellUntilUs = 0;
    self->m_waitingForStep = false;
    self->m_state = RunState::Running;
    ++self->m_runs;
    self->m_dirty = true;
}

void CVirtualRobot::StopProgram(void* ctx)
{
    auto* self = static_cast<CVirtualRobot*>(ctx);
    self->m_dwellUntilUs = 0;
    self->m_waitingForStep = false;
    // Stopped only when m_runner.Stop() returns true; the outputs are switched off either way.
    if (self->m_runner.Stop())
        self->m_state = RunState::Stopped;
    // A robot left driving by an ended program stops too.
    self->m_runner.SwitchOutputsOff();
    self->m_dirty = true;
}

void CVirtualRobot::Event(void* ctx, uint8_t event, uint16_t value)
{
    auto* self = static_cast<CVirtualRobot*>(ctx);
    switch (event) {
    case TOVIK_RS_EV_DOWNLOAD:
        self->m_downloading = true;
        self->m_downloadSize = 0;
        self->m_downloadStored = 0;
        // The image is about to change, so the chip ids no longer apply.
        self->m_traced = false;
        self->m_runner.SetChipIds(nullptr);
        self->m_state = RunState::Ready;
        break;
    case TOVIK_RS_EV_SIZE: self->m_downloadSize = value; break;
    case TOVIK_RS_EV_PAGE:
        // Counts whole pages up to the one reported: page 3 stored means four pages' worth of
        // bytes.
        self->m_downloadStored = static_cast<uint16_t>((value + 1) * TOVIK_PAGE_SIZE);
        break;
    case TOVIK_RS_EV_VERIFY_OK:
        self->m_downloading = false;
        ++self->m_downloads;
        self->m_state = RunState::Ready;
        break;
    case TOVIK_RS_EV_BAD_SIZE:
    case TOVIK_RS_EV_BAD_PAGE:
    case TOVIK_RS_EV_VERIFY_FAIL:
    // A failed download only ends the download; Publish shows Ready or NoProgram from m_rs.valid.
    case TOVIK_RS_EV_TIMEOUT: self->m_downloading = false; break;
    default: break;
    }
    self->m_dirty = true;
}

} // namespace tovik
