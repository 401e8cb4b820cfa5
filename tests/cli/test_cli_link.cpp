// tovik-cli download, run, stop, version, ports, search and flash against the robot simulator on a
// pseudo-terminal, as a teacher would use them: what the program prints, how it ends, and
// what the robot received. The settings file lives in a scratch TOVIK_HOME whose ports
// 1..10 name devices that do not exist, so no test touches the machine's own serial ports.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "link/firmwareupdate.h"
#include "link/flashimage.h"
#include "link/linkmessages.h"
#include "robot/firmware/firmwareimages.h"
#include "support/linktesthelpers.h"

namespace {

using linktest::Entries;
using linktest::ReadFile;
using linktest::SimProcess;
using linktest::TempDir;
using linktest::WaitFor;

const char* const kDownloadOk = "DownLoad Successfully Finished!!!";
const char* const kDownloadFail = "DownLoad Fail !!!";
const char* const kConnectionError = "RS232 Connection Error!!!";
const char* const kVersionError = "Robot Version Error!!!";

std::string Example() { return std::string(TOVIK_GOLDEN_DIR) + "/example/EXAMPLE.rpj"; }

// The hex entries of a text, whatever the spacing and line breaks.
struct CRun {
    int status = -1;
    std::string out;
    std::string err;
};

// tovik-cli as a child process with TOVIK_HOME set to the scratch folder.
class CliProcess : public linktest::ChildProcess {
public:
    CliProcess(const TempDir& home, const std::vector<std::string>& args)
        : ChildProcess(home.Path(), WithProgram(args))
    {}
    CRun Finish()
    {
        CRun run;
        if (Wait())
            run.status = Status();
        run.out = Out();
        run.err = Err();
        return run;
    }

private:
    static std::vector<std::string> WithProgram(const std::vector<std::string>& args)
    {
        std::vector<std::string> words = {TOVIK_CLI};
        words.insert(words.end(), args.begin(), args.end());
        return words;
    }
};

class CliLink : public testing::Test {
protected:
    // The settings file: ports 1..10 on missing devices unless `devices` names one.
    void WriteSettings(const std::vector<std::pair<int, std::string>>& devices = {}, int port = 1)
    {
        std::string text = "[COMM]\r\nPORT=" + std::to_string(port) + "\r\n";
        for (int n = 1; n <= 10; ++n) {
            std::string device = m_home / ("missing" + std::to_string(n));
            for (const auto& [p, d] : devices)
                if (p == n)
                    device = d;
            text += "DEVICE" + std::to_string(n) + "=" + device + "\r\n";
        }
        std::ofstream(m_home / "Tovik.ini", std::ios::binary) << text;
    }
    void SetUp() override { WriteSettings(); }

    // Starts the simulator with its device at Robot().
    SimProcess& StartRobot(const std::vector<std::string>& extra = {})
    {
        m_sim = std::make_unique<SimProcess>(Robot(), m_home / "robot.log", extra);
        return *m_sim;
    }
    std::string Robot() const { return m_home / "robot"; }
    CRun Cli(const std::vector<std::string>& args) { return CliProcess(m_home, args).Finish(); }

    TempDir m_home;
    std::unique_ptr<SimProcess> m_sim;
};

// ---------------------------------------------------------------- download

TEST_F(CliLink, DownloadStoresThePaddedImageTheCompilerMakes)
{
    SimProcess& robot = StartRobot({"--eeprom-out", m_home / "eeprom.txt"});
    ASSERT_TRUE(robot.Ready());
    CRun run = Cli({"download", Example(), "--device", Robot()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kDownloadOk) + "\n");
    // Progress in whole percent, one line each, rising to 100.
    std::vector<std::string> progress = Entries(run.err);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "100%");
    int last = -1;
    for (const std::string& step : progress) {
        ASSERT_EQ(step.back(), '%') << run.err;
        const int percent = std::stoi(step);
        EXPECT_GT(percent, last);
        last = percent;
    }

    CRun compiled = Cli({"compile", Example()});
    ASSERT_EQ(compiled.status, 0);
    const std::vector<std::string> image = Entries(compiled.out);
    ASSERT_EQ(image.size() % 16, 0u);
    ASSERT_TRUE(WaitFor([&] { return Entries(ReadFile(m_home / "eeprom.txt")).size() == 512; }));
    const std::vector<std::string> eeprom = Entries(ReadFile(m_home / "eeprom.txt"));
    EXPECT_EQ(std::vector<std::string>(eeprom.begin(), eeprom.begin() + static_cast<long>(image.size())),
              image);
}

