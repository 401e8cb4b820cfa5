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
    // export FILE.rpj DIR: a complete project folder DIR/NAME/ under the file's name without
    // its extension: NAME.rpj, NAME.c, main.h and makefile. Never writes over FILE.rpj.
    static int Export(const CommandArgs& args, CCommandIo& io);
    // layout FILE.rpj: "KIND LEFT TOP RIGHT BOTTOM" for every chip of the program, in order.
    static int Layout(const CommandArgs& args, CCommandIo& io);
};

} // namespace tovik::cli
