#include "programsnapshot.h"

#include <cstdint>
#include <utility>

#include "chipkind.h"
#include "containerchip.h"
#include "projectreader.h"
#include "projectwriter.h"

namespace tovik {

namespace {

// The m_chips index of every chip, in a small open-addressing table keyed by address (a
// search through sorted addresses misses the cache at every step).
class CChipIndex {
public:
    explicit CChipIndex(const CProgram& program)
    {
        size_t size = 64;
        while (size < program.m_chips.size() * 2)
            size *= 2;
        m_slots.assign(size, {nullptr, 0});
        for (size_t i = 0; i < program.m_chips.size(); ++i)
            m_slots[Probe(program.m_chips[i].get())] = {program.m_chips[i].get(), static_cast<uint16_t>(i)};
    }
    int Find(const CChip* chip) const
    {
        const auto& slot = m_slots[Probe(chip)];
        return slot.first == chip ? slot.second : -1;
    }

private:
    // The slot that holds the chip, or the empty one where it would go.
    size_t Probe(const CChip* chip) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = (reinterpret_cast<uintptr_t>(chip) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
        while (m_slots[i].first != nullptr && m_slots[i].first != chip)
            i = (i + 1) & mask;
        return i;
    }
    std::vector<std::pair<const CChip*, uint16_t>> m_slots;
};

const CRect& ZoomOneRect(const CChip& chip) { return chip.m_zoom == 1 ? chip.m_rect : chip.m_homeRect; }

} // namespace

CProgramSnapshot CProgramSnapshot::Take(const CProgram& program)
{
    CProgramSnapshot snapshot;
    CProjectWriter writer;
    writer.m_cText = false;
    writer.m_startRelative = true;
    snapshot.m_text = writer.Write(program).project;

    std::vector<const CChip*> walk = program.WalkOrder();
    if (walk.size() != program.m_chips.size())
        return snapshot; // a chip outside every chain: the order cannot be told
    CChipIndex index(program);
    snapshot.m_order.reserve(walk.size());
    snapshot.m_expanded.reserve(walk.size());
    for (const CChip* chip : walk) {
        int i = index.Find(chip);
        if (i < 0) {
            snapshot.m_order.clear();
            snapshot.m_expanded.clear();
            return snapshot;
        }
        snapshot.m_order.push_back(static_cast<uint16_t>(i));
        snapshot.m_expanded.push_back(chip->IsExpanded());
    }
    return snapshot;
}

CProjectResult CProgramSnapshot::Restore(CProgram& program) const
{
    // The reader keeps every name as written, declared or not, so a condition whose
    // variable was deleted comes back as it was.
    CProjectReader reader;
    CProjectResult result = reader.Load(m_text, program);
    if (!result.Ok())
        return result;

    // The folds and the order go back only onto the very chips they were taken from.
    std::vector<const CChip*> walk = program.WalkOrder();
    const size_t n = program.m_chips.size();
    bool fits = walk.size() == n && m_order.size() == n && m_expanded.size() == n && m_order[0] == 0;
    std::vector<char> seen(n, 0);
    for (size_t k = 0; fits && k < n; ++k) {
        fits = m_order[k] < n && !seen[m_order[k]];
        if (fits)
            seen[m_order[k]] = 1;
    }
    if (fits) {
        CChipIndex index(program);
        std::vector<std::unique_ptr<CChip>> ordered(n);
        for (size_t k = 0; k < n; ++k) {
            auto* chip = const_cast<CChip*>(walk[k]);
            if (Kind::IsContainer(chip->m_kind))
                static_cast<CContainerChip*>(chip)->m_expanded = m_expanded[k];
            ordered[m_order[k]] = std::move(program.m_chips[static_cast<size_t>(index.Find(chip))]);
        }
        program.m_chips = std::move(ordered);
        program.RebuildVariables();
    }
    program.RelayoutAll();

    // The file's positions are START-relative; START stands where the scroll put it.
    const CRect& start = ZoomOneRect(*program.m_startChip);
    const int dx = start.left - CProgram::kStartPosition.x;
    const int dy = start.top - CProgram::kStartPosition.y;
    if (dx != 0 || dy != 0)
        for (size_t i = 1; i < n; ++i)
            if (program.m_chips[i]->m_prev == nullptr)
                program.m_chips[i]->MoveBy(dx, dy);
    return result;
}

} // namespace tovik
