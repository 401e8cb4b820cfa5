#include "linkcommands.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <unistd.h>

#include "cli/commandsupport.h"
#include "cli/flashrun.h"
#include "core/apppaths.h"
#include "core/bytecodecompiler.h"
#include "core/settings.h"
#include "link/connectiondoctor.h"
#include "link/linkmessages.h"
#include "link/portsurvey.h"
#include "link/programsource.h"
#include "link/robotlink.h"
#include "link/serialfix.h"

namespace tovik::cli {

namespace {

constexpr const char* kPortOptions = "[--device PATH | --port N]";

// Set from the signal handler; the download's wait loop looks at it every 50 ms.
std::atomic<bool> g_cancel{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the cancel flag is written from a signal handler");

extern "C" void OnInterrupt(int) { g_cancel.store(true); }

// Ctrl+C (and a polite kill) end a running download the way Cancel does, so the robot is
// never left waiting in the middle of a page. A second Ctrl+C ends the program at once.
class CInterruptGuard {
public:
    CInterruptGuard()
    {
        g_cancel.store(false);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &m_oldInt);
        sigaction(SIGTERM, &action, &m_oldTerm);
    }
    ~CInterruptGuard()
    {
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
    }
    CInterruptGuard(const CInterruptGuard&) = delete;
    CInterruptGuard& operator=(const CInterruptGuard&) = delete;

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

struct CLinkArgs {
    std::string file;
    std::string device;
    int port = 0; // 0: the settings' port
    std::string model; // flash --model: DD or EE
};

bool ParsePort(const std::string& text, int& port)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::atoi(text.c_str());
    return port >= 1 && port <= 255;
}

// The options of the link commands; `wantFile`: exactly one FILE.rpj as well; `wantModel`:
// --model DD|EE may be given. On a wrong command line prints why and the usage, and returns
// false.
bool ParseLinkArgs(const char* command, const CommandArgs& args, bool wantFile, CLinkArgs& parsed,
                   CCommandIo& io, bool wantModel = false)
{
    std::string wrong;
    for (size_t i = 0; i < args.size() && wrong.empty(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (wantModel && a == "--model") {
            if (!parsed.model.empty())
                wrong = "give --model once";
            else if (!hasValue || (args[i + 1] != "DD" && args[i + 1] != "EE"))
                wrong = "--model takes DD or EE";
            else
                parsed.model = args[++i];
        } else if (a == "--device" || a == "--port") {
            if (!parsed.device.empty() || parsed.port != 0)
                wrong = "give either --device or --port, once";
            else if (!hasValue || args[i + 1].empty())
                wrong = a + " needs a value";
            else if (a == "--device")
                parsed.device = args[++i];
            else if (!ParsePort(args[++i], parsed.port))
                wrong = "port number '" + args[i] + "' is not 1 to 255";
        } else if (wantFile && parsed.file.empty() && !a.empty() && a[0] != '-') {
            parsed.file = a;
        } else {
            wrong = "unexpected argument '" + a + "'";
        }
    }
    if (wrong.empty() && wantFile && parsed.file.empty())
        wrong = "no project file given";
    if (wrong.empty())
        return true;
    io.err << "tovik-cli " << command << ": " << wrong << "\nusage: tovik-cli " << command
           << (wantFile ? " FILE.rpj " : " ") << (wantModel ? "[--model DD|EE] " : "") << kPortOptions
           << '\n';
    return false;
}

// The port settings as the editor has them (settings file), then the command line's choice.
// A settings file that cannot be used is told once; the defaults stand in for it.
void SetUpPort(CRobotLink& link, const CLinkArgs& args, CCommandIo& io)
{
    CSettings settings(CAppPaths::SettingsFile());
    const int configured = settings.Load();
    if (!settings.Problem().empty())
        CCommandSupport::PrintMessages({"tovik-cli: " + settings.Problem()}, io.err);
    for (int n = 1; n <= CPortMap::kSearchPorts; ++n) {
        std::string device = settings.File().Get("COMM", CPortMap::SettingsKey(n));
        if (!device.empty())
            link.PortMap().SetDevice(n, device);
    }
    if (!args.device.empty()) {
        link.PortMap().SetDevice(1, args.device);
        link.SetComPort(1);
    } else {
        link.SetComPort(args.port != 0 ? args.port : configured);
    }
}

// A failure's messages on standard error (`fallback` when the link gave none). A robot that
// did not answer, or answered nonsense, is named by the device given or by its port and
// device, so the teacher sees which line was tried.
int Fail(CRobotLink& link, const CLinkArgs& args, const CLinkResult& result, const char* fallback,
         CCommandIo& io)
{
    std::vector<std::string> messages = result.messages;
    if (messages.empty())
        messages.push_back(fallback);
    const std::string where =
        args.device.empty() ? "port " + link.PortMap().Describe(link.ComPort()) : args.device;
    if (messages.size() == 1 && messages[0] == LinkMsg::ConnectionError)
        messages.push_back("no answer from the robot on " + where);
    else if (messages.size() == 1 && messages[0].rfind(LinkMsg::ConnectionError, 0) == 0)
        messages.push_back("the device answering: " + where);
    CCommandSupport::PrintMessages(messages, io.err);
    return kExitFailure;
}

int RunOrStop(const char* command, bool run, const CommandArgs& args, CCommandIo& io)
{
    CLinkArgs parsed;
    if (!ParseLinkArgs(command, args, false, parsed, io))
        return kExitUsage;
    CRobotLink link;
    SetUpPort(link, parsed, io);
    CLinkResult result = link.RunCommand(run);
    return result.ok ? kExitOk : Fail(link, parsed, result, LinkMsg::ConnectionError, io);
}

} // namespace

int CLinkCommands::Download(const CommandArgs& args, CCommandIo& io)
{
    CLinkArgs parsed;
    if (!ParseLinkArgs("download", args, true, parsed, io))
        return kExitUsage;
    CProgram program;
    CProjectFiles files;
    if (!CCommandSupport::Load(parsed.file, files, program, io))
        return kExitFailure;
    CBytecodeCompiler compiler;
    CProgramSource source(program, compiler);

    CRobotLink link;
    SetUpPort(link, parsed, io);
    // On a terminal the percentage is rewritten in place; elsewhere one line per step.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    bool shown = false;
    // The link reports each percentage once, rising.
    auto progress = [&](int percent) {
        if (terminal)
            io.err << '\r' << percent << '%';
        else
            io.err << percent << "%\n";
        io.err.flush();
        shown = true;
    };
    CLinkResult result;
    {
        CInterruptGuard guard;
        result = link.RunDownload(source, progress, &g_cancel);
    }
    if (shown && terminal)
        io.err << '\n';
    if (!result.ok)
        return Fail(link, parsed, result, LinkMsg::DownloadFail, io);
    CCommandSupport::PrintMessages(result.messages, io.out);
    return io.out ? kExitOk : kExitFailure;
}

int CLinkCommands::Flash(const CommandArgs& args, CCommandIo& io)
{
    CLinkArgs parsed;
    if (!ParseLinkArgs("flash", args, false, parsed, io, true))
        return kExitUsage;
    CRobotLink link;
    SetUpPort(link, parsed, io);
    CFlashRun::Options options;
    if (!parsed.model.empty())
        options.model = parsed.model == "DD" ? TOVIK_BOOT_ANNOUNCE_15 : TOVIK_BOOT_ANNOUNCE_20;
    CFlashRun run(link, options, io.out, io.err);
    bool done = false;
    {
        CInterruptGuard guard;
        done = run.Run(&g_cancel);
    }
    return done && io.out ? kExitOk : kExitFailure;
}

int CLinkCommands::Run(const CommandArgs& args, CCommandIo& io) { return RunOrStop("run", true, args, io); }

int CLinkCommands::Stop(const CommandArgs& args, CCommandIo& io)
{
    return RunOrStop("stop", false, args, io);
}

int CLinkCommands::Version(const CommandArgs& args, CCommandIo& io)
{
    CLinkArgs parsed;
    if (!ParseLinkArgs("version", args, false, parsed, io))
        return kExitUsage;
    CRobotLink link;
    SetUpPort(link, parsed, io);
    std::string version;
    CLinkResult result = link.RunVersion(version);
    if (!result.ok)
        return Fail(link, parsed, result, LinkMsg::ConnectionError, io);
    io.out << version << '\n';
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

int CLinkCommands::Doctor(const CommandArgs& args, CCommandIo& io)
{
    // --fix may stand anywhere, once; the rest are the port options.
    CommandArgs portArgs;
    int fixes = 0;
    for (const std::string& a : args) {
        if (a == "--fix")
            ++fixes;
        else
            portArgs.push_back(a);
    }
    if (fixes > 1) {
        io.err << "tovik-cli doctor: give --fix once\nusage: tovik-cli doctor [--fix] " << kPortOptions
               << '\n';
        return kExitUsage;
    }
    CLinkArgs parsed;
    if (!ParseLinkArgs("doctor", portArgs, false, parsed, io))
        return kExitUsage;
    CConnectionDoctor doctor(CSystemView::Rooted(""));
    std::string device;
    RobotProbe probe = RobotProbe::NotTried;
    {
        CRobotLink link;
        SetUpPort(link, parsed, io);
        device = link.PortMap().DeviceOf(link.ComPort());
        if (!device.empty() && CSystemView::Rooted("").tryOpen(device) == 0) {
            std::string version;
            const CLinkResult result = link.RunVersion(version);
            probe = CConnectionDoctor::ProbeOf(result.ok, result.messages);
        }
    }
    const CDiagnosis diagnosis = doctor.Diagnose(device, probe);
    io.out << diagnosis.PupilText() << '\n' << diagnosis.TeacherText() << '\n';
    if (fixes == 0 || diagnosis.cause == DoctorCause::Healthy) {
        io.out.flush();
        return diagnosis.cause == DoctorCause::Healthy ? kExitOk : kExitFailure;
    }
    // The teacher asked for the fix: the helper runs through pkexec, which asks for an
    // administrator's password in the terminal or the desktop's window.
    const FixAction action = CSerialFix::ActionFor(diagnosis.cause);
    if (*CSerialFix::Warning(action))
        io.out << CSerialFix::Warning(action) << '\n';
    io.out.flush();
    const CFixResult fixed = CSerialFix().Run(action);
    (fixed.ok ? io.out : io.err) << fixed.Text() << '\n';
    io.out.flush();
    return fixed.ok ? kExitOk : kExitFailure;
}

int CLinkCommands::Ports(const CommandArgs& args, CCommandIo& io)
{
    CLinkArgs parsed;
    if (!ParseLinkArgs("ports", args, false, parsed, io))
        return kExitUsage;
    CRobotLink link;
    SetUpPort(link, parsed, io);
    // Under each port that stands for a device: what is behind it and its stable names.
    const CPortSurvey survey(CSystemView::Rooted(""));
    for (const auto& [port, device] : link.Ports()) {
        io.out << port << ' ' << (device.empty() ? "-" : device) << (port == link.ComPort() ? " *" : "")
               << '\n';
        if (device.empty())
            continue;
        const CPortFacts facts = survey.Describe(device);
        io.out << "    " << CPortSurvey::Summary(facts) << '\n';
        for (const auto* names : {&facts.byId, &facts.byPath})
            for (const std::string& name : *names)
                io.out << "    " << name << '\n';
    }
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

int CLinkCommands::Search(const CommandArgs& args, CCommandIo& io)
{
    if (!args.empty()) {
        io.err << "tovik-cli search: unexpected argument '" << args[0] << "'\nusage: tovik-cli search\n";
        return kExitUsage;
    }
    CRobotLink link;
    SetUpPort(link, CLinkArgs{}, io);
    CLinkResult result = link.RunSearch();
    if (!result.ok)
        return Fail(link, CLinkArgs{}, result, LinkMsg::SearchFail, io);
    CCommandSupport::PrintMessages(result.messages, io.out);
    io.out << "port " << link.PortMap().Describe(link.ComPort()) << '\n';
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

} // namespace tovik::cli
