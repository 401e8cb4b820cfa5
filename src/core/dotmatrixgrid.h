#pragma once
// CDotMatrixGrid: the rules of the robot's two-colour LED dot matrix (5 columns by 7 rows)
// as the dot-matrix dialog shows it: a 7 x 7 grid of cells, cell (c, r) at 7c + r, each
// dark (0), red (1), green (2) or orange (3, both LEDs). The module is drawn upright on
// the screen whatever way it is mounted: with rotation 0 or 2 it stands (columns 1..5
// active), with 1 or 3 it lies (rows 1..5 active). The ten pattern bytes are the module's
// own view: byte i the red LEDs, byte i + 5 the green ones of module column i, bit j row j.
// Also the 68 characters of the built-in font. Plain data and functions, no state.

#include <array>
#include <cstdint>

namespace tovik {

class CDotMatrixGrid {
public:
    static constexpr int kSide = 7;
    static constexpr int kCharacters = 68;
    using Cells = std::array<uint8_t, kSide * kSide>;
    using Pattern = std::array<uint8_t, 10>;
    // A font entry: bytes 0..4 the standing glyph (kind 0), 5..9 the lying one (kind 1),
    // each byte a column with bit r for row r.
    using Glyph = std::array<uint8_t, 10>;

    static constexpr int Index(int c, int r) { return kSide * c + r; }
    // Whether the module has an LED under cell (c, r) at this rotation.
    static bool IsActive(int c, int r, int rotation);

    // G'(c, r) = G(r, 6 - c), and its inverse.
    static Cells TurnRight(const Cells& g);
    static Cells TurnLeft(const Cells& g);

    // Entry 0 is empty; 1..68 are the characters in the order of the dialog's table.
    static const Glyph& FontEntry(int index);
    // Character `index` of font `kind` in `colour`, drawn into columns 1..5.
    static Cells Character(int index, int kind, uint8_t colour);
    // The character as the module shows it: turned for the way the module is mounted
    // (`rotation`) and upside down when `fontRotate` is 2 or 3.
    static Cells CharacterShown(int index, int kind, uint8_t colour, int rotation, int fontRotate);

    // What the grid shows, in the module's orientation, and back.
    static Pattern Encode(const Cells& g, int rotation);
    static Cells Decode(const Pattern& p, int rotation);
};

} // namespace tovik
