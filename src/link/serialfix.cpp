#include "serialfix.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "linkmessages.h"

extern char** environ;

namespace tovik {

namespace {

namespace M = LinkMsg::Fix;

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

} // namespace

CSerialFix::CSerialFix(Runner runner) : m_runner(std::move(runner)) {}

FixAction CSerialFix::ActionFor(DoctorCause cause)
{
    switch (cause) {
    case DoctorCause::Permission: return FixAction::Group;
    case DoctorCause::NoUdevRule: return FixAction::Rule;
    case DoctorCause::ModemManager: return FixAction::ModemManager;
    case DoctorCause::Brltty: return FixAction::Brltty;
    default: return FixAction::None;
    }
}

const char* CSerialFix::ActionName(FixAction action)
{
    switch (action) {
    case FixAction::Group: return "group";
    case FixAction::Rule: return "rule";
    case FixAction::ModemManager: return "modemmanager";
    case FixAction::Brltty: return "brltty";
    case FixAction::None: break;
    }
    return "";
}

std::vector<std::string> CSerialFix::Command(FixAction action)
{
    return {"pkexec", kHelper, ActionName(action)};
}

const char* CSerialFix::Warning(FixAction action)
{
    return action == FixAction::Brltty ? M::BrlttyWarning : "";
}

CFixResult CSerialFix::Run(FixAction action) const
{
    if (action == FixAction::None)
        return {false, M::NothingToFix, {}};
    const CRunOutcome outcome = m_runner(Command(action));
    if (outcome.startError != 0)
        return {false, M::NoPkexec, {std::strerror(outcome.startError)}};
    switch (outcome.status) {
    case 0: break;
    case kPkexecDismissed: return {false, M::Dismissed, {}};
    case kPkexecRefused: return {false, M::Refused, {}};
    default: return {false, M::Failed, {std::to_string(outcome.status), Trimmed(outcome.output)}};
    }
    switch (action) {
    case FixAction::Group: return {true, M::GroupDone, {}};
    case FixAction::Rule: return {true, M::RuleDone, {}};
    case FixAction::ModemManager: return {true, M::ModemManagerDone, {}};
    case FixAction::Brltty: return {true, M::BrlttyDone, {}};
    case FixAction::None: break;
    }
    return {false, M::NothingToFix, {}};
}

CSerialFix::Runner CSerialFix::ChildProcess()
{
    return [](const std::vector<std::string>& argv) {
        CRunOutcome outcome;
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            outcome.startError = errno;
            return outcome;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[0]);
            outcome.startError = spawned;
            return outcome;
        }
        char buffer[512];
        for (;;) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0)
                outcome.output.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
        ::close(pipeFds[0]);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return outcome;
    };
}

} // namespace tovik
