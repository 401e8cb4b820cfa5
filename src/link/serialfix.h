#pragma once
// CSerialFix: the teacher's fix for what the connection doctor found, where the package's
// helper can make it: tovik-serial-fix run as root through pkexec, with one action name
// (add the user to the serial group, put the package's udev rule in place, keep
// ModemManager off the adapter, stop the braille service). Only these fixed names reach
// the command line; the command is started directly, never through a shell. How it is
// started is a function a test replaces. The texts are the link's; the GUI translates them.

#include <functional>
#include <string>
#include <vector>

#include "connectiondoctor.h"

namespace tovik {

enum class FixAction { None, Group, Rule, ModemManager, Brltty };

// What running a command gave: its exit status, or the errno of a start that failed
// (startError != 0), and what it wrote.
struct CRunOutcome {
    int status = 0;
    int startError = 0;
    std::string output;
};

// What the fix gave, as a format of the link's messages with its arguments.
struct CFixResult {
    bool ok = false;
    const char* message = "";
    std::vector<std::string> args;
    std::string Text() const { return CConnectionDoctor::Fill(message, args); }
};

class CSerialFix {
public:
    using Runner = std::function<CRunOutcome(const std::vector<std::string>& argv)>;

    static constexpr const char* kHelper = "/usr/libexec/tovik/tovik-serial-fix";
    // What pkexec ends with when the password window was closed, and when the user may not
    // act as administrator (or the helper could not be started).
    static constexpr int kPkexecDismissed = 126;
    static constexpr int kPkexecRefused = 127;

    // `runner` starts the command; the default starts it as a child process and waits.
    explicit CSerialFix(Runner runner = ChildProcess());

    // The helper's action for a cause; None when the helper cannot fix it.
    static FixAction ActionFor(DoctorCause cause);
    // The action's name on the helper's command line ("" for None).
    static const char* ActionName(FixAction action);
    // The command line: pkexec, the helper, the action's name.
    static std::vector<std::string> Command(FixAction action);
    // What a teacher is told before the action runs ("" when nothing needs saying first):
    // the braille service stops for all adapters.
    static const char* Warning(FixAction action);

    // Runs the helper for `action` and says what came of it. None runs nothing.
    CFixResult Run(FixAction action) const;

    // Starts argv[0] (looked up in PATH) with the arguments as they are, no shell, its
    // output and errors read, and waits for it to end.
    static Runner ChildProcess();

private:
    Runner m_runner;
};

} // namespace tovik
