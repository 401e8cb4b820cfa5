/*
 * Turns a refused download into something the editor can show. It runs the compiler's download
 * check and, for three of its messages, either adds a plain-words second line or finds the chip
 * concerned: a BREAK outside any loop, a broken variable list, or a variable used without being
 * defined. Any other refusal keeps the compiler's message and points at no chip.
 */
#include "programproblem.h"

#include <algorithm>
#include <vector>

#include "bytecodecompiler.h"
#include "chain.h"
#include "chipkind.h"
#include "messages.h"
#include "program.h"
#include "variablechip.h"

namespace tovik {
namespace {

std::string TwoLines(const char* first, const char* second)
{
    // The blank line between the two parts comes from the doubled CR LF pair.
    return std::string(first) + "\r\n\r\n" + second;
}

// The VAR chip that breaks the variable list: the first without a name, else the one that
// brings in a name beyond what the robot has room for, in the order the list is made.
const CChip* VariableDefineChip(const CProgram& program, const char*& reason)
{
    // Walk order is the order in which RebuildVariables lists names, so the chip found here is the
    // one that broke that list.
    const std::vector<const CChip*> walk = program.WalkOrder();
    for (const CChip* chip : walk)
        if (chip->m_kind == Kind::Var && static_cast<const CVariableChip&>(*chip).m_name.empty()) {
            reason = Msg::DownloadReason::VarWithoutName;
            return chip;
        }
    std::vector<std::string> names;
    for (const CChip* chip : walk) {
        if (chip->m_kind != Kind::Var)
            continue;
        const std::string& name = static_cast<const CVariableChip&>(*chip).m_name;
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        // Duplicates were skipped above, so this counts distinct names only; with kMaxVariables at
        // 16, the VAR chip bringing in the 17th name is returned.
        if (static_cast<int>(names.size()) > CProgram::kMaxVariables) {
            reason = Msg::DownloadReason::TooManyVariables;
            return chip;
        }
    }
    // The reason is still set when no chip matches, so the message keeps a second line and the
    // chip stays null.
    reason = Msg::DownloadReason::TooManyVariables;
    return nullptr;
}

} // namespace

CProgramProblem CProgramProblem::Find(CProgram& program)
{
    const CBytecodeCompiler compiler;
    // Not const on the program's side: the check rebuilds the variable list.
    const CCheckResult check = compiler.CheckForDownload(program);
    if (check.Ok())
        return {};
    CProgramProblem problem;
    problem.message = check.m_message;
    if (check.m_message == Msg::BreakPosition) {
        problem.message = TwoLines(Msg::BreakPosition, Msg::DownloadReason::BreakOutsideWhile);
        // Searching in walk order picks the stray BREAK that comes first in the saved file.
        for (const CChip* chip : program.WalkOrder())
            if (CChain::IsStrayBreak(chip)) {
                problem.chip = chip;
                break;
            }
    } else if (check.m_message == Msg::VariableDefine) {
        const char* reason = nullptr;
        problem.chip = VariableDefineChip(program, reason);
        problem.message = TwoLines(Msg::VariableDefine, reason);
    } else if (check.m_message.rfind(Msg::UndefinedVariable, 0) == 0) {
        // Only the chip is filled in here; the message stays exactly as the compiler wrote it.
        compiler.VariableUseProblem(program, &problem.chip);
    }
    return problem;
}

} // namespace tovik
