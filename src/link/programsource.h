#pragma once
// CProgramSource: the download source for a program of the editor: the
// compiler's checks, the variable list rebuild and the compilation. Holds
// references only; the program and the compiler belong to the caller (the
// view, or the command line's project) and outlive the download's start.

#include "core/bytecodecompiler.h"
#include "core/program.h"
#include "downloadsource.h"

namespace tovik {

class CProgramSource : public IDownloadSource {
public:
    CProgramSource(CProgram& program, CBytecodeCompiler& compiler) : m_program(program), m_compiler(compiler)
    {}

    CDownloadCheck CheckProgram() override;
    bool RebuildVariables() override;
    bool CheckVariableUse() override;
    std::string VariableUseProblem() override;
    std::vector<std::string> CompileImage(std::atomic<int32_t>& compiledCount) override;

private:
    CProgram& m_program;
    CBytecodeCompiler& m_compiler;
};

} // namespace tovik
