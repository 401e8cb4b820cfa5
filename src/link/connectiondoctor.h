#pragma once
// CConnectionDoctor: why the robot is not heard, as one cause with one sentence for the
// pupil and one line for the teacher.
//
// It looks at what the system shows: the USB serial adapters in sysfs and their ttys, the
// device node's group and mode, the user's groups, the processes holding the port, brltty
// and ModemManager in /proc, the udev rules excluding adapters from ModemManager, lock
// files and the kernel log. Every read goes through CSystemView, rooted at a folder, so
// tests hand it a fake tree; what a tree cannot hold (a node's owner, the user's ids, an
// open attempt) are functions a test replaces. The robot's answer is probed by the caller
// (the link) and passed in. The texts are the link's messages; the GUI translates them.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tovik {

// What the system shows, read below `root` ("" reads the real system).
struct CSystemView {
    struct NodeInfo {
        uid_t uid = 0;
        gid_t gid = 0;
        unsigned mode = 0; // permission bits
    };

    std::string root;
    // The file's text; nullopt when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path)> readFile;
    // The names in a folder (no "." or ".."); empty when it cannot be read.
    std::function<std::vector<std::string>(const std::string& path)> listDir;
    // Where a symbolic link points; empty when it is none.
    std::function<std::string(const std::string& path)> readLink;
    std::function<std::optional<NodeInfo>(const std::string& path)> stat;
    // The user's ids and groups (getuid, getgroups and the primary group).
    std::function<uid_t()> userId;
    std::function<std::vector<gid_t>()> userGroups;
    // Tries to open the device for reading and writing: 0, or the errno of the failure.
    std::function<int(const std::string& path)> tryOpen;
    // The doctor's own process, never counted as holding the port.
    pid_t selfPid = 0;

    // Every reader reads below `root`; the ids and open attempt are the real ones.
    static CSystemView Rooted(const std::string& root);
};

enum class DoctorCause {
    Healthy, // the robot answers
    NoAdapter, // no USB serial adapter seen
    AdapterNoPort, // an adapter on the bus without a port, and no braille service to blame
    Brltty, // the braille service took the adapter
    Permission, // this account may not use the port
    NoUdevRule, // permission denied and the package's rule is missing
    Busy, // another program holds the port
    ModemManager, // ModemManager may be probing the port
    RobotSilent, // the port opens but nothing answers
    NotRobot, // bytes arrive, but not the robot's
    OpenFailed, // any other failure to open
    PortFree, // the port opens and nobody holds it; no robot was asked
};

// What the caller found when it tried the robot on an open port.
enum class RobotProbe { NotTried, Heard, Silent, Foreign };

struct CDiagnosis {
    DoctorCause cause = DoctorCause::Healthy;
    // The sentence for the pupil and the fix for the teacher: format strings of the link's
    // messages (%1 .. %n), with their arguments.
    const char* pupil = "";
    const char* teacher = "";
    std::vector<std::string> args;
    // Filled texts (the arguments put in), for the command line and logs.
    std::string PupilText() const;
    std::string TeacherText() const;
};

class CConnectionDoctor {
public:
    explicit CConnectionDoctor(CSystemView view) : m_view(std::move(view)) {}

    // The device the user's port stands for (empty: none) and what probing it gave.
    CDiagnosis Diagnose(const std::string& device, RobotProbe probe) const;

    // A USB serial adapter seen in sysfs: its tty (empty when it has none), ids and driver.
    struct Adapter {
        std::string tty;
        std::string vendor, product; // four hex digits each
        std::string driver;
        std::string name; // the product name sysfs gives ("USB Serial")
    };
    std::vector<Adapter> Adapters() const;
    // Processes holding `device` open (pid, program name), this process left out.
    std::vector<std::pair<pid_t, std::string>> Holders(const std::string& device) const;
    // Whether this process holds `device` (the editor's own open port refuses other opens).
    bool SelfHolds(const std::string& device) const;
    bool Running(const std::string& program) const;
    // The node a device name stands for, its symbolic links followed (relative ones too).
    std::string Resolved(const std::string& device) const;

    // What a version query's result says of the line: an answer of the robot's (even a
    // firmware too old), bytes that are not the robot's, or silence.
    static RobotProbe ProbeOf(bool ok, const std::vector<std::string>& messages);

    static std::string Fill(const char* format, const std::vector<std::string>& args);

private:
    std::string At(const std::string& path) const { return m_view.root + path; }
    std::optional<std::string> Read(const std::string& path) const { return m_view.readFile(At(path)); }
    std::vector<std::string> List(const std::string& path) const { return m_view.listDir(At(path)); }
    std::vector<std::string> Pids() const;
    std::string Comm(const std::string& pid) const;
    bool BrlttyClaimed() const;
    bool ModemManagerExcludes(const Adapter& adapter) const;
    bool UdevRuleInstalled() const;
    std::string GroupName(gid_t gid) const;
    CDiagnosis Found(DoctorCause cause, std::vector<std::string> args = {}) const;

    CSystemView m_view;
};

} // namespace tovik
