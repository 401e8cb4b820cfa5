#pragma once
// A program started beside the simulated chip (tovik-cli, tovik-robot-sim): its
// output goes to files, TOVIK_HOME points at a scratch folder, and the chip's
// run loop asks Exited() between its slices, so both sides move together.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "../core/test_project_support.h"

extern char** environ;

namespace tovik::test {

class CChildProcess {
public:
    CChildProcess(const std::vector<std::string>& words, const std::filesystem::path& home)
        : m_out(home / "child.out"), m_err(home / "child.err")
    {
        std::vector<std::string> args = words;
        std::vector<char*> argv;
        for (std::string& w : args)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("TOVIK_HOME=", 0) != 0)
                env.emplace_back(*e);
        env.push_back("TOVIK_HOME=" + home.string());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CChildProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool Exited()
    {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_pid <= 0;
    }
    int Status() const { return m_status; } // -1 until it exited normally
    std::string Out() const { return ReadBytes(m_out); }
    std::string Err() const { return ReadBytes(m_err); }

private:
    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
    int m_status = -1;
};

} // namespace tovik::test
