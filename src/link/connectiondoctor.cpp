#include "connectiondoctor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "linkmessages.h"

namespace tovik {

namespace {

namespace M = LinkMsg::Doctor;

// USB drivers that make serial ports of an adapter.
bool IsSerialDriver(const std::string& driver)
{
    return driver == "ch341" || driver == "ch341-uart" || driver == "ftdi_sio" || driver == "pl2303" ||
        driver == "cp210x" || driver == "cdc_acm" || driver == "usbserial_generic";
}

// Vendor ids of the serial adapters robots come with: CH340, FTDI, Prolific, Silicon Labs.
bool IsSerialVendor(const std::string& vendor)
{
    return vendor == "1a86" || vendor == "0403" || vendor == "067b" || vendor == "10c4";
}

std::string Trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CSystemView CSystemView::Rooted(const std::string& root)
{
    CSystemView view;
    view.root = root;
    view.readFile = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    view.listDir = [](const std::string& path) {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    view.readLink = [](const std::string& path) {
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
    };
    view.stat = [](const std::string& path) -> std::optional<NodeInfo> {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return std::nullopt;
        return NodeInfo{st.st_uid, st.st_gid, static_cast<unsigned>(st.st_mode & 07777)};
    };
    view.userId = [] { return ::getuid(); };
    view.userGroups = [] {
        std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)) + 1);
        const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
        groups.resize(static_cast<size_t>(std::max(n, 0)));
        groups.push_back(::getgid());
        return groups;
    };
    view.tryOpen = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    };
    view.selfPid = ::getpid();
    return view;
}

std::string CConnectionDoctor::Fill(const char* format, const std::vector<std::string>& args)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
            const size_t i = static_cast<size_t>(p[1] - '1');
            out += i < args.size() ? args[i] : std::string();
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

RobotProbe CConnectionDoctor::ProbeOf(bool ok, const std::vector<std::string>& messages)
{
    if (ok)
        return RobotProbe::Heard;
    for (const std::string& m : messages) {
        if (m.rfind(LinkMsg::RobotVersion, 0) == 0)
            return RobotProbe::Heard;
        if (m.find(LinkMsg::NoVersionAnswer) != std::string::npos)
            return RobotProbe::Foreign;
    }
    return RobotProbe::Silent;
}

std::string CDiagnosis::PupilText() const { return CConnectionDoctor::Fill(pupil, args); }
std::string CDiagnosis::TeacherText() const { return CConnectionDoctor::Fill(teacher, args); }

std::vector<CConnectionDoctor::Adapter> CConnectionDoctor::Adapters() const
{
    std::vector<Adapter> adapters;
    // Adapters with a port: /sys/class/tty/NAME/device is the USB interface, whose parent
    // holds the ids.
    for (const std::string& tty : List("/sys/class/tty")) {
        const std::string device = "/sys/class/tty/" + tty + "/device";
        const std::string driver = BaseName(m_view.readLink(At(device + "/driver")));
        if (!IsSerialDriver(driver))
            continue;
        Adapter a;
        a.tty = tty;
        a.driver = driver;
        // ttyUSB sits one level below the interface, ttyACM at the interface itself.
        for (const char* up : {"/..", "/../.."}) {
            if (auto vendor = Read(device + up + "/idVendor")) {
                a.vendor = Trim(*vendor);
                a.product = Trim(Read(device + up + "/idProduct").value_or(""));
                a.name = Trim(Read(device + up + "/product").value_or(""));
                break;
            }
        }
        adapters.push_back(a);
    }
    // Adapters on the bus that have none.
    for (const std::string& usb : List("/sys/bus/usb/devices")) {
        const std::string vendor = Trim(Read("/sys/bus/usb/devices/" + usb + "/idVendor").value_or(""));
        if (!IsSerialVendor(vendor))
            continue;
        const std::string product = Trim(Read("/sys/bus/usb/devices/" + usb + "/idProduct").value_or(""));
        const bool known = std::any_of(adapters.begin(), adapters.end(), [&](const Adapter& a) {
            return a.vendor == vendor && a.product == product;
        });
        if (!known)
            adapters.push_back(Adapter{"", vendor, product, "", ""});
    }
    return adapters;
}

std::vector<std::string> CConnectionDoctor::Pids() const
{
    std::vector<std::string> pids;
    for (const std::string& name : List("/proc"))
        if (!name.empty() &&
            std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            name != std::to_string(m_view.selfPid))
            pids.push_back(name);
    return pids;
}

