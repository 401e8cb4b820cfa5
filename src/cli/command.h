#pragma once
// CCommand: one entry of tovik-cli's command table. A command gets its arguments (the
// words after its name; main has checked their count) and the two output streams, and
// returns the exit status.

#include <iosfwd>
#include <string>
#include <vector>

namespace tovik::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the work failed: messages went to standard error
constexpr int kExitUsage = 2; // the command line was wrong

struct CCommandIo {
    std::ostream& out;
    std::ostream& err;
};

using CommandArgs = std::vector<std::string>;

struct CCommand {
    const char* name;
    const char* arguments; // shown after the name in the help, e.g. "FILE.rpj DIR"
    const char* summary; // one line for --help
    int minArgs; // fewer or more arguments print the usage and exit 2
    int maxArgs;
    int (*run)(const CommandArgs& args, CCommandIo& io);
};

} // namespace tovik::cli
