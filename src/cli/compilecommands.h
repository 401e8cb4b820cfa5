#pragma once
// CCompileCommands: the commands about the robot's byte image: compile a project as the
// download does and print the image (compile), or list it one instruction per line
// (disasm). Both take --blank to compile without the checks and the padding, as the
// view's BLANK button does.

#include "cli/command.h"

namespace tovik::cli {

class CCompileCommands {
public:
    // compile FILE.rpj [--blank]: the image on one line, upper-case hex entries separated
    // by single spaces. A failed check or an oversized image prints the system's message
    // on standard error and fails.
    static int Compile(const CommandArgs& args, CCommandIo& io);
    // disasm FILE.rpj [--blank]: the same image, one instruction per line with its
    // address, bytes and meaning.
    static int Disasm(const CommandArgs& args, CCommandIo& io);
};

} // namespace tovik::cli
