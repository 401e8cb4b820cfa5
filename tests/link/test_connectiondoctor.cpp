// The connection doctor on fake system trees, one per cause, and on a real pseudo-terminal
// held by another process.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "link/connectiondoctor.h"
#include "link/linkmessages.h"
#include "support/linktesthelpers.h"

namespace {

namespace fs = std::filesystem;
using tovik::CConnectionDoctor;
using tovik::CSystemView;
using tovik::DoctorCause;
using tovik::RobotProbe;

// A CH340 adapter whose port is ttyUSB0, laid out as sysfs lays it out.
const char* const kAdapterWithPort = "adapter";
// The same adapter on the bus with no port (its interface was taken away).
const char* const kAdapterWithoutPort = "bare";

// One scenario per row: what the fake tree holds, which errno every open returns, what the robot
// probe reported, and the cause and arguments the diagnosis must produce; name becomes the test's
// suffix through the lambda at the end of the instantiation.
struct CDoctorCase {
    const char* name;
    const char* adapter; // kAdapterWithPort, kAdapterWithoutPort or nullptr
    std::string device; // the port's device, "" for none
    // Handed to the tryOpen stub, which returns it for every path; 0 means the open succeeds,
    // EACCES and EBUSY pick the permission and busy branches.
    int openError; // what opening it gives
    RobotProbe probe;
    std::map<std::string, std::string> files; // more files of the tree
    std::map<std::string, std::string> links; // more symbolic links of the tree
    DoctorCause cause;
    // The values the diagnosis fills into its texts, compared as a whole vector, so both their
    // order and their count matter.
    std::vector<std::string> args;
};

// Tree path of the udev rule; the cases either add it through kRuleInstalled or their own files
// map, or leave it out to reach NoUdevRule.
const std::string kRule = "/usr/lib/udev/rules.d/70-tovik-serial.rules";
// Group 20 here is the group the stat stub gives every node, while the user's only group is 1000,
// so the user never belongs to dialout.
const std::string kGroups = "root:x:0:\ndialout:x:20:\npupil:x:1000:\n";

// Each test gets a fresh TempDir as the root of its fake system, so files from one case never leak
// into the next.
class ConnectionDoctor : public testing::TestWithParam<CDoctorCase> {
protected:
    void Write(const std::string& path, const std::string& text) { m_root.Write(path, text); }
    void Link(const std::string& path, const std::string& target) { m_root.Link(path, target); }
    // The vendor and product files are what the Brltty, AdapterNoPort and ModemManager cases echo
    // back as "1a86:7523"; without a port the bus device exists but nothing under tty or dev
    // points at it.
    void MakeAdapter(bool withPort)
    {
        const std::string usb = "/sys/devices/pci0000:00/usb1/1-2";
        Write(usb + "/idVendor", "1a86\n");
        Write(usb + "/idProduct", "7523\n");
        // The relative target climbs three levels from /sys/bus/usb/devices to /sys, as the real
        // sysfs link does.
        Link("/sys/bus/usb/devices/1-2", "../../../devices/pci0000:00/usb1/1-2");
        if (!withPort)
            return;
        // The interface directory holding ttyUSB0 is made explicitly, so the class link below
        // resolves to an existing directory.
        fs::create_directories(m_root.Path() + usb + "/1-2:1.0/ttyUSB0");
        Link(usb + "/1-2:1.0/ttyUSB0/driver", "../../../../../../bus/usb-serial/drivers/ch341-uart");
        Link("/sys/class/tty/ttyUSB0/device", "../../../devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0");
        // An empty file stands in for the device node; existence is all the stat stub checks.
        Write("/dev/ttyUSB0", "");
    }
    // Builds a view rooted at the temp tree, then replaces the calls a tree cannot fake:
    // ownership, the user's identity and the result of opening.
    CSystemView View(int openError)
    {
        CSystemView view = CSystemView::Rooted(m_root.Path());
        // The tree cannot hold owners: the node belongs to root:dialout, mode 660.
        view.stat = [](const std::string& path) -> std::optional<CSystemView::NodeInfo> {
            // A missing path yields nullopt, so the doctor sees no node rather than a root-owned
            // one.
            if (!fs::exists(path))
                return std::nullopt;
            return CSystemView::NodeInfo{0, 20, 0660};
        };
        view.userId = [] { return uid_t(1000); };
        view.userGroups = [] { return std::vector<gid_t>{1000}; };
        view.tryOpen = [openError](const std::string&) { return openError; };
        // Matches the /proc/4242 entries of the Own* cases, so those open files belong to the
        // doctor's own process and must not be reported as a holder.
        view.selfPid = 4242;
        return view;
    }
    linktest::TempDir m_root;
};

TEST_P(ConnectionDoctor, FindsTheCause)
{
    const CDoctorCase& c = GetParam();
    Write("/etc/group", kGroups);
    // /proc exists even in cases that add no process entries.
    fs::create_directories(m_root.Path() + "/proc");
    if (c.adapter)
        MakeAdapter(std::string(c.adapter) == kAdapterWithPort);
    for (const auto& [path, text] : c.files)
        Write(path, text);
    for (const auto& [path, target] : c.links)
        Link(path, target);
    // The tree must be complete before the view is built, since Diagnose reads it at once.
    const tovik::CDiagnosis d = CConnectionDoctor(View(c.openError)).Diagnose(c.device, c.probe);
    EXPECT_EQ(d.cause, c.cause) << d.PupilText() << "\n" << d.TeacherText();
    EXPECT_EQ(d.args, c.args);
    EXPECT_FALSE(d.PupilText().empty());
    // No '%' may remain in either text, which catches a placeholder left unfilled by args.
    EXPECT_EQ(d.PupilText().find('%'), std::string::npos) << d.PupilText();
    EXPECT_EQ(d.TeacherText().find('%'), std::string::npos) << d.TeacherText();
}

const std::string kUsb0 = "/dev/ttyUSB0";
// Only the rule file's existence matters here; its content counts in ModemManagerToldToIgnore,
// where the rule sets ID_MM_DEVICE_IGNORE and turns ModemManager into RobotSilent.
const std::map<std::string, std::string> kRuleInstalled = {{kRule, "# Tovik\n"}};

// Cases with the same inputs differ in a single field; for instance NotInTheGroup and RuleMissing
// both get EACCES and are told apart only by whether the rule file exists, which also reverses the
// order of their two arguments.
INSTANTIATE_TEST_SUITE_P(
    Causes, ConnectionDoctor,
    testing::Values(
        CDoctorCase{"Healthy",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Heard,
                    kRuleInstalled,
                    {},
                    DoctorCause::Healthy,
                    {kUsb0}},
        CDoctorCase{"NoCable", nullptr, "", 0, RobotProbe::NotTried, {}, {}, DoctorCause::NoAdapter, {}},
        CDoctorCase{"NoCableButAConfiguredName",
                    nullptr,
                    kUsb0,
                    0,
                    RobotProbe::NotTried,
                    {},
                    {},
                    DoctorCause::NoAdapter,
                    {}},
        CDoctorCase{"BrlttyRunning",
                    kAdapterWithoutPort,
                    "",
                    0,
                    RobotProbe::NotTried,
                    {{"/proc/612/comm", "brltty\n"}},
                    {},
                    DoctorCause::Brltty,
                    {"1a86:7523"}},
        CDoctorCase{"BrlttyInTheKernelLog",
                    kAdapterWithoutPort,
                    kUsb0,
                    0,
                    RobotProbe::NotTried,
                    {{"/var/log/kern.log",
                      "usb 1-2: usbfs: interface 0 claimed by ch341 while 'brltty' sets config #1\n"}},
                    {},
                    DoctorCause::Brltty,
                    {"1a86:7523"}},
        CDoctorCase{"PortlessWithoutBrltty",
                    kAdapterWithoutPort,
                    "",
                    0,
                    RobotProbe::NotTried,
                    {{"/proc/1/comm", "systemd\n"}},
                    {},
                    DoctorCause::AdapterNoPort,
                    {"1a86:7523"}},
        CDoctorCase{"NotInTheGroup",
                    kAdapterWithPort,
                    kUsb0,
                    EACCES,
                    RobotProbe::NotTried,
                    kRuleInstalled,
                    {},
                    DoctorCause::Permission,
                    {"dialout", kUsb0}},
        CDoctorCase{"RuleMissing",
                    kAdapterWithPort,
                    kUsb0,
                    EACCES,
                    RobotProbe::NotTried,
                    {},
                    {},
                    DoctorCause::NoUdevRule,
                    {kUsb0, "dialout"}},
        CDoctorCase{"HeldByAnotherProgram",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Silent,
                    {{"/proc/777/comm", "arduino\n"}},
                    {{"/proc/777/fd/31", kUsb0}},
                    DoctorCause::Busy,
                    {"arduino", kUsb0, "777"}},
        CDoctorCase{"HeldThroughAStableName",
                    kAdapterWithPort,
                    "/dev/serial/by-path/pci-0:2:1.0-port0",
                    0,
                    RobotProbe::Silent,
                    {{"/proc/777/comm", "screen\n"}},
                    {{"/proc/777/fd/3", kUsb0}, {"/dev/serial/by-path/pci-0:2:1.0-port0", "../../ttyUSB0"}},
                    DoctorCause::Busy,
                    {"screen", "/dev/serial/by-path/pci-0:2:1.0-port0", "777"}},
        CDoctorCase{"LockFile",
                    kAdapterWithPort,
                    kUsb0,
                    EBUSY,
                    RobotProbe::NotTried,
                    {{"/run/lock/LCK..ttyUSB0", "       815\n"}, {"/proc/815/comm", "minicom\n"}},
                    {},
                    DoctorCause::Busy,
                    {"minicom", kUsb0, "815"}},
        CDoctorCase{"ExclusiveOpenNobodySeen",
                    kAdapterWithPort,
                    kUsb0,
                    EBUSY,
                    RobotProbe::NotTried,
                    {},
                    {},
                    DoctorCause::Busy,
                    {"another program", kUsb0, "?"}},
        CDoctorCase{"OwnOpenFileIsNoHolder",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Silent,
                    {{"/proc/4242/comm", "tovik\n"}},
                    {{"/proc/4242/fd/9", kUsb0}},
                    DoctorCause::RobotSilent,
                    {kUsb0}},
        CDoctorCase{"ModemManagerProbing",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Silent,
                    {{"/proc/540/comm", "ModemManager\n"}},
                    {},
                    DoctorCause::ModemManager,
                    {"1a86:7523"}},
        CDoctorCase{"ModemManagerToldToIgnore",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Silent,
                    {{"/proc/540/comm", "ModemManager\n"},
                     {kRule,
                      "ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"7523\", GOTO=\"a\"\n"
                      "LABEL=\"a\"\nTAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"}},
                    {},
                    DoctorCause::RobotSilent,
                    {kUsb0}},
        CDoctorCase{"OwnExclusiveOpen",
                    kAdapterWithPort,
                    kUsb0,
                    EBUSY,
                    RobotProbe::Silent,
                    {{"/proc/4242/comm", "tovik\n"}},
                    {{"/proc/4242/fd/9", kUsb0}},
                    DoctorCause::RobotSilent,
                    {kUsb0}},
        CDoctorCase{"FreePortNotAsked",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::NotTried,
                    {},
                    {},
                    DoctorCause::PortFree,
                    {kUsb0}},
        CDoctorCase{"RobotOff",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Silent,
                    {},
                    {},
                    DoctorCause::RobotSilent,
                    {kUsb0}},
        CDoctorCase{"SomethingElseAnswers",
                    kAdapterWithPort,
                    kUsb0,
                    0,
                    RobotProbe::Foreign,
                    {},
                    {},
                    DoctorCause::NotRobot,
                    {kUsb0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A real pseudo-terminal held open by another process: the doctor names that process.
TEST(ConnectionDoctorLive, NamesTheProcessHoldingAPseudoTerminal)
{
    // Runs the doctor against the real system: a forked child keeps the pseudo-terminal's slave
    // open, and the doctor must name that child.
    int master = -1;
    int slaveFd = -1;
    char name[128];
    // openpty writes the slave's device path into name, which is what Diagnose is asked about.
    ASSERT_EQ(openpty(&master, &slaveFd, name, nullptr, nullptr), 0);
    int ready[2];
    int hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    // The child shares the parent's comm, which is why args[0] can be checked against the test's
    // own /proc/self/comm.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child keeps the slave it inherited and waits until the parent is done.
        ::close(ready[0]);
        ::close(hold[1]);
        // The byte's value is irrelevant; only its arrival on the ready pipe signals that the
        // child is running.
        char c = 'r';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(hold[0], &c, 1);
        // _exit skips the atexit handlers and stream flushing that the test framework set up in
        // the parent's image.
        _exit(0);
    }
    ::close(slaveFd);
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    // Diagnosing before this read could race the child, and after the parent closed its own slave
    // descriptor the port might then have no holder at all.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    // Rooted("") makes the view read the real /proc and /dev; Silent keeps the probe from settling
    // the cause on its own.
    const tovik::CDiagnosis d = CConnectionDoctor(CSystemView::Rooted("")).Diagnose(name, RobotProbe::Silent);
    // comm ends in a newline, hence the "\n" appended to args[0] below.
    const std::string program = linktest::ReadFile("/proc/self/comm");
    EXPECT_EQ(d.cause, DoctorCause::Busy) << d.TeacherText();
    ASSERT_EQ(d.args.size(), 3u);
    EXPECT_EQ(d.args[0] + "\n", program);
    EXPECT_EQ(d.args[2], std::to_string(child));

    ::close(hold[1]);
    int status = 0;
    // Closing hold's write end above makes the child's read return, so it exits and waitpid reaps
    // it.
    waitpid(child, &status, 0);
    ::close(master);
    ::close(ready[0]);
}

TEST(ConnectionDoctorProbe, ReadsTheVersionQuerysResult)
{
    using tovik::LinkMsg::ConnectionError;
    // A successful query counts as Heard whatever its text; a failure is Silent when its text is
    // only ConnectionError, Foreign when NoVersionAnswer follows, and Heard again when the text
    // carries RobotVersion.
    EXPECT_EQ(CConnectionDoctor::ProbeOf(true, {}), RobotProbe::Heard);
    EXPECT_EQ(CConnectionDoctor::ProbeOf(false, {ConnectionError}), RobotProbe::Silent);
    EXPECT_EQ(CConnectionDoctor::ProbeOf(
                  false, {std::string(ConnectionError) + "\r\n\r\n" + tovik::LinkMsg::NoVersionAnswer}),
              RobotProbe::Foreign);
    EXPECT_EQ(CConnectionDoctor::ProbeOf(false, {std::string(tovik::LinkMsg::RobotVersion) + "\r\n\r\nold"}),
              RobotProbe::Heard);
}

} // namespace
