#pragma once
// Helpers of the link tests: a scratch folder, the simulator as a child
// process, a raw pseudo-terminal pair, and waiting for a condition without
// timing assertions (generous limits; the machine may be loaded).

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace linktest {

// Polls `done` every 10 ms until it holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entries of a hex text separated by white space (an EEPROM file, an image printed by
// tovik-cli compile).
inline std::vector<std::string> Entries(const std::string& text)
{
    std::vector<std::string> entries;
    std::istringstream in(text);
    for (std::string entry; in >> entry;)
        entries.push_back(entry);
    return entries;
}

inline int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/tovik-link-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp");
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // A file or a symbolic link at `path` read as if this folder were the root (a fake
    // /sys, /dev or /proc below it), its folders made first.
    void Write(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path at = m_path + path;
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at) << text;
    }
    void Link(const std::string& path, const std::string& target) const
    {
        const std::filesystem::path at = m_path + path;
        std::filesystem::create_directories(at.parent_path());
        std::filesystem::create_symlink(target, at);
    }

private:
    std::string m_path;
};

// tovik-robot-sim as a child process, with its device linked at `link` and
// its lines in `log`.
class SimProcess {
public:
    SimProcess(const std::string& link, const std::string& log, const std::vector<std::string>& extra = {})
        : m_link(link), m_log(log)
    {
        std::vector<std::string> args = {TOVIK_ROBOT_SIM, "--link", link, "--log", log};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The simulator's leak check at exit can hang in a sanitizer build
        // when it ends on a signal; its code is leak-checked by the robot
        // tests, which let it end on its own.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
                env.emplace_back(*e);
        env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        m_ready = m_pid > 0 && WaitFor([&] { return access(link.c_str(), F_OK) == 0; });
    }
    ~SimProcess() { Stop(SIGTERM); }

    bool Ready() const { return m_ready; }
    std::string Log() const { return ReadFile(m_log); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool WaitLog(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20)) const
    {
        return WaitFor([&] { return LogHas(text); }, limit);
    }
    // Sends a signal without waiting (SIGSTOP freezes the robot).
    void Signal(int signal) const
    {
        if (m_pid > 0)
            kill(m_pid, signal);
    }
    void Stop(int signal)
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, signal);
        kill(m_pid, SIGCONT); // a frozen robot must run to end
        int status = 0;
        if (!WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, std::chrono::seconds(10))) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    std::string m_link;
    std::string m_log;
    pid_t m_pid = -1;
    bool m_ready = false;
};

// A program (words[0], with its arguments) as a child process with TOVIK_HOME set to
// `home`, where its standard output and error go to files, so a test can watch what it
// says while it runs.
class ChildProcess {
public:
    ChildProcess(const std::string& home, std::vector<std::string> words)
        : m_out(home + "/child.out"), m_err(home + "/child.err")
    {
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("TOVIK_HOME=", 0) != 0)
                env.emplace_back(*e);
        env.push_back("TOVIK_HOME=" + home);
        std::vector<char*> envp;
        for (auto& e : env)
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
    ~ChildProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it has ended, without waiting.
    bool Exited()
    {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_pid <= 0;
    }
    // Waits for the end (a generous limit: the machine may be loaded).
    bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(90))
    {
        return WaitFor([&] { return Exited(); }, limit);
    }
    int Status() const { return m_status; } // -1 until it has ended on its own
    std::string Out() const { return ReadFile(m_out); }
    std::string Err() const { return ReadFile(m_err); }
    void Signal(int signal) const
    {
        if (m_pid > 0)
            kill(m_pid, signal);
    }

private:
    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
    int m_status = -1;
};

// A pseudo-terminal whose master end the test holds (playing the device's
// far end); Device() is the path a CSerialPort opens.
class PtyPair {
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            throw std::runtime_error("pty");
        m_device = ptsname(m_master);
        // Keep a handle on the device so the master never reads a hang-up,
        // and make the line raw before the port under test opens it.
        m_keep = open(m_device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        tcgetattr(m_keep, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_keep, TCSANOW, &tio);
    }
    ~PtyPair() { CloseFarEnd(); }

    const std::string& Device() const { return m_device; }
    int Master() const { return m_master; }
    void CloseFarEnd()
    {
        if (m_keep >= 0)
            close(m_keep);
        if (m_master >= 0)
            close(m_master);
        m_keep = m_master = -1;
    }
    void Send(const std::vector<uint8_t>& bytes) const
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
    }
    // Reads what is waiting, up to `want` bytes, within `limit`.
    std::vector<uint8_t> Receive(size_t want,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        std::vector<uint8_t> got;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{m_master, POLLIN, 0};
            if (poll(&pfd, 1, 20) <= 0)
                continue;
            uint8_t buffer[256];
            ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int m_master = -1;
    int m_keep = -1;
    std::string m_device;
};

} // namespace linktest
