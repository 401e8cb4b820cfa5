#pragma once
// CEditState: the state of the editing on the canvas that the view shares with its two
// editing helpers, the mouse editing (CMouseEditing) and the scrolling (CCanvasScroller):
// what the left button is doing (the carry state), the palette's answer to the last click,
// the zoom, the copy point and the chip that follows the mouse. The view owns it and hands
// it to those two only; everyone else reads it through the view.

#include "core/rect.h"

namespace tovik {

class CChip;

// What the left button is doing. The numbers are those the editing rules have always used
// (1 and 4 are not used).
enum class CCarry : int {
    Idle = 0,
    NewChip = 2, // a chip from the palette follows the pointer
    MovedChip = 3, // a chip picked off the canvas follows the pointer
    VThumb = 5, // the vertical scroll thumb is dragged
    HThumb = 6, // the horizontal scroll thumb is dragged
    PaletteThumb = 7, // the palette's scroll thumb is dragged
};

constexpr bool IsCarryingChip(CCarry c) { return c == CCarry::NewChip || c == CCarry::MovedChip; }

// What the canvas shows about the chip being carried: the chip (or branch head) it would
// hang under if it were dropped now (null: it would float), whether that drop would be
// refused, and whether the pointer is on the trash. All clear when nothing is carried.
struct CCarryPreview {
    const CChip* above = nullptr;
    bool refused = false;
    bool overTrash = false;
};

struct CEditState {
    CCarry m_carryState = CCarry::Idle;
    int m_paletteCode = 0; // the palette's answer to the last click on it
    int m_zoom = 1; // 1 for 100 %, 2 for 50 %
    // Where Ctrl+C was pressed, on the canvas: the design point plus how far the canvas
    // was scrolled, so scrolling between copy and paste does not change what is copied.
    CPoint m_copyPoint;
    const CChip* m_carried = nullptr; // drawn above the palette at 100 %; null when none
    CCarryPreview m_preview;
};

} // namespace tovik
