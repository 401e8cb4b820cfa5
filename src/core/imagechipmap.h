#pragma once
// CImageChipMap: which chip of the program each address of a downloaded image belongs to,
// kept with the download, and which chip to light on the canvas while a robot runs an
// address. Built from the compiler's m_chipAt; holds plain pointers to chips of the
// program, each checked against the program (still there, same kind) before it is used,
// so editing after the download never lights a chip that is gone.
//
// A function's body is encoded once, from the first CALL chip of it; while another CALL
// chip of the same function runs it, the chip lit is the one at the same place in that
// CALL chip's own body. A chip inside a folded container lights its outermost folded
// container instead.

#include <cstdint>
#include <vector>

#include "chip.h"
#include "program.h"

namespace tovik {

class CImageChipMap {
public:
    // Takes a compilation's map (entries without a chip stay null).
    void Assign(const std::vector<const CChip*>& chipAt);
    void Clear() { m_entries.clear(); }
    bool Empty() const { return m_entries.empty(); }

    // The chip the address belongs to, while it is in the program; null otherwise.
    const CChip* ChipAt(const CProgram& program, int address) const;
    // One id per chip for the robot's stepping: every address of a chip has the id of the
    // chip shown for it (the chip itself, or its outermost folded container, so a folded
    // CALL is one step), numbered 1, 2, ... in the order of first appearance; addresses
    // without a chip 0; `size` entries.
    std::vector<uint16_t> ChipIds(const CProgram& program, size_t size) const;

    // The chip to light while the robot runs `pc` with `depth` calls open, whose return
    // addresses are `calls[0..depth)`, outermost first. Null when there is none to light.
    const CChip* LitChip(const CProgram& program, int pc, const uint16_t* calls, int depth) const;

private:
    struct Entry {
        const CChip* chip = nullptr;
        int kind = 0;
    };
    // `chip` as it stands in the body of `active` (the CALL chip running now, null in the
    // main flow); null when it cannot be placed there.
    static const CChip* PlaceIn(const CChip* chip, const CChip* active);
    // The chip itself, or its outermost folded container.
    static const CChip* Visible(const CChip* chip);

    std::vector<Entry> m_entries;
};

} // namespace tovik
