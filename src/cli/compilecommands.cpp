#include "compilecommands.h"

#include <ostream>

#include "cli/commandsupport.h"
#include "core/bytecodecompiler.h"
#include "core/imagedisassembler.h"
#include "core/programproblem.h"

namespace tovik::cli {

namespace {

// The file and the --blank option, in either order; false (usage printed) otherwise.
bool ParseArgs(const char* command, const CommandArgs& args, std::string& path, bool& blank, CCommandIo& io)
{
    path.clear();
    blank = false;
    bool wrong = false;
    for (const std::string& a : args) {
        if (a == "--blank" && !blank)
            blank = true;
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            wrong = true;
    }
    if (wrong || path.empty()) {
        io.err << "usage: tovik-cli " << command << " FILE.rpj [--blank]\n";
        return false;
    }
    return true;
}

// Loads the project and compiles it: as the download does (checks, compilation, size
// rule and padding) or, with --blank, the compilation alone. Messages go to stderr.
int Build(const char* command, const CommandArgs& args, CCommandIo& io, CProgram& program,
          CBytecodeCompiler& compiler)
{
    std::string path;
    bool blank = false;
    if (!ParseArgs(command, args, path, blank, io))
        return kExitUsage;
    CProjectFiles files;
    if (!CCommandSupport::Load(path, files, program, io))
        return kExitFailure;
    if (blank) {
        compiler.CompileImage(program);
        return kExitOk;
    }
    const CProgramProblem problem = CProgramProblem::Find(program);
    if (!problem.Ok()) {
        CCommandSupport::PrintMessages({problem.message}, io.err);
        return kExitFailure;
    }
    compiler.CompileImage(program);
    std::string overflow = CBytecodeCompiler::FinishImage(compiler.m_image);
    if (!overflow.empty()) {
        CCommandSupport::PrintMessages({overflow}, io.err);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

int CCompileCommands::Compile(const CommandArgs& args, CCommandIo& io)
{
    CProgram program;
    CBytecodeCompiler compiler;
    if (int status = Build("compile", args, io, program, compiler); status != kExitOk)
        return status;
    io.out << CBytecodeCompiler::ImageText(compiler.m_image) << '\n';
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

int CCompileCommands::Disasm(const CommandArgs& args, CCommandIo& io)
{
    CProgram program;
    CBytecodeCompiler compiler;
    if (int status = Build("disasm", args, io, program, compiler); status != kExitOk)
        return status;
    for (const std::string& line :
         CImageDisassembler::Disassemble(compiler.m_image, compiler.m_labels, program.m_variables))
        io.out << line << '\n';
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

} // namespace tovik::cli
