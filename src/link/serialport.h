#pragma once
// CSerialPort: one serial line to the robot, on POSIX termios.
//
// The port is configured with a port number and line settings, opened on the
// device that port number stands for (SetDevice; CPortMap finds it), and
// hands every received chunk of 1 to 80 bytes, in order, to its owner from a
// reader thread. The reader waits in poll() on the device and on a wake-up
// pipe, so Close returns at once. The object is reused for many openings;
// the owner is not owned. Works on USB adapters, on-board ports and
// pseudo-terminals alike.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "serialowner.h"

namespace tovik {

enum class PortError {
    None,
    NoDevice, // the port number stands for no device
    NotFound, // the device does not exist
    Permission, // no right to open it (not in the dialout group)
    Busy, // another program holds it
    NotSerial, // the path is no terminal device
    LineSettings, // the line settings were refused
    Other,
};

class CSerialPort {
public:
    static constexpr int kChunk = 80;

    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Stores the settings; the codes are those of the line settings: stop
    // bits 0 one, 1 one and a half (taken as two), 2 two; parity 0 none,
    // 1 odd, 2 even. Does not touch the device.
    bool Configure(int portNumber, uint32_t baudRate, uint8_t byteSize, uint8_t stopBits, uint8_t parity);
    // The device path that the configured port number stands for.
    void SetDevice(std::string path) { m_device = std::move(path); }
    const std::string& Device() const { return m_device; }
    int PortNumber() const { return m_portNumber; }

    // Creates the wake-up pipe the reader thread listens to besides the
    // device; called before every Open.
    bool CreateEvents();
    // Opens the device exclusively in raw mode with the configured settings
    // and starts the reader thread. On failure LastError says why.
    bool Open();
    void SetOwner(ISerialOwner* owner) { m_owner.store(owner); }
    // Writes the bytes (callers write one at a time); waits at most 1 s for
    // room in the output queue. Returns 1; write failures are not reported.
    int Write(const uint8_t* bytes, int count);
    // Ends the reader thread, drops DTR, purges both queues and closes the
    // device. Returns 1.
    int Close();
    // Close when open, then closes the wake-up pipe. Returns 1.
    int Shutdown();

    bool IsOpen() const { return m_running.load() != 0; }
    bool LineLost() const { return m_lineLost.load(); }
    PortError LastError() const { return m_error; }
    // A sentence for the user naming the device and the cause.
    const std::string& LastErrorText() const { return m_errorText; }

private:
    void ReaderThread();
    void Wake();
    void Fail(PortError error, const std::string& text);
    void JoinReader();

    int m_handle = -1;
    std::atomic<int> m_running{0};
    uint8_t m_rxBuffer[kChunk] = {};
    std::atomic<ISerialOwner*> m_owner{nullptr};
    int m_portNumber = 0;
    uint8_t m_byteSize = 8;
    uint8_t m_parity = 0;
    uint8_t m_stopBits = 0;
    uint32_t m_baudRate = 9600;
    // The wake-up pipe: Close writes a byte, the reader's poll returns.
    int m_wakeRead = -1;
    int m_wakeWrite = -1;

    std::string m_device;
    std::thread m_reader;
    std::mutex m_writeMutex; // Write and the closing of m_handle
    std::atomic<bool> m_lineLost{false};
    PortError m_error = PortError::None;
    std::string m_errorText;
};

} // namespace tovik
