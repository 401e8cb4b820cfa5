#pragma once
// CCommandSupport: what most commands share: loading a project file the way the editor
// opens one from its command line, and printing the system's messages.

#include <string>
#include <vector>

#include "cli/command.h"
#include "core/program.h"
#include "core/projectfiles.h"

namespace tovik::cli {

class CCommandSupport {
public:
    // Loads FILE.rpj into `program`; on failure prints the messages and returns false.
    static bool Load(const std::string& path, CProjectFiles& files, CProgram& program, CCommandIo& io);
    // The messages, one per paragraph, with the message boxes' CR LF made plain newlines.
    static void PrintMessages(const std::vector<std::string>& messages, std::ostream& to);
};

} // namespace tovik::cli
