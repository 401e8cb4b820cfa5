/*
 * Simulates the robot's ATmega8 on a simavr core and connects it to a test's scripted inputs, its
 * pin record and a UART byte stream. The constructor subscribes to every pin of ports B, C and D
 * and to the UART's output and flow-control signals, so the chip's activity lands in this object's
 * buffers while it runs. RunUntil moves the clock forward in slices of at most 1 ms. Before each
 * slice it exchanges bytes with the pty, applies input steps that are due and feeds at most one
 * UART byte, and it shortens the slice so the next step or byte arrives on its cycle. A
 * process-wide registry sends simavr's one logger to the object that owns each core.
 */
#include "avrsim.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gelf.h>
#include <mutex>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "robot/sim/ptylink.h"

extern "C" {
#include <avr_eeprom.h>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_hex.h>
}

#include "robot/sim/monotonicclock.h"

namespace tovik {

namespace {

constexpr char kPorts[] = {'B', 'C', 'D'};
// How far the chip runs between looks at the line, the inputs and `done`: 1 ms.
constexpr uint64_t kSliceCycles = CAvrSim::kFrequency / 1000;

// Any letter other than 'B' or 'C' maps to index 2, port D.
int PortIndex(char port) { return port == 'B' ? 0 : port == 'C' ? 1 : 2; }

// simavr has one logger for the process; it finds the object of a core here.
std::mutex g_registryLock;
// The mutex guards this registry because each object adds and removes its own entry, and the
// logger reads it from any core.
std::vector<std::pair<avr_t*, CAvrSim*>> g_registry;

// simavr sleeps in real time when the chip sleeps; here time is simulated.
void NoSleep(avr_t*, avr_cycle_count_t) {}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check comes first so the subtraction cannot wrap on a text shorter than `end`.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

CAvrSim::CAvrSim()
{
    static std::once_flag logger;
    // The logger is set once per process, however many objects are built.
    std::call_once(logger, [] { avr_global_logger_set(&CAvrSim::Logger); });

    m_avr = avr_make_mcu_by_name("atmega8");
    // On failure m_avr stays null; Load then reports the missing chip, and the destructor skips
    // the teardown.
    if (m_avr == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        // Registering before avr_init lets any error the core logs during init reach this object's
        // Log().
        g_registry.emplace_back(m_avr, this);
    }
    avr_init(m_avr);
    m_avr->frequency = kFrequency;
    m_avr->sleep = &NoSleep;
    m_avr->log = LOG_ERROR;

    // Room for all 3 × 8 hooks is reserved first, so push_back never reallocates and the pointer
    // handed to simavr for each hook stays valid.
    m_pinHooks.reserve(24);
    for (char port : kPorts) {
        for (uint8_t bit = 0; bit < 8; ++bit) {
            m_pinHooks.push_back({this, {port, bit}});
            avr_irq_register_notify(PinIrq({port, bit}), &CAvrSim::OnPin, &m_pinHooks.back());
        }
    }
    // No console echo of the UART's bytes and no real-time naps while the
    // firmware polls the UART's flags.
    uint32_t flags = 0;
    avr_ioctl(m_avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                            &CAvrSim::OnUartByte, this);
    avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XOFF),
                            &CAvrSim::OnUartFull, this);
}

CAvrSim::~CAvrSim()
{
    if (m_avr == nullptr)
        return;
    // The core is terminated while still registered, so anything it logs on the way out is still
    // matched to this object.
    avr_terminate(m_avr);
    std::lock_guard<std::mutex> lock(g_registryLock);
    std::erase_if(g_registry, [this](const auto& entry) { return entry.second == this; });
    std::free(m_avr);
}

void CAvrSim::Logger(avr_t* avr, int level, const char* format, va_list args)
{
    // Only error-level messages and more severe ones are kept; LOG_OUTPUT is excluded as well.
    if (level > LOG_ERROR || level == LOG_OUTPUT)
        return;
    char text[512];
    // Longer messages are cut to fit the 512-byte buffer.
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(g_registryLock);
    for (auto& [core, self] : g_registry) {
        if (core == avr) {
            self->m_log += text;
            if (!EndsWith(self->m_log, "\n"))
                self->m_log += '\n';
        }
    }
}