// The robot's faults and what each command says about them.
struct CFaultCase {
    const char* name;
    std::vector<std::string> robot; // simulator options
    std::string command;
    // The lines of standard error after the progress; "@" stands for the robot's device.
    std::vector<std::string> lines;
};

void PrintTo(const CFaultCase& c, std::ostream* to) { *to << c.name; }

class CliLinkFault : public CliLink, public testing::WithParamInterface<CFaultCase> {};

TEST_P(CliLinkFault, EndsWithTheSystemsMessage)
{
    ASSERT_TRUE(StartRobot(GetParam().robot).Ready());
    std::vector<std::string> args = {GetParam().command};
    if (GetParam().command == "download")
        args.push_back(Example());
    args.insert(args.end(), {"--device", Robot()});
    CRun run = Cli(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Progress lines come first when the download itself failed.
    std::vector<std::string> lines;
    std::istringstream in(run.err);
    for (std::string line; std::getline(in, line);)
        if (line.empty() || line.back() != '%')
            lines.push_back(line);
    std::vector<std::string> expected;
    for (std::string line : GetParam().lines) {
        if (size_t at = line.find('@'); at != std::string::npos)
            line.replace(at, 1, Robot());
        expected.push_back(line);
    }
    EXPECT_EQ(lines, expected) << run.err;
}

const std::vector<std::string> kSilent = {kConnectionError, "no answer from the robot on @"};
const std::vector<std::string> kTooOld = {kVersionError, "",
                                          "The robot's firmware is version 0E; Tovik needs 0F or newer."};

std::vector<std::string> Unheard(const std::string& command)
{
    return {"Robot Not Heard !!!", "",
            command +
                " was sent, but nothing has been heard from the robot since: the command may not have "
                "arrived. Check the robot's power and cable, then try again."};
}

// A robot that gave no answer is named by the device given, never as "port 1"; every
// failed download says why on the line after "DownLoad Fail !!!".
INSTANTIATE_TEST_SUITE_P(
    Robot, CliLinkFault,
    testing::Values(CFaultCase{"SilentDownload", {"--silent"}, "download", kSilent},
                    CFaultCase{"SilentVersion", {"--silent"}, "version", kSilent},
                    CFaultCase{"SilentRun", {"--silent"}, "run", kSilent},
                    CFaultCase{"OldDownload", {"--version", "0E"}, "download", kTooOld},
                    CFaultCase{"OldVersion", {"--version", "0E"}, "version", kTooOld},
                    CFaultCase{"OldStop", {"--version", "0E"}, "stop", kTooOld},
                    // The robot answers the version query (three bytes) and hears nothing more.
                    CFaultCase{"GoneBeforeRun", {"--drop-after", "3"}, "run", Unheard("RUN")},
                    CFaultCase{"GoneBeforeStop", {"--drop-after", "3"}, "stop", Unheard("STOP")},
                    CFaultCase{"BadReadback",
                               {"--corrupt-readback"},
                               "download",
                               {kDownloadFail, "",
                                "The image read back differs at address 003F: 00 was sent, FF came back."}},
                    CFaultCase{
                        "GoneMidway",
                        {"--drop-after", "40"},
                        "download",
                        {kDownloadFail, "", "No answer from the robot since byte 39 of the download."}}),
    [](const auto& info) { return std::string(info.param.name); });

// /dev/tty in a program without a terminal names nothing: it exists, but has no device.
TEST_F(CliLink, TtyWithoutATerminalIsNotCalledMissing)
{
    std::string err = m_home / "tty.err";
    std::string command =
        "setsid " + std::string(TOVIK_CLI) + " version --device /dev/tty </dev/null >/dev/null 2>" + err;
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(
        ReadFile(err),
        "RS232 Connection Error!!!\n/dev/tty has no device behind it (nothing connected, or no terminal)\n");
}

TEST_F(CliLink, InterruptEndsTheDownloadAndTheNextOneSucceeds)
{
    // 150 waits: a download of about 2 seconds, long enough to be interrupted.
    std::string text = "TovikCode\r\n004\r\nMAIN\r\n{";
    for (int i = 0; i < 150; ++i)
        text += "\r\n    DELAY       0.1";
    text += "\r\n}";
    const std::string project = m_home / "long.rpj";
    std::ofstream(project, std::ios::binary) << text;

    SimProcess& robot = StartRobot({"--eeprom-out", m_home / "eeprom.txt"});
    ASSERT_TRUE(robot.Ready());
    CliProcess cli(m_home, {"download", project, "--device", Robot()});
    ASSERT_TRUE(robot.WaitLog("LINK PAGE 1"));
    cli.Signal(SIGINT);
    CRun run = cli.Finish();
    EXPECT_EQ(run.status, 1);
    const std::string failed = std::string(kDownloadFail) + "\n\nCancelled.\n";
    ASSERT_GE(run.err.size(), failed.size());
    EXPECT_EQ(run.err.substr(run.err.size() - failed.size()), failed) << run.err;
    EXPECT_FALSE(robot.LogHas("LINK STORED"));

    // The robot gives up the broken exchange after a quiet spell; then all is as before.
    ASSERT_TRUE(robot.WaitLog("LINK TIMEOUT"));
    CRun again = Cli({"download", Example(), "--device", Robot()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, std::string(kDownloadOk) + "\n");
}

// ---------------------------------------------------------------- version, run, stop

TEST_F(CliLink, VersionPrintsTheRobotsVersionInHex)
{
    ASSERT_TRUE(StartRobot({"--version", "1A"}).Ready());
    CRun run = Cli({"version", "--device", Robot()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1A\n");
}

TEST_F(CliLink, RunAndStopReachTheRobot)
{
    SimProcess& robot = StartRobot();
    ASSERT_TRUE(robot.Ready());
    CRun run = Cli({"run", "--device", Robot()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(robot.WaitLog("LINK RUN"));
    CRun stop = Cli({"stop", "--device", Robot()});
    EXPECT_EQ(stop.status, 0) << stop.err;
    EXPECT_TRUE(robot.WaitLog("LINK STOP"));
    EXPECT_EQ(run.out + stop.out, "");
}

// The port comes from the settings file as the editor takes it, or from --port.
TEST_F(CliLink, PortNumbersStandForTheSettingsDevices)
{
    ASSERT_TRUE(StartRobot().Ready());
    WriteSettings({{3, Robot()}}, 3);
    EXPECT_EQ(Cli({"version"}).out, "0F\n");
    WriteSettings({{7, Robot()}}, 3);
    CRun configured = Cli({"version"});
    EXPECT_EQ(configured.status, 1);
    // The reason names the device of port 3.
    EXPECT_EQ(configured.err,
              std::string(kConnectionError) + "\n" + (m_home / "missing3") + " does not exist\n");
    EXPECT_EQ(Cli({"version", "--port", "7"}).out, "0F\n");
}

// ---------------------------------------------------------------- ports and search

// Each port with its device, and under it what is behind it: the simulator's
// pseudo-terminal, or nothing for a device that is not there.
TEST_F(CliLink, PortsListsTheDevicesAndMarksTheConfiguredPort)
{
    ASSERT_TRUE(StartRobot().Ready());
    WriteSettings({{2, "/dev/ttyUSB7"}, {3, Robot()}}, 2);
    CRun run = Cli({"ports"});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 20u) << run.out;
    EXPECT_EQ(lines[0], "1 " + (m_home / "missing1"));
    EXPECT_EQ(lines[1], "    nothing");
    EXPECT_EQ(lines[2], "2 /dev/ttyUSB7 *");
    EXPECT_EQ(lines[3], "    nothing");
    EXPECT_EQ(lines[4], "3 " + Robot());
    EXPECT_EQ(lines[5], "    pseudo-terminal (a simulated robot)");
    EXPECT_EQ(lines[18], "10 " + (m_home / "missing10"));
}

TEST_F(CliLink, SearchFindsThePortTheRobotSpeaksOn)
{
    CRun none = Cli({"search"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "Comport Search Fail !!!\n");

    ASSERT_TRUE(StartRobot().Ready());
    WriteSettings({{4, Robot()}});
    CRun found = Cli({"search"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "Comport Successfully Find!!!\nport 4 (" + Robot() + ")\n");
}

// ---------------------------------------------------------------- the command line itself

struct CUsageCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the example project, "#" for a missing one
    int status;
    const char* err; // start of standard error (empty: not checked)
};

void PrintTo(const CUsageCase& c, std::ostream* to) { *to << c.name; }

class CliLinkUsage : public CliLink, public testing::WithParamInterface<CUsageCase> {};

TEST_P(CliLinkUsage, EndsWithItsStatusAndSaysWhy)
{
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a == "@" ? Example() : a == "#" ? m_home / "none.rpj" : a);
    CRun run = Cli(args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.rfind(GetParam().err, 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliLinkUsage,
    testing::Values(
        CUsageCase{"NoFile", {"download"}, 2, "usage: tovik-cli download"},
        CUsageCase{
            "OnlyOptions", {"download", "--device", "/dev/null"}, 2, "tovik-cli download: no project file"},
        CUsageCase{"TwoFiles", {"download", "@", "@"}, 2, "tovik-cli download: unexpected argument"},
        CUsageCase{
            "NoDevice", {"download", "@", "--device"}, 2, "tovik-cli download: --device needs a value"},
        CUsageCase{
            "PortZero", {"version", "--port", "0"}, 2, "tovik-cli version: port number '0' is not 1 to 255"},
        CUsageCase{"PortWord", {"run", "--port", "one"}, 2, "tovik-cli run: port number 'one'"},
        CUsageCase{"Both", {"download", "--port", "1", "--device"}, 2, "tovik-cli download: give either"},
        CUsageCase{"TooMany", {"stop", "--port", "1", "--device", "/dev/null"}, 2, "usage: tovik-cli stop"},
        CUsageCase{
            "UnknownOption", {"version", "--fast"}, 2, "tovik-cli version: unexpected argument '--fast'"},
        CUsageCase{"PortsArgument", {"ports", "1"}, 2, "usage: tovik-cli ports"},
        CUsageCase{"DoctorFixTwice", {"doctor", "--fix", "--fix"}, 2, "tovik-cli doctor: give --fix once"},
        CUsageCase{"SearchArgument", {"search", "--port", "1"}, 2, "usage: tovik-cli search"},
        CUsageCase{"MissingFile", {"download", "#", "--port", "1"}, 1, ""},
        CUsageCase{"NotSerial",
                   {"download", "@", "--device", "/dev/null"},
                   1,
                   "RS232 Connection Error!!!\n/dev/null is not a serial device"},
        CUsageCase{"NoSuchDevice",
                   {"run", "--device", "/nonexistent/tty"},
                   1,
                   "RS232 Connection Error!!!\n/nonexistent/tty does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

class CliLinkHelp : public CliLink, public testing::WithParamInterface<const char*> {};

TEST_P(CliLinkHelp, NamesTheCommandsArguments)
{
    CRun run = Cli({GetParam(), "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(std::string("usage: tovik-cli ") + GetParam(), 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cli, CliLinkHelp,
                         testing::Values("download", "run", "stop", "version", "ports", "search", "flash",
                                         "doctor"));

// ---------------------------------------------------------------- flash

// The teacher's part of a firmware update: switch the robot off when told, then on.
class CliFlash : public CliLink {
protected:
    // The updater gives the simulator seconds, not 200 ms, for each page: a busy machine
    // may keep the simulator waiting that long.
    void SetUp() override
    {
        CliLink::SetUp();
        setenv(tovik::CFirmwareUpdate::kAnswerWindowVariable, "3000", 1);
    }
    SimProcess& StartBootRobot(const std::string& model, const std::vector<std::string>& faults = {})
    {
        std::vector<std::string> args = {"--bootloader", model, "--flash-out", m_home / "flash.bin"};
        args.insert(args.end(), faults.begin(), faults.end());
        return StartRobot(args);
    }
    CRun Flash(const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {"flash", "--device", Robot()};
        args.insert(args.end(), options.begin(), options.end());
        CliProcess cli(m_home, args);
        EXPECT_TRUE(WaitFor([&] { return cli.Err().find("1. Switch") != std::string::npos; }));
        m_sim->Signal(SIGUSR1); // off
        EXPECT_TRUE(WaitFor([&] { return cli.Err().find("2. Switch") != std::string::npos; }));
        m_sim->Signal(SIGUSR1); // on
        return cli.Finish();
    }
    std::string FlashPicture() const { return ReadFile(m_home / "flash.bin"); }
};

// The flash picture a boot loader holds after receiving the built-in image of `kind`.
std::string BuiltPicture(int kind)
{
    tovik::CFlashImage image;
    EXPECT_TRUE(image.FillFlash(tovik::BuiltInFirmware(kind))) << image.Error();
    return std::string(image.Flash().begin(), image.Flash().end());
}

struct CFlashModelCase {
    const char* model;
    int imageKind;
    std::vector<std::string> options;
    friend void PrintTo(const CFlashModelCase& c, std::ostream* os) { *os << c.model; }
};

class CliFlashModel : public CliFlash, public testing::WithParamInterface<CFlashModelCase> {};

TEST_P(CliFlashModel, AWholeUpdateLeavesTheBuiltImageInTheRobotsFlash)
{
    StartBootRobot(GetParam().model);
    CRun run = Flash(GetParam().options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "4. The upgrade is complete.\n");
    EXPECT_NE(run.err.find(std::string("3. Sending the firmware for model ") + GetParam().model),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("100%"), std::string::npos);
    EXPECT_TRUE(m_sim->WaitLog("LINK BOOT DONE"));
    const std::string picture = FlashPicture();
    ASSERT_EQ(picture.size(), 8192u);
    EXPECT_TRUE(picture == BuiltPicture(GetParam().imageKind)) << "the flash differs from the built image";
}

INSTANTIATE_TEST_SUITE_P(Models, CliFlashModel,
                         testing::Values(CFlashModelCase{"EE", tovik::kFirmwareImageEE, {}},
                                         CFlashModelCase{"DD", tovik::kFirmwareImageDD, {"--model", "DD"}}),
                         [](const auto& info) { return std::string(info.param.model); });

struct CFlashFaultCase {
    const char* name;
    std::vector<std::string> faults;
    std::vector<std::string> options;
    const char* message;
    const char* logLine; // what the boot loader saw
    friend void PrintTo(const CFlashFaultCase& c, std::ostream* os) { *os << c.name; }
};

class CliFlashFault : public CliFlash, public testing::WithParamInterface<CFlashFaultCase> {};

TEST_P(CliFlashFault, FailsWithTheReasonAndNeverClaimsSuccess)
{
    StartBootRobot("EE", GetParam().faults);
    CRun run = Flash(GetParam().options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("complete"), std::string::npos);
    EXPECT_TRUE(m_sim->WaitLog(GetParam().logLine)) << m_sim->Log();
    EXPECT_TRUE(FlashPicture().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, CliFlashFault,
                         testing::Values(CFlashFaultCase{"WrongAnswer",
                                                         {"--boot-wrong-answer"},
                                                         {},
                                                         tovik::LinkMsg::UpdateGreetingWrong,
                                                         "BOOT CHALLENGE"},
                                         CFlashFaultCase{"SilentBootLoader",
                                                         {"--boot-silent"},
                                                         {},
                                                         tovik::LinkMsg::UpdateGreetingSilent,
                                                         "BOOT ANNOUNCE EE"},
                                         CFlashFaultCase{"ResendStorm",
                                                         {"--boot-resend-storm"},
                                                         {},
                                                         tovik::LinkMsg::UpdateDisturbed,
                                                         "BOOT ABORTED"},
                                         CFlashFaultCase{"OtherModel",
                                                         {},
                                                         {"--model", "DD"},
                                                         "announces model EE, not DD; nothing was sent",
                                                         "BOOT TIMEOUT"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliFlash, RefusesAModelThatIsNoModel)
{
    CRun run = Cli({"flash", "--model", "FF"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("tovik-cli flash: --model takes DD or EE"), std::string::npos) << run.err;
}

} // namespace

// The doctor on the simulator: a robot that answers is healthy; one switched silent is off.
TEST_F(CliLink, DoctorHearsTheRobotOrSaysItIsOff)
{
    ASSERT_TRUE(StartRobot().Ready());
    CRun heard = Cli({"doctor", "--device", Robot()});
    EXPECT_EQ(heard.status, 0) << heard.out << heard.err;
    EXPECT_EQ(heard.out, "The robot answers on " + Robot() + ".\nNothing to fix.\n");
    m_sim.reset();

    ASSERT_TRUE(StartRobot({"--silent"}).Ready());
    CRun silent = Cli({"doctor", "--device", Robot()});
    EXPECT_EQ(silent.status, 1);
    EXPECT_EQ(silent.out,
              std::string(tovik::LinkMsg::Doctor::RobotSilentPupil) + "\n" + Robot() +
                  " opens, but the robot does not answer on it.\n");
    // Nothing the helper could fix: --fix says so and runs nothing.
    CRun fix = Cli({"doctor", "--fix", "--device", Robot()});
    EXPECT_EQ(fix.status, 1);
    EXPECT_EQ(fix.out, silent.out);
    EXPECT_EQ(fix.err, std::string(tovik::LinkMsg::Fix::NothingToFix) + "\n");
}
