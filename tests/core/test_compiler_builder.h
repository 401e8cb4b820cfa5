#pragma once
// Test helper for the compiler tests: builds programs by linking chips the way the editor
// leaves them (a container followed by its closing marker, bodies hanging from branch
// heads), without laying anything out, so a test describes a flow in a few lines.

#include <string>

#include "core/callchip.h"
#include "core/chain.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/program.h"

namespace tovik::test {

class CCompilerProgramBuilder {
public:
    explicit CCompilerProgramBuilder(CProgram& program) : m_program(program) {}

    // A new chip of `kind` (with its closing marker) linked right after `at`, which may
    // be a branch head (the chip then becomes the first of that body).
    template <class T = CChip> T* After(CChip* at, int kind)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = pair.chip.get();
        CChip* last = pair.marker ? pair.marker.get() : chip;
        CChip* next = at->m_next;
        at->m_next = chip;
        chip->m_prev = at;
        last->m_next = next;
        if (next != nullptr)
            next->m_prev = last;
        m_program.Adopt(std::move(pair.chip));
        if (pair.marker)
            m_program.Adopt(std::move(pair.marker));
        return static_cast<T*>(chip);
    }

    // Appended at the end of the chain that `member` belongs to.
    template <class T = CChip> T* Append(CChip* member, int kind)
    {
        return After<T>(CChain::LastOfChain(member), kind);
    }

    // Appended at the end of the main flow.
    template <class T = CChip> T* Main(int kind) { return Append<T>(m_program.m_startChip, kind); }

    // Appended at the end of a container's body (where 1) or an IF's else branch (2).
    template <class T = CChip> T* In(CChip* container, int kind, int where = 1)
    {
        return Append<T>(where == 2 ? container->ElseBody() : container->Body(), kind);
    }

    // The first chip of a floating chain.
    template <class T = CChip> T* Float(int kind)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = m_program.Adopt(std::move(pair.chip));
        if (pair.marker)
            m_program.Adopt(std::move(pair.marker));
        return static_cast<T*>(chip);
    }

    // A CALL chip of the named function (created when missing) after `at`, its body
    // filled from the function's template as a palette call does it.
    CCallChip* Call(CChip* at, const std::string& name)
    {
        CFunctionRecord* f = m_program.FindFunction(name);
        if (f == nullptr)
            f = m_program.AddFunction(name);
        auto* call = After<CCallChip>(at, Kind::Call);
        call->m_function = f;
        m_program.ExpandTemplate(call);
        return call;
    }

private:
    CProgram& m_program;
};

} // namespace tovik::test
