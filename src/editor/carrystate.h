#pragma once
// CCarry: what the left button is doing on the canvas, the view's carry state. The numbers
// are those the editing rules have always used (1 and 4 are not used).

namespace tovik {

enum class CCarry : int {
    Idle = 0,
    NewChip = 2, // a chip from the palette follows the pointer
    MovedChip = 3, // a chip picked off the canvas follows the pointer
    VThumb = 5, // the vertical scroll thumb is dragged
    HThumb = 6, // the horizontal scroll thumb is dragged
    PaletteThumb = 7, // the palette's scroll thumb is dragged
};

constexpr bool IsCarryingChip(CCarry c) { return c == CCarry::NewChip || c == CCarry::MovedChip; }

} // namespace tovik
