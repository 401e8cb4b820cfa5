#include "projectcommands.h"

#include <ostream>

#include "cli/commandsupport.h"
#include "core/projectwriter.h"

namespace tovik::cli {

int CProjectCommands::Roundtrip(const CommandArgs& args, CCommandIo& io)
{
    CProgram program;
    CProjectFiles files;
    if (!CCommandSupport::Load(args[0], files, program, io))
        return kExitFailure;
    CProjectWriter writer;
    std::string bytes = writer.Write(program).project;
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

int CProjectCommands::Export(const CommandArgs& args, CCommandIo& io)
{
    CProgram program;
    CProjectFiles files;
    if (!CCommandSupport::Load(args[0], files, program, io))
        return kExitFailure;
    // The file's own name without its last extension, whatever that extension is.
    CProjectResult saved = files.ExportProject(program, args[1], CProjectFiles::NameOfFile(args[0]), args[0]);
    if (!saved.Ok()) {
        CCommandSupport::PrintMessages(saved.messages, io.err);
        return kExitFailure;
    }
    return kExitOk;
}

int CProjectCommands::Layout(const CommandArgs& args, CCommandIo& io)
{
    CProgram program;
    CProjectFiles files;
    if (!CCommandSupport::Load(args[0], files, program, io))
        return kExitFailure;
    for (const auto& chip : program.m_chips) {
        const CRect& r = chip->m_rect;
        io.out << chip->m_kind << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
    }
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

} // namespace tovik::cli
