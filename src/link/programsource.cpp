#include "programsource.h"

namespace tovik {

CDownloadCheck CProgramSource::CheckProgram()
{
    const CCheckResult result = m_compiler.CheckProgram(m_program);
    return {result.Ok() ? result.m_chipCount : 0, result.m_message};
}

bool CProgramSource::RebuildVariables() { return m_program.RebuildVariables(); }

bool CProgramSource::CheckVariableUse() { return m_compiler.CheckVariableUse(m_program); }

std::string CProgramSource::VariableUseProblem() { return m_compiler.VariableUseProblem(m_program); }

std::vector<std::string> CProgramSource::CompileImage(std::atomic<int32_t>& compiledCount)
{
    // The compiler counts on from where the download set the counter.
    m_compiler.m_compiledCount.store(compiledCount.load());
    m_compiler.CompileImage(m_program);
    compiledCount.store(m_compiler.m_compiledCount.load());
    return m_compiler.m_image;
}

} // namespace tovik
