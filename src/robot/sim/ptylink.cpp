#include "ptylink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace tovik {

CPtyLink::~CPtyLink()
{
    if (!m_link.empty()) {
        char target[PATH_MAX] = {};
        const std::string device = Device();
        ssize_t n = readlink(m_link.c_str(), target, sizeof target - 1);
        if (n > 0 && !device.empty() && device == target)
            unlink(m_link.c_str());
    }
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

std::string CPtyLink::Device() const
{
    const char* device = m_master >= 0 ? ptsname(m_master) : nullptr;
    return device ? device : "";
}

bool CPtyLink::Open(const std::string& link, std::string& error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const std::string device = Device();
    m_slave = device.empty() ? -1 : open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        error = std::string("cannot open the pseudo-terminal's device: ") + std::strerror(errno);
        return false;
    }
    // Raw from the start: no echo and no translation of bytes such as 0D or 11
    // before the other program opens the device and sets the line itself.
    termios tio{};
    if (tcgetattr(m_slave, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    if (link.empty())
        return true;
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = "refusing to replace " + link + ": it is not a symbolic link";
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(device.c_str(), link.c_str()) != 0) {
        error = "cannot create the link " + link + ": " + std::strerror(errno);
        return false;
    }
    m_link = link;
    return true;
}

} // namespace tovik