avr_irq_t* CAvrSim::PinIrq(Pin pin) const
{
    return avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ(pin.port), pin.bit);
}

bool CAvrSim::Load(const std::string& path, std::string& error)
{
    if (m_avr == nullptr) {
        error = "simavr has no ATmega8";
        return false;
    }
    // Only a ".elf" suffix selects the ELF reader; any other name is read as Intel HEX.
    if (EndsWith(path, ".elf")) {
        auto firmware = std::make_unique<elf_firmware_t>();
        std::memset(firmware.get(), 0, sizeof(elf_firmware_t));
        if (elf_read_firmware(path.c_str(), firmware.get()) != 0) {
            error = "cannot read the ELF file " + path;
            return false;
        }
        avr_load_firmware(m_avr, firmware.get());
        // The file may carry its own clock setting, so the frequency is set again after the load.
        m_avr->frequency = kFrequency; // whatever the file says, the robot runs at 8 MHz
        // The reader's flash and EEPROM buffers are freed once the load is done.
        std::free(firmware->flash);
        std::free(firmware->eeprom);
        return true;
    }
    ihex_chunk_p chunks = nullptr;
    int count = read_ihex_chunks(path.c_str(), &chunks);
    if (count <= 0) {
        error = "cannot read the Intel HEX file " + path;
        return false;
    }
    bool fits = true;
    for (int i = 0; i < count; ++i) {
        // A chunk must end within flashend + 1. With 8 KB of flash, a chunk at 0x1F00 of 0x200
        // bytes ends at 0x2100, past 0x2000, and is refused. Chunks before it stay loaded, and
        // loading stops there.
        if (chunks[i].baseaddr + chunks[i].size > m_avr->flashend + 1) {
            fits = false;
            break;
        }
        avr_loadcode(m_avr, chunks[i].data, chunks[i].size, chunks[i].baseaddr);
    }
    free_ihex_chunks(chunks);
    if (!fits)
        error = "the Intel HEX file " + path + " does not fit the ATmega8's 8 KB of flash";
    return fits;
}

void CAvrSim::SetResetAddress(uint32_t address)
{
    m_avr->reset_pc = address;
    // Setting pc as well makes the address take effect now, and reset_pc keeps it for later
    // resets.
    m_avr->pc = address;
}

void CAvrSim::SetInputs(std::vector<Drive> script)
{
    // The sort is stable so steps with the same cycle keep their script order, and the later one
    // wins when both drive one pin.
    std::stable_sort(script.begin(), script.end(),
                     [](const Drive& a, const Drive& b) { return a.cycle < b.cycle; });
    m_inputs = std::move(script);
    m_nextInput = 0;
}

void CAvrSim::DriveNow(Pin pin, bool high)
{
    // Declared as driven from outside, so that the chip's writes to the port
    // (its pull-ups) do not override it; then the pin itself.
    const int p = PortIndex(pin.port);
    const uint8_t mask = static_cast<uint8_t>(1u << pin.bit);
    // The driven mask only grows: once a pin has been driven, later steps change its level, and
    // the chip's own writes never take it back.
    m_driven[p] |= mask;
    m_drivenHigh[p] = static_cast<uint8_t>(high ? m_drivenHigh[p] | mask : m_drivenHigh[p] & ~mask);
    avr_ioport_external_t external{};
    external.name = static_cast<unsigned char>(pin.port);
    external.mask = m_driven[p];
    external.value = m_drivenHigh[p];
    avr_ioctl(m_avr, AVR_IOCTL_IOPORT_SET_EXTERNAL(pin.port), &external);
    avr_raise_irq(PinIrq(pin), high ? 1 : 0);
}

void CAvrSim::ApplyInputs()
{
    // Every step whose cycle has already passed is applied in this one call, in order.
    while (m_nextInput < m_inputs.size() && m_inputs[m_nextInput].cycle <= m_avr->cycle) {
        DriveNow(m_inputs[m_nextInput].pin, m_inputs[m_nextInput].high);
        ++m_nextInput;
    }
}

bool CAvrSim::OpenUart(const std::string& link, std::string& error)
{
    m_pty = std::make_unique<CPtyLink>();
    if (m_pty->Open(link, error))
        return true;
    // Clearing the link on failure keeps OnUartByte from queueing bytes for a pty that does not
    // exist.
    m_pty.reset();
    return false;
}

