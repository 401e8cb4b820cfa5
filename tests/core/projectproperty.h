#pragma once
// The promise of project files as one check, shared by the round-trip property test and
// the reader's fuzz target: a program that loads (or that the editor built) saves within
// the reader's limit, the saved text loads again, a second save writes the same bytes and
// the same C, and the program compiles to the same image before and after. A failed load
// leaves a new program behind. Each check returns what broke, or nothing.

#include <string>
#include <string_view>

#include "core/bytecodecompiler.h"
#include "core/program.h"
#include "core/projectreader.h"
#include "core/projectwriter.h"

namespace tovik::test {

// The image as a download compiles it: from the variables the VAR chips declare now.
inline std::string ImageOf(CProgram& program)
{
    program.RebuildVariables();
    CBytecodeCompiler compiler;
    compiler.CompileImage(program);
    std::string text = CBytecodeCompiler::ImageText(compiler.m_image);
    for (const std::string& label : compiler.m_labels)
        text += " " + label;
    return text;
}

// "line N: <first> / <second>" for the first line where two texts differ.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    int line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        line += a[at++] == '\n' ? 1 : 0;
    auto lineAt = [&](const std::string& t) {
        size_t from = t.rfind('\n', at == 0 ? 0 : at - 1);
        from = from == std::string::npos ? 0 : from + 1;
        return t.substr(from, t.find('\r', from) - from);
    };
    return "line " + std::to_string(line) + ": " + lineAt(a) + " / " + lineAt(b);
}

// The promise for a program in memory, from its first save on.
inline std::string ProgramFault(CProgram& program)
{
    if (program.ChipCount() > CProgram::kMaxChips)
        return "more than " + std::to_string(CProgram::kMaxChips) + " chips";
    if (program.DeepestNesting() > CProgram::kMaxNesting)
        return "blocks nested " + std::to_string(program.DeepestNesting()) + " deep";
    CProjectWriter writer;
    CProjectTexts first = writer.Write(program);
    if (first.project.size() > CProjectReader::kMaxFileSize)
        return "the save takes " + std::to_string(first.project.size()) + " bytes";
    CProgram reopened;
    CProjectReader reader;
    CProjectResult loaded = reader.Load(first.project, reopened);
    if (!loaded.Ok())
        return "the saved text does not load: " + loaded.reason;
    CProjectTexts second = writer.Write(reopened);
    if (second.project != first.project)
        return "the second save differs from the first: " + FirstDifference(first.project, second.project);
    if (second.cSource != first.cSource)
        return "the second save's C differs from the first";
    if (ImageOf(reopened) != ImageOf(program))
        return "the image differs after reopening: " + ImageOf(program) + " / " + ImageOf(reopened);
    return {};
}

// The promise for the bytes of a file, whether it loads or not.
inline std::string FileFault(std::string_view bytes)
{
    CProgram program;
    CProjectReader reader;
    if (!reader.Load(bytes, program).Ok()) {
        if (program.ChipCount() != 1 || !program.m_functions.empty() ||
            program.m_startChip->m_next != nullptr)
            return "a failed load left a program behind";
        return {};
    }
    return ProgramFault(program);
}

} // namespace tovik::test
