// The dot-matrix grid: the font, the turns, and the ten pattern bytes at every rotation.
#include <gtest/gtest.h>

#include <random>

#include "core/dotmatrixgrid.h"

namespace tovik {
namespace {

using G = CDotMatrixGrid;

// Every active cell of a rotation filled with a random colour.
G::Cells RandomGrid(int rotation, unsigned seed)
{
    std::mt19937 random(seed);
    G::Cells g{};
    for (int c = 0; c < G::kSide; ++c)
        for (int r = 0; r < G::kSide; ++r)
            if (G::IsActive(c, r, rotation))
                g[G::Index(c, r)] = static_cast<uint8_t>(random() % 4);
    return g;
}

TEST(DotMatrixGrid, FontEntries)
{
    EXPECT_EQ(G::FontEntry(1), (G::Glyph{0x7C, 0x12, 0x11, 0x12, 0x7C, 0x08, 0x14, 0x22, 0x3E, 0x22}));
    EXPECT_EQ(G::FontEntry(27), (G::Glyph{0x3E, 0x51, 0x49, 0x45, 0x3E, 0x1C, 0x14, 0x14, 0x14, 0x1C}));
    EXPECT_EQ(G::FontEntry(51), (G::Glyph{0x0C, 0x1E, 0x3C, 0x1E, 0x0C, 0x36, 0x7F, 0x7F, 0x3E, 0x1C}));
    EXPECT_EQ(G::FontEntry(68), (G::Glyph{0x02, 0x04, 0x08, 0x10, 0x20, 0x20, 0x10, 0x08, 0x04, 0x02}));
    for (int index : {0, -1, 69, 255})
        EXPECT_EQ(G::FontEntry(index), G::Glyph{}) << index;
    // Every character lights something, in both kinds.
    for (int index = 1; index <= G::kCharacters; ++index) {
        const G::Glyph& g = G::FontEntry(index);
        EXPECT_NE(g[0] | g[1] | g[2] | g[3] | g[4], 0) << index;
        EXPECT_NE(g[5] | g[6] | g[7] | g[8] | g[9], 0) << index;
    }
}

TEST(DotMatrixGrid, LetterAInEachColourGivesItsTenBytes)
{
    struct Case {
        uint8_t colour;
        G::Pattern bytes;
    };
    for (const Case& c : {Case{1, {0x7C, 0x12, 0x11, 0x12, 0x7C, 0, 0, 0, 0, 0}},
                          Case{2, {0, 0, 0, 0, 0, 0x7C, 0x12, 0x11, 0x12, 0x7C}},
                          Case{3, {0x7C, 0x12, 0x11, 0x12, 0x7C, 0x7C, 0x12, 0x11, 0x12, 0x7C}}}) {
        G::Cells a = G::Character(1, 0, c.colour);
        EXPECT_EQ(G::Encode(a, 0), c.bytes) << int(c.colour);
        // The module sees the same picture however the grid is turned with it.
        for (int turns = 1; turns <= 4; ++turns) {
            a = G::TurnRight(a);
            EXPECT_EQ(G::Encode(a, turns % 4), c.bytes) << int(c.colour) << " after " << turns;
        }
        EXPECT_EQ(a, G::Character(1, 0, c.colour));
    }
}

TEST(DotMatrixGrid, TurnsUndoEachOtherAndKeepTheActiveArea)
{
    for (int rotation = 0; rotation < 4; ++rotation) {
        const G::Cells g = RandomGrid(rotation, 7u + unsigned(rotation));
        EXPECT_EQ(G::TurnLeft(G::TurnRight(g)), g);
        EXPECT_EQ(G::TurnRight(G::TurnRight(G::TurnRight(G::TurnRight(g)))), g);
        // What is lit stays on LEDs of the next rotation either way.
        const G::Cells right = G::TurnRight(g), left = G::TurnLeft(g);
        for (int c = 0; c < G::kSide; ++c)
            for (int r = 0; r < G::kSide; ++r) {
                if (right[G::Index(c, r)] != 0) {
                    EXPECT_TRUE(G::IsActive(c, r, (rotation + 1) % 4)) << c << "," << r;
                }
                if (left[G::Index(c, r)] != 0) {
                    EXPECT_TRUE(G::IsActive(c, r, (rotation + 3) % 4)) << c << "," << r;
                }
            }
    }
}

TEST(DotMatrixGrid, DecodeUndoesEncodeAtEveryRotation)
{
    for (int rotation = 0; rotation < 4; ++rotation)
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const G::Cells g = RandomGrid(rotation, seed * 31 + unsigned(rotation));
            EXPECT_EQ(G::Decode(G::Encode(g, rotation), rotation), g) << rotation << " " << seed;
        }
    // Rotation 1: module column i, row j is cell (6 - j, i + 1).
    G::Cells g{};
    g[G::Index(6, 1)] = 1; // module column 0, row 0
    g[G::Index(0, 5)] = 2; // module column 4, row 6
    EXPECT_EQ(G::Encode(g, 1), (G::Pattern{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}));
    // Cells outside the active area are never encoded.
    G::Cells outside{};
    outside[G::Index(0, 3)] = 3;
    EXPECT_EQ(G::Encode(outside, 0), G::Pattern{});
}

TEST(DotMatrixGrid, ActiveArea)
{
    EXPECT_FALSE(G::IsActive(0, 3, 0));
    EXPECT_FALSE(G::IsActive(6, 3, 2));
    EXPECT_TRUE(G::IsActive(1, 0, 0));
    EXPECT_TRUE(G::IsActive(0, 1, 1));
    EXPECT_FALSE(G::IsActive(3, 0, 1));
    EXPECT_FALSE(G::IsActive(3, 6, 3));
    EXPECT_FALSE(G::IsActive(7, 3, 0));
}

} // namespace
} // namespace tovik