void CAvrSim::SendToUart(const std::string& bytes) { m_toChip += bytes; }

void CAvrSim::SetRealTime(bool on)
{
    m_realTime = on;
    // Both reference points restart, so the pacing compares only time that passes from here on.
    m_realStartUs = NowUs();
    m_realStartCycle = m_avr->cycle;
}

void CAvrSim::FeedUart()
{
    // One byte per byte time, as the line delivers them; none while the
    // UART's buffer is full.
    if (m_toChip.empty() || m_uartFull || m_avr->cycle < m_nextFeed)
        return;
    avr_raise_irq(avr_io_getirq(m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT),
                  static_cast<uint8_t>(m_toChip.front()));
    m_toChip.erase(0, 1);
    // The next byte waits kUartByteCycles = 8000000 × 10 / 9600 = 8333 cycles, about 1.04 ms.
    m_nextFeed = m_avr->cycle + kUartByteCycles;
}

void CAvrSim::ServiceLine(bool mayWait)
{
    int waitMs = 0;
    if (m_realTime && mayWait) {
        // At 8 cycles per microsecond, 42400 cycles since the start give 5300 µs.
        const uint64_t simulatedUs = (m_avr->cycle - m_realStartCycle) / (kFrequency / 1000000);
        const uint64_t realUs = NowUs() - m_realStartUs;
        // The wait starts only when the simulation is more than 1 ms ahead. With 5300 µs simulated
        // and 3000 µs real, it waits (2300 / 1000) = 2 ms.
        if (simulatedUs > realUs + 1000)
            waitMs = static_cast<int>((simulatedUs - realUs) / 1000);
    }
    if (!m_pty) {
        if (waitMs > 0)
            usleep(static_cast<useconds_t>(waitMs) * 1000);
        return;
    }
    const int master = m_pty->Master();
    while (!m_toHost.empty()) {
        ssize_t n = write(master, m_toHost.data(), m_toHost.size());
        if (n <= 0)
            break; // the other side's queue is full: later
        m_toHost.erase(0, static_cast<size_t>(n));
    }
    pollfd pfd{master, POLLIN, 0};
    // With a pty the wait is spent in poll, so bytes from the host end it early. At most 256 bytes
    // are read per call.
    if (poll(&pfd, 1, waitMs) > 0 && (pfd.revents & POLLIN)) {
        char buffer[256];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            m_toChip.append(buffer, static_cast<size_t>(n));
    }
}

CAvrSim::Stop CAvrSim::RunUntil(uint64_t end, const std::function<bool()>& done)
{
    while (m_avr->cycle < end) {
        ServiceLine(true);
        ApplyInputs();
        FeedUart();
        uint64_t until = std::min(end, m_avr->cycle + kSliceCycles);
        if (m_nextInput < m_inputs.size())
            until = std::min(until, std::max(m_inputs[m_nextInput].cycle, m_avr->cycle + 1));
        if (!m_toChip.empty() && !m_uartFull)
            until = std::min(until, std::max(m_nextFeed, m_avr->cycle + 1));
        while (m_avr->cycle < until) {
            // The pc is checked after each avr_run, so watches fire between runs of the core.
            const int state = avr_run(m_avr);
            if (state == cpu_Done || state == cpu_Crashed) {
                // A final ServiceLine without waiting pushes the chip's last bytes to the pty
                // before returning.
                ServiceLine(false);
                return Stop::Halted;
            }
            for (auto& [address, reached] : m_watches) {
                if (m_avr->pc == address)
                    reached();
            }
        }
        // `done` is only asked at the end of a slice, never in the middle of one.
        if (done && done()) {
            ServiceLine(false);
            return Stop::Asked;
        }
    }
    ServiceLine(false);
    return Stop::Time;
}

CAvrSim::Stop CAvrSim::RunFor(double seconds, const std::function<bool()>& done)
{
    // Cycles rounds to the nearest cycle, so 0.001 s runs 8000 cycles.
    return RunUntil(m_avr->cycle + Cycles(seconds), done);
}

uint64_t CAvrSim::Cycle() const { return m_avr->cycle; }

void CAvrSim::Watch(uint32_t address, std::function<void()> reached)
{
    // Any earlier watch at the same address is replaced.
    std::erase_if(m_watches, [address](const auto& watch) { return watch.first == address; });
    m_watches.emplace_back(address, std::move(reached));
}

