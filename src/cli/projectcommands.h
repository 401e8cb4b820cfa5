#pragma once
// CProjectCommands: the commands about project files: write a loaded project back out
// (roundtrip), save it as a project folder with its C export (export), and list where
// the load's layout put every chip (layout).

#include "cli/command.h"

namespace tovik::cli {

class CProjectCommands {
public:
    // roundtrip FILE.rpj: the exact bytes a save would write to the .rpj, on standard output.
    static int Roundtrip(const CommandArgs& args, CCommandIo& io);
    // export FILE.rpj DIR: Save As into DIR under the file's base name: DIR/NAME/ gets
    // NAME.rpj, NAME.c, main.h and makefile.
    static int Export(const CommandArgs& args, CCommandIo& io);
    // layout FILE.rpj: "KIND LEFT TOP RIGHT BOTTOM" for every chip of the program, in order.
    static int Layout(const CommandArgs& args, CCommandIo& io);
};

} // namespace tovik::cli