std::string CConnectionDoctor::Comm(const std::string& pid) const
{
    return Trim(Read("/proc/" + pid + "/comm").value_or(""));
}

bool CConnectionDoctor::Running(const std::string& program) const
{
    const auto pids = Pids();
    return std::any_of(pids.begin(), pids.end(),
                       [&](const std::string& pid) { return Comm(pid) == program; });
}

std::vector<std::pair<pid_t, std::string>> CConnectionDoctor::Holders(const std::string& device) const
{
    std::vector<std::pair<pid_t, std::string>> holders;
    for (const std::string& pid : Pids()) {
        const std::string fds = "/proc/" + pid + "/fd";
        for (const std::string& fd : List(fds)) {
            if (m_view.readLink(At(fds + "/" + fd)) == device) {
                holders.emplace_back(static_cast<pid_t>(std::stol(pid)), Comm(pid));
                break;
            }
        }
    }
    // A lock file names a holder whose open files cannot be seen (another user's).
    if (holders.empty()) {
        if (auto lock = Read("/run/lock/LCK.." + BaseName(device))) {
            std::istringstream in(*lock);
            long pid = 0;
            if (in >> pid && pid > 0 && pid != m_view.selfPid)
                holders.emplace_back(static_cast<pid_t>(pid), Comm(std::to_string(pid)));
        }
    }
    return holders;
}

bool CConnectionDoctor::SelfHolds(const std::string& device) const
{
    const std::string fds = "/proc/" + std::to_string(m_view.selfPid) + "/fd";
    for (const std::string& fd : List(fds))
        if (m_view.readLink(At(fds + "/" + fd)) == device)
            return true;
    return false;
}

bool CConnectionDoctor::BrlttyClaimed() const
{
    if (Running("brltty"))
        return true;
    // The kernel log, when this user may read it, tells of a claim by brltty after it ended
    // (/dev/kmsg is left alone: reading it blocks at its end).
    const std::string log = Read("/var/log/kern.log").value_or("");
    return log.find("while 'brltty' sets config") != std::string::npos;
}

bool CConnectionDoctor::ModemManagerExcludes(const Adapter& adapter) const
{
    for (const char* folder :
         {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
        for (const std::string& file : List(folder)) {
            const std::string text = Read(std::string(folder) + "/" + file).value_or("");
            if (text.find("ID_MM_DEVICE_IGNORE") == std::string::npos)
                continue;
            // A rule file that sets the flag and names the adapter's ids on one line (the
            // flag may be set on that line or after a GOTO).
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind('#', 0) == 0 || line.find("\"" + adapter.vendor + "\"") == std::string::npos)
                    continue;
                if (line.find("idProduct") == std::string::npos ||
                    line.find("\"" + adapter.product + "\"") != std::string::npos)
                    return true;
            }
        }
    }
    return false;
}

bool CConnectionDoctor::UdevRuleInstalled() const
{
    for (const char* folder : {"/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"})
        if (Read(std::string(folder) + "/70-tovik-serial.rules"))
            return true;
    return false;
}

std::string CConnectionDoctor::GroupName(gid_t gid) const
{
    std::istringstream lines(Read("/etc/group").value_or(""));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, password, id;
        if (std::getline(fields, name, ':') && std::getline(fields, password, ':') &&
            std::getline(fields, id, ':') && id == std::to_string(gid))
            return name;
    }
    return std::to_string(gid);
}