uint32_t CAvrSim::SymbolAddress(const std::string& elf, const std::string& name)
{
    // libelf requires a version to be set before any other call.
    if (elf_version(EV_CURRENT) == EV_NONE)
        return 0;
    const int fd = open(elf.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    uint32_t address = 0;
    Elf* file = elf_begin(fd, ELF_C_READ, nullptr);
    // The search stops at the first symbol table that holds the name, and a result of 0 also means
    // not found.
    for (Elf_Scn* section = nullptr; file && address == 0 && (section = elf_nextscn(file, section));) {
        GElf_Shdr header;
        if (gelf_getshdr(section, &header) == nullptr || header.sh_type != SHT_SYMTAB ||
            header.sh_entsize == 0)
            continue;
        Elf_Data* data = elf_getdata(section, nullptr);
        const size_t count = header.sh_size / header.sh_entsize;
        for (size_t i = 0; data && i < count; ++i) {
            GElf_Sym symbol;
            if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr)
                continue;
            const char* text = elf_strptr(file, header.sh_link, symbol.st_name);
            if (text && name == text) {
                address = static_cast<uint32_t>(symbol.st_value);
                break;
            }
        }
    }
    if (file)
        elf_end(file);
    close(fd);
    return address;
}

// r0..r31 occupy the first 32 bytes of the data space; any other index reads 0.
uint8_t CAvrSim::Register(int n) const { return n >= 0 && n < 32 ? m_avr->data[n] : 0; }

// Addresses past ramend read 0 instead of reaching beyond the data array.
uint8_t CAvrSim::Ram(uint16_t address) const { return address <= m_avr->ramend ? m_avr->data[address] : 0; }

void CAvrSim::Reset()
{
    avr_reset(m_avr);
    // A stale full flag would stop FeedUart for good. Recorded changes, the input cursor and
    // queued bytes survive the reset.
    m_uartFull = false;
}

bool CAvrSim::LevelAt(Pin pin, uint64_t cycle) const
{
    bool high = false;
    // Changes are appended as the clock runs, so they are in cycle order, and the loop can stop at
    // the first change after `cycle`.
    for (const PinChange& change : m_changes) {
        if (change.cycle > cycle)
            break;
        if (change.pin == pin)
            high = change.high;
    }
    return high;
}

void CAvrSim::OnPin(avr_irq_t*, uint32_t value, void* param)
{
    auto* hook = static_cast<PinHook*>(param);
    hook->self->m_changes.push_back({hook->self->m_avr->cycle, hook->pin, value != 0});
}

void CAvrSim::OnUartByte(avr_irq_t*, uint32_t value, void* param)
{
    auto* self = static_cast<CAvrSim*>(param);
    const char byte = static_cast<char>(value & 0xFF);
    // Every byte goes to m_uartOut, and it is also queued for the host only while a pty is open.
    self->m_uartOut += byte;
    if (self->m_pty)
        self->m_toHost += byte;
}

void CAvrSim::OnUartFull(avr_irq_t*, uint32_t value, void* param)
{
    // A nonzero level means the receive buffer is full; zero lets FeedUart resume.
    static_cast<CAvrSim*>(param)->m_uartFull = value != 0;
}

std::vector<uint8_t> CAvrSim::Eeprom() const
{
    avr_eeprom_desc_t desc{};
    avr_ioctl(m_avr, AVR_IOCTL_EEPROM_GET, &desc); // lends simavr's own bytes
    if (desc.ee == nullptr)
        return {};
    return std::vector<uint8_t>(desc.ee, desc.ee + m_avr->e2end + 1);
}

void CAvrSim::SetEeprom(const std::vector<uint8_t>& bytes)
{
    avr_eeprom_desc_t desc{};
    avr_ioctl(m_avr, AVR_IOCTL_EEPROM_GET, &desc);
    if (desc.ee != nullptr)
        std::memcpy(desc.ee, bytes.data(), std::min<size_t>(bytes.size(), m_avr->e2end + 1));
}

std::vector<uint8_t> CAvrSim::Flash() const
{
    return std::vector<uint8_t>(m_avr->flash, m_avr->flash + m_avr->flashend + 1);
}

} // namespace tovik
