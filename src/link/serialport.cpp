#include "serialport.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tovik {

namespace {

bool BaudConstant(uint32_t baud, speed_t& speed)
{
    switch (baud) {
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
    }
}

// Whether the driver's output queue empties within `limitMs`.
bool OutputSent(int fd, int limitMs)
{
    for (int waited = 0;; waited += 5) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true;
        if (waited >= limitMs)
            return false;
        usleep(5000);
    }
}

tcflag_t SizeFlag(uint8_t bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

} // namespace

CSerialPort::~CSerialPort() { Shutdown(); }

bool CSerialPort::Configure(int portNumber, uint32_t baudRate, uint8_t byteSize, uint8_t stopBits,
                            uint8_t parity)
{
    m_portNumber = portNumber;
    m_baudRate = baudRate;
    m_byteSize = byteSize;
    m_stopBits = stopBits;
    m_parity = parity;
    return true;
}

bool CSerialPort::CreateEvents()
{
    if (m_wakeRead >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        Fail(PortError::Other, std::string("cannot create the port's wake-up pipe: ") + std::strerror(errno));
        return false;
    }
    m_wakeRead = fds[0];
    m_wakeWrite = fds[1];
    return true;
}

void CSerialPort::Fail(PortError error, const std::string& text)
{
    m_error = error;
    m_errorText = text;
}

bool CSerialPort::Open()
{
    m_error = PortError::None;
    m_errorText.clear();
    if (m_running.load()) {
        Fail(PortError::Busy, m_device + " is already open");
        return false;
    }
    JoinReader(); // a reader that ended inside its owner's call to Close
    if (m_device.empty()) {
        Fail(PortError::NoDevice, "port " + std::to_string(m_portNumber) + " stands for no serial device");
        return false;
    }
    if (!CreateEvents())
        return false;

    const int fd = ::open(m_device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM)
            Fail(PortError::Permission,
                 "no permission to open " + m_device +
                     ": add the user to the dialout group (then log in again)");
        else if (err == ENOENT)
            Fail(PortError::NotFound, m_device + " does not exist");
        else if (err == ENXIO || err == ENODEV)
            // The name is there but nothing stands behind it: an adapter unplugged, or
            // /dev/tty in a program without a terminal.
            Fail(PortError::NotFound,
                 m_device + " has no device behind it (nothing connected, or no terminal)");
        else if (err == EBUSY)
            Fail(PortError::Busy, m_device + " is in use by another program");
        else
            Fail(PortError::Other, "cannot open " + m_device + ": " + std::strerror(err));
        return false;
    }
    auto reject = [&](PortError error, const std::string& text) {
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        Fail(error, text);
        return false;
    };
    if (!isatty(fd))
        return reject(PortError::NotSerial, m_device + " is not a serial device");
    // Not shared: refuse other openings of the device while we hold it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return reject(PortError::Busy, m_device + " is in use by another program");
    ioctl(fd, TIOCEXCL);

    termios tio{};
    speed_t speed{};
    if (tcgetattr(fd, &tio) != 0 || !BaudConstant(m_baudRate, speed))
        return reject(PortError::LineSettings, "cannot set the line of " + m_device);
    // Raw bytes both ways: no echo, no line editing, no translation and no
    // XON/XOFF (image bytes 11 and 13 are data). Hardware flow control and
    // the modem-line settings stay as they were.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                          IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    tio.c_cflag |= SizeFlag(m_byteSize) | CREAD | CLOCAL;
    if (m_parity == 1)
        tio.c_cflag |= PARENB | PARODD;
    if (m_parity == 2)
        tio.c_cflag |= PARENB;
    if (m_stopBits != 0)
        tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    termios check{};
    if (tcsetattr(fd, TCSANOW, &tio) != 0 || tcgetattr(fd, &check) != 0 || cfgetospeed(&check) != speed ||
        (check.c_cflag & CSIZE) != SizeFlag(m_byteSize))
        return reject(PortError::LineSettings, "the line settings of " + m_device + " were refused");
    tcflush(fd, TCIOFLUSH);

    m_handle = fd;
    m_lineLost.store(false);
    char drain[64];
    while (::read(m_wakeRead, drain, sizeof drain) > 0) {
    }
    m_running.store(1);
    m_reader = std::thread([this] { ReaderThread(); });
    return true;
}

void CSerialPort::ReaderThread()
{
    const int fd = m_handle;
    bool lost = false;
    while (m_running.load()) {
        pollfd fds[2] = {{lost ? -1 : fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents) {
            char drain[64];
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
            continue; // m_running decides
        }
        if (lost || fds[0].revents == 0)
            continue;
        // Read what the device holds, a chunk of up to 80 bytes at a time.
        bool gone = false;
        while (m_running.load()) {
            uint8_t chunk[kChunk];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                std::memset(m_rxBuffer, 0, sizeof m_rxBuffer);
                std::memcpy(m_rxBuffer, chunk, static_cast<size_t>(n));
                if (ISerialOwner* owner = m_owner.load())
                    owner->OnPortReceive(m_rxBuffer, static_cast<int>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN) {
                gone = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
                break;
            }
            gone = true; // end of file or an I/O error: the line is gone
            break;
        }
        if (gone && m_running.load()) {
            lost = true;
            m_lineLost.store(true);
            if (ISerialOwner* owner = m_owner.load())
                owner->OnPortLost();
        }
    }
}

void CSerialPort::Wake()
{
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wakeWrite, &byte, 1);
    }
}

int CSerialPort::Write(const uint8_t* bytes, int count)
{
    std::lock_guard lock(m_writeMutex);
    if (m_handle < 0 || !m_running.load())
        return 1;
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_handle, bytes + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd out{m_handle, POLLOUT, 0};
            if (::poll(&out, 1, 1000) > 0 && (out.revents & POLLOUT))
                continue;
        }
        break; // a full queue for a second, or the line is gone
    }
    return 1;
}

void CSerialPort::JoinReader()
{
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id())
        m_reader.join();
}

int CSerialPort::Close()
{
    m_running.store(0);
    Wake();
    // Close called by the owner from the reader thread itself: the reader
    // leaves its loop when the call returns; the next Open or Shutdown joins it.
    JoinReader();
    std::lock_guard lock(m_writeMutex);
    if (m_handle >= 0) {
        int dtr = TIOCM_DTR;
        ioctl(m_handle, TIOCMBIC, &dtr); // fails harmlessly on pseudo-terminals
        // The last bytes written still reach the robot (an update ends with them): only a line
        // that does not take them within half a second loses them, so closing cannot hang.
        if (!OutputSent(m_handle, 500))
            tcflush(m_handle, TCOFLUSH);
        tcflush(m_handle, TCIFLUSH);
        ioctl(m_handle, TIOCNXCL);
        ::close(m_handle);
        m_handle = -1;
    }
    return 1;
}

int CSerialPort::Shutdown()
{
    if (m_running.load() || m_handle >= 0)
        Close();
    JoinReader();
    if (m_reader.joinable())
        m_reader.detach(); // only when the reader itself shuts the port down
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
    m_wakeRead = m_wakeWrite = -1;
    return 1;
}

} // namespace tovik
