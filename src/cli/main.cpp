// tovik-cli: the command-line front end of Tovik. The table below is the whole list of
// commands; each command group lives in its own file pair. To add a command, write its
// function (int (const CommandArgs&, CCommandIo&)) in your group's file pair, include the
// header here and add one line to the table: name, arguments, summary, the least and the
// most number of arguments, the function.

#include <cstring>
#include <iostream>

#include "cli/command.h"
#include "cli/compilecommands.h"
#include "cli/linkcommands.h"
#include "cli/projectcommands.h"
#include "core/version.h"

namespace tovik::cli {

namespace {

const CCommand kCommands[] = {
    {"roundtrip", "FILE.rpj", "load, then print the bytes a save would write to the .rpj", 1, 1,
     &CProjectCommands::Roundtrip},
    {"export", "FILE.rpj DIR", "load, then save as DIR/NAME/ with NAME.rpj, NAME.c, main.h, makefile", 2, 2,
     &CProjectCommands::Export},
    {"layout", "FILE.rpj", "load, then print KIND LEFT TOP RIGHT BOTTOM of every chip", 1, 1,
     &CProjectCommands::Layout},
    {"compile", "FILE.rpj [--blank]",
     "check and compile as DOWN does; print the padded image (--blank: compile only)", 1, 2,
     &CCompileCommands::Compile},
    {"disasm", "FILE.rpj [--blank]", "the same image, one instruction per line with its meaning", 1, 2,
     &CCompileCommands::Disasm},
    {"download", "FILE.rpj [--device PATH | --port N]",
     "check, compile, download and verify as DOWN does (Ctrl+C cancels)", 1, 3, &CLinkCommands::Download},
    {"run", "[--device PATH | --port N]", "start the program stored in the robot", 0, 2, &CLinkCommands::Run},
    {"stop", "[--device PATH | --port N]", "stop the robot's program", 0, 2, &CLinkCommands::Stop},
    {"version", "[--device PATH | --port N]", "print the robot's firmware version", 0, 2,
     &CLinkCommands::Version},
    {"ports", "", "list the port numbers, their devices and what is behind them (* the configured port)", 0,
     0, &CLinkCommands::Ports},
    {"doctor", "[--fix] [--device PATH | --port N]",
     "say why the robot is not heard and how a teacher fixes it (status 0: the robot answers); "
     "--fix: make the fix through pkexec",
     0, 3, &CLinkCommands::Doctor},
    {"search", "", "find the port a robot answers on (ports 1 to 10)", 0, 0, &CLinkCommands::Search},
    {"flash", "[--model DD|EE] [--device PATH | --port N]",
     "re-flash the robot's firmware: switch it off, then on, when told (Ctrl+C stops)", 0, 4,
     &CLinkCommands::Flash},
};

void PrintHelp(std::ostream& to)
{
    to << "usage: tovik-cli COMMAND [ARGUMENTS]\n"
          "       tovik-cli --help | --version\n\n"
          "commands:\n";
    // Long argument lists get their summary on the next line, so the summaries line up.
    constexpr size_t kColumn = 26;
    for (const CCommand& c : kCommands) {
        std::string head = std::string(c.name) + " " + c.arguments;
        to << "  " << head;
        if (head.size() + 2 > kColumn)
            to << '\n' << std::string(kColumn + 2, ' ');
        else
            to << std::string(kColumn - head.size(), ' ');
        to << c.summary << '\n';
    }
    to << "\nexit status: 0 done, 1 failed (messages on standard error), 2 wrong command line\n";
}

} // namespace

} // namespace tovik::cli

int main(int argc, char** argv)
{
    using namespace tovik::cli;
    std::ios::sync_with_stdio(false);
    CCommandIo io{std::cout, std::cerr};
    if (argc < 2) {
        PrintHelp(std::cerr);
        return kExitUsage;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        PrintHelp(std::cout);
        return kExitOk;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::cout << "tovik-cli " << tovik::ProgramVersion() << '\n';
        return kExitOk;
    }
    for (const CCommand& c : kCommands) {
        if (std::strcmp(c.name, name) != 0)
            continue;
        CommandArgs args(argv + 2, argv + argc);
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << "usage: tovik-cli " << c.name << ' ' << c.arguments << "\n  " << c.summary << '\n';
            return kExitOk;
        }
        if (static_cast<int>(args.size()) < c.minArgs || static_cast<int>(args.size()) > c.maxArgs) {
            std::cerr << "usage: tovik-cli " << c.name << ' ' << c.arguments << '\n';
            return kExitUsage;
        }
        return c.run(args, io);
    }
    std::cerr << "tovik-cli: unknown command '" << name << "'\n\n";
    PrintHelp(std::cerr);
    return kExitUsage;
}