CDiagnosis CConnectionDoctor::Found(DoctorCause cause, std::vector<std::string> args) const
{
    CDiagnosis d;
    d.cause = cause;
    d.args = std::move(args);
    switch (cause) {
    case DoctorCause::Healthy:
        d.pupil = M::HealthyPupil;
        d.teacher = M::HealthyTeacher;
        break;
    case DoctorCause::NoAdapter:
        d.pupil = M::NoAdapterPupil;
        d.teacher = M::NoAdapterTeacher;
        break;
    case DoctorCause::AdapterNoPort:
        d.pupil = M::AdapterNoPortPupil;
        d.teacher = M::AdapterNoPortTeacher;
        break;
    case DoctorCause::Brltty:
        d.pupil = M::BrlttyPupil;
        d.teacher = M::BrlttyTeacher;
        break;
    case DoctorCause::Permission:
        d.pupil = M::PermissionPupil;
        d.teacher = M::PermissionTeacher;
        break;
    case DoctorCause::NoUdevRule:
        d.pupil = M::PermissionPupil;
        d.teacher = M::NoUdevRuleTeacher;
        break;
    case DoctorCause::Busy:
        d.pupil = M::BusyPupil;
        d.teacher = M::BusyTeacher;
        break;
    case DoctorCause::ModemManager:
        d.pupil = M::ModemManagerPupil;
        d.teacher = M::ModemManagerTeacher;
        break;
    case DoctorCause::RobotSilent:
        d.pupil = M::RobotSilentPupil;
        d.teacher = M::RobotSilentTeacher;
        break;
    case DoctorCause::NotRobot:
        d.pupil = M::NotRobotPupil;
        d.teacher = M::NotRobotTeacher;
        break;
    case DoctorCause::OpenFailed:
        d.pupil = M::OpenFailedPupil;
        d.teacher = M::OpenFailedTeacher;
        break;
    case DoctorCause::PortFree:
        d.pupil = M::PortFreePupil;
        d.teacher = M::PortFreeTeacher;
        break;
    }
    return d;
}

std::string CConnectionDoctor::Resolved(const std::string& device) const
{
    std::string path = device;
    // Stable names (/dev/serial/by-path/..., the simulator's link) point at the node a holder's
    // open file shows; a few hops at most.
    for (int hop = 0; hop < 8; ++hop) {
        const std::string target = m_view.readLink(At(path));
        if (target.empty())
            break;
        path = target[0] == '/' ? target : path.substr(0, path.rfind('/') + 1) + target;
    }
    // Folds "dir/../" so a relative link's target reads as the node's own name.
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

CDiagnosis CConnectionDoctor::Diagnose(const std::string& device, RobotProbe probe) const
{
    const std::vector<Adapter> adapters = Adapters();
    const bool nodeThere = !device.empty() && m_view.stat(At(device)).has_value();
    // A device that is no USB adapter (the virtual robot's pseudo-terminal, an on-board
    // port) is judged by itself; the bus matters when the port has no device.
    if (!nodeThere) {
        for (const Adapter& a : adapters)
            if (a.tty.empty())
                return Found(BrlttyClaimed() ? DoctorCause::Brltty : DoctorCause::AdapterNoPort,
                             {a.vendor + ":" + a.product});
        if (adapters.empty() || device.empty())
            return Found(DoctorCause::NoAdapter);
        return Found(DoctorCause::OpenFailed, {device, std::strerror(ENOENT)});
    }

    int err = m_view.tryOpen(At(device));
    // Tovik's own open port refuses a second opening; that is no other program's doing.
    if (err == EBUSY && SelfHolds(Resolved(device)))
        err = 0;
    if (err == EACCES || err == EPERM) {
        const auto node = m_view.stat(At(device));
        const std::string group = GroupName(node->gid);
        if (!UdevRuleInstalled())
            return Found(DoctorCause::NoUdevRule, {device, group});
        return Found(DoctorCause::Permission, {group, device});
    }
    if (err != 0 && err != EBUSY)
        return Found(DoctorCause::OpenFailed, {device, std::strerror(err)});
    if (err == 0 && probe == RobotProbe::Heard)
        return Found(DoctorCause::Healthy, {device});
    // A tty opens twice without complaint; two programs reading it each get half the robot's
    // answers. The simulator holding its pseudo-terminal is the robot itself.
    for (const auto& [pid, program] : Holders(Resolved(device)))
        if (program != "tovik-robot-sim")
            return Found(DoctorCause::Busy,
                         {program.empty() ? M::BusyUnknown : program, device, std::to_string(pid)});
    if (err == EBUSY)
        return Found(DoctorCause::Busy, {M::BusyUnknown, device, "?"});
    // ModemManager only bothers a silent line: a robot that answers was not disturbed.
    if (Running("ModemManager")) {
        for (const Adapter& a : adapters)
            if (!a.tty.empty() && device.find(a.tty) != std::string::npos && !ModemManagerExcludes(a))
                return Found(DoctorCause::ModemManager, {a.vendor + ":" + a.product});
    }
    if (probe == RobotProbe::Foreign)
        return Found(DoctorCause::NotRobot, {device});
    if (probe == RobotProbe::Silent)
        return Found(DoctorCause::RobotSilent, {device});
    return Found(DoctorCause::PortFree, {device});
}

} // namespace tovik
