#pragma once
// CChipFactory: makes a chip of any kind with its picture numbers and sizes filled in.
// The caller owns what it gets. Containers come without their closing marker: whoever
// creates a container asks for the marker too (CreateWithMarker) and links it.

#include <memory>

#include "chip.h"

namespace tovik {

class CChipFactory {
public:
    // A chip of the kind, pictures assigned; null for a code that names no chip.
    static std::unique_ptr<CChip> Create(int kind);
    // Fills in the picture, mask and connector numbers and the picture size of the kind.
    static void AssignBitmaps(CChip& chip);

    struct CPair {
        std::unique_ptr<CChip> chip;
        std::unique_ptr<CChip> marker; // null for kinds without a closing marker
    };
    // The chip and, for a container, its closing marker already linked as its m_next.
    static CPair CreateWithMarker(int kind);
};

} // namespace tovik
