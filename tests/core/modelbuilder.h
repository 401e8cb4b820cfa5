#pragma once
// Test helper: builds programs through the model's own insertion operations, the way a
// drop does it, so tests can describe flows in a few lines.

#include <string>

#include "core/callchip.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/program.h"

namespace tovik::test {

class CModelBuilder {
public:
    explicit CModelBuilder(CProgram& program) : m_program(program) {}

    // A new chip of `kind` (with its marker) inserted at `at` in place `where`
    // (0 after it, 1 first in its body / yes branch, 2 first in the else branch).
    CChip* Add(CChip* at, int kind, int where = 0)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = pair.chip.get();
        CChip* marker = pair.marker.get();
        if (marker != nullptr) {
            chip->m_next = nullptr;
            marker->m_prev = nullptr;
        }
        at->InsertChain(chip, where);
        m_program.Adopt(std::move(pair.chip));
        if (marker != nullptr) {
            chip->InsertChain(marker, 0);
            m_program.Adopt(std::move(pair.marker));
        }
        m_program.RelayoutAll();
        return chip;
    }

    // Appends after the last chip of the chain that `chip` belongs to.
    CChip* Append(CChip* chip, int kind)
    {
        CChip* last = chip;
        while (last->m_next != nullptr)
            last = last->m_next;
        return Add(last, kind);
    }

    // A floating chain head of `kind` centred at (x, y).
    CChip* Float(int kind, int x, int y)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = m_program.Adopt(std::move(pair.chip));
        m_program.Adopt(std::move(pair.marker));
        chip->PlaceAt(x, y);
        return chip;
    }

    // A CALL of the named function (made when missing) inserted like Add.
    CCallChip* AddCall(CChip* at, const std::string& name, int where = 0)
    {
        CFunctionRecord* f = m_program.FindFunction(name);
        if (f == nullptr)
            f = m_program.AddFunction(name);
        auto* call = static_cast<CCallChip*>(Add(at, Kind::Call, where));
        call->m_function = f;
        m_program.ExpandTemplate(call);
        m_program.RelayoutAll();
        return call;
    }

private:
    CProgram& m_program;
};

} // namespace tovik::test
