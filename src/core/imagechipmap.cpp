#include "imagechipmap.h"

#include <map>

#include "callchip.h"
#include "chain.h"
#include "chipkind.h"

namespace tovik {

namespace {

// The CALL chip whose body holds the chip (at any depth), or null for a chip of a flow.
const CChip* EnclosingCall(const CChip* chip)
{
    const CChip* c = chip;
    while (c != nullptr) {
        const CChip* head = CChain::FirstOfChain(const_cast<CChip*>(c));
        if (head == nullptr || !Kind::IsBranchHead(head->m_kind))
            return nullptr;
        const CChip* owner = head->Owner();
        if (owner == nullptr)
            return nullptr;
        if (owner->m_kind == Kind::Call)
            return owner;
        c = owner;
    }
    return nullptr;
}

// Every chip in a body, in the order of the chain with bodies walked where they stand.
void Walk(const CChip* first, std::vector<const CChip*>& out)
{
    for (const CChip* c = first; c != nullptr; c = c->m_next) {
        out.push_back(c);
        for (const CChip* head : {c->Body(), c->ElseBody()})
            if (head != nullptr)
                Walk(head->m_next, out);
    }
}

} // namespace

void CImageChipMap::Assign(const std::vector<const CChip*>& chipAt)
{
    m_entries.clear();
    m_entries.reserve(chipAt.size());
    for (const CChip* chip : chipAt)
        m_entries.push_back({chip, chip != nullptr ? chip->m_kind : 0});
}

const CChip* CImageChipMap::ChipAt(const CProgram& program, int address) const
{
    if (address < 0 || static_cast<size_t>(address) >= m_entries.size())
        return nullptr;
    const Entry& e = m_entries[static_cast<size_t>(address)];
    if (e.chip == nullptr || !program.Contains(e.chip) || e.chip->m_kind != e.kind)
        return nullptr;
    return e.chip;
}

std::vector<uint16_t> CImageChipMap::ChipIds(const CProgram& program, size_t size) const
{
    std::vector<uint16_t> ids(size, 0);
    std::map<const CChip*, uint16_t> numbers;
    for (size_t i = 0; i < size && i < m_entries.size(); ++i) {
        const CChip* chip = ChipAt(program, static_cast<int>(i));
        if (chip == nullptr)
            continue;
        chip = Visible(chip);
        auto [it, added] = numbers.emplace(chip, static_cast<uint16_t>(numbers.size() + 1));
        ids[i] = it->second;
    }
    return ids;
}

const CChip* CImageChipMap::PlaceIn(const CChip* chip, const CChip* active)
{
    if (active == nullptr)
        return chip;
    const CChip* compiled = EnclosingCall(chip);
    if (compiled == nullptr || compiled == active)
        return chip;
    const auto* from = static_cast<const CCallChip*>(compiled);
    const auto* to = static_cast<const CCallChip*>(active);
    if (from->m_function == nullptr || from->m_function != to->m_function)
        return nullptr;
    // The copies of a function's body have the same shape: the same place in the walk.
    std::vector<const CChip*> a, b;
    Walk(from->Body()->m_next, a);
    Walk(to->Body()->m_next, b);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == chip)
            return i < b.size() && b[i]->m_kind == chip->m_kind ? b[i] : nullptr;
    return nullptr;
}

const CChip* CImageChipMap::Visible(const CChip* chip)
{
    const CChip* shown = chip;
    for (const CChip* c = chip; c != nullptr;) {
        const CChip* head = CChain::FirstOfChain(const_cast<CChip*>(c));
        if (head == nullptr || !Kind::IsBranchHead(head->m_kind) || head->Owner() == nullptr)
            break;
        c = head->Owner();
        if (!c->IsExpanded())
            shown = c;
    }
    return shown;
}

const CChip* CImageChipMap::LitChip(const CProgram& program, int pc, const uint16_t* calls, int depth) const
{
    if (m_entries.empty())
        return nullptr;
    // The CALL chips on the canvas that lead to where the robot is, outermost first.
    const CChip* active = nullptr;
    for (int k = 0; k < depth; ++k) {
        const CChip* site = ChipAt(program, calls[k] - 3); // the 3-byte CALL before the return address
        const CChip* placed = site != nullptr && site->m_kind == Kind::Call ? PlaceIn(site, active) : nullptr;
        if (placed == nullptr)
            return active != nullptr ? Visible(active) : nullptr;
        active = placed;
    }
    const CChip* chip = ChipAt(program, pc);
    const CChip* placed = chip != nullptr ? PlaceIn(chip, active) : nullptr;
    if (placed == nullptr)
        return active != nullptr ? Visible(active) : nullptr;
    return Visible(placed);
}

} // namespace tovik
