// What a save writes, a load opens again, and opening never changes the program: line
// ends, floating-chain positions, the nesting of blocks and the largest programs.

#include <gtest/gtest.h>

#include "core/chain.h"
#include "core/messages.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct LineEndCase {
    const char* what;
    const char* end;
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

// A project copied through a tool that changed its line ends reads as the original, and a
// save writes CR LF again.
TEST_P(LineEnds, ReadAlikeAndSaveAsCrLf)
{
    std::string example = Golden("example/EXAMPLE.rpj");
    CProgram program;
    CProjectResult r = LoadText(Replace(example, "\r\n", GetParam().end), program);
    ASSERT_TRUE(r.Ok()) << r.reason;
    EXPECT_EQ(SaveTexts(program).project, example);
}

INSTANTIATE_TEST_SUITE_P(Files, LineEnds,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"Lf", "\n"},
                                           LineEndCase{"Cr", "\r"}),
                         [](const auto& info) { return std::string(info.param.what); });

struct PositionCase {
    const char* what;
    const char* line;
    CPoint centre;
};

class FloatingPosition : public ::testing::TestWithParam<PositionCase> {};

// Positions are held within the limit, never wrapped or overflowed; the chip keeps its
// size and a second save writes what the first did.
TEST_P(FloatingPosition, IsHeldInRange)
{
    CProgram program;
    ASSERT_TRUE(
        LoadText(ProjectText({"MAIN", "{", "}", "PARTS", "{", GetParam().line, "DELAY       1.0", "}"}),
                 program)
            .Ok());
    ASSERT_EQ(program.ChipCount(), 2);
    const CRect& r = program.m_chips[1]->m_rect;
    EXPECT_EQ(r.right - r.left, 82);
    EXPECT_EQ(r.bottom - r.top, 56);
    EXPECT_EQ((CPoint{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}), GetParam().centre);
    std::string once = SaveTexts(program).project;
    CProgram back;
    ASSERT_TRUE(LoadText(once, back).Ok());
    EXPECT_EQ(SaveTexts(back).project, once);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FloatingPosition,
    ::testing::Values(PositionCase{"Plain", "POSITION 300 250", {300, 250}},
                      PositionCase{"LargestInt", "POSITION 2147483647 250", {10000, 250}},
                      PositionCase{"BeyondInt", "POSITION 99999999999 -99999999999", {10000, -10000}},
                      PositionCase{"AtTheLimit", "POSITION -10000 10000", {-10000, 10000}},
                      PositionCase{"Missing", "POSITION", {0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

// `depth` LOOPs inside each other, in a function or in the main section, indented as the
// writer does it.
std::vector<std::string> Nested(int depth, bool inFunction)
{
    auto in = [](int d) { return std::string(4 * static_cast<size_t>(d), ' '); };
    std::vector<std::string> body;
    if (inFunction)
        body = {"FUNCTION    DEEP", "{"};
    else
        body = {"MAIN", "{"};
    for (int i = 1; i <= depth; ++i) {
        body.push_back(in(i) + "LOOP    2");
        body.push_back(in(i) + "{");
    }
    body.push_back(in(depth + 1) + "DELAY       0.1");
    for (int i = depth; i >= 1; --i)
        body.push_back(in(i) + "}");
    body.push_back("}");
    if (inFunction)
        body.insert(body.end(), {"MAIN", "{", "}"});
    return body;
}

struct NestingCase {
    const char* what;
    std::vector<std::string> body;
    std::string reason; // empty: loads and saves back byte for byte
};

class Nesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(Nesting, HoldsEightBlocksInsideEachOther)
{
    CProgram program;
    std::string text = ProjectText(GetParam().body);
    CProjectResult r = LoadText(text, program);
    if (GetParam().reason.empty()) {
        ASSERT_TRUE(r.Ok()) << r.reason;
        EXPECT_LE(program.DeepestNesting(), CProgram::kMaxNesting);
        EXPECT_EQ(SaveTexts(program).project, text);
    } else {
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.reason, GetParam().reason);
        EXPECT_EQ(program.ChipCount(), 1);
    }
}

std::vector<std::string> CalledInside(int callDepth, int functionDepth)
{
    std::vector<std::string> body = Nested(functionDepth, true);
    body.resize(body.size() - 3);
    std::vector<std::string> main = Nested(callDepth, false);
    main[static_cast<size_t>(2 * callDepth + 2)] =
        std::string(4 * static_cast<size_t>(callDepth + 1), ' ') + "CALL    DEEP";
    body.insert(body.end(), main.begin(), main.end());
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Nesting,
    ::testing::Values(
        NestingCase{"EightInMain", Nested(8, false), ""},
        NestingCase{"EightInAFunction", Nested(8, true), ""},
        NestingCase{"NineInMain", Nested(9, false), "Line 21: blocks sit more than 8 inside each other."},
        NestingCase{"NineInAFunction", Nested(9, true), "Line 21: blocks sit more than 8 inside each other."},
        // 300 LOOPs once saved to 548 KB, a file the reader refused.
        NestingCase{"ThreeHundred", Nested(300, false), "Line 21: blocks sit more than 8 inside each other."},
        NestingCase{"CallAddsItsFunctionsBlocks", CalledInside(5, 3), ""},
        NestingCase{"CallTooDeep", CalledInside(6, 3), "Line 30: blocks sit more than 8 inside each other."}),
    [](const auto& info) { return std::string(info.param.what); });

// The largest program the editor can build: 2,500 chips, all of them dot matrix patterns
// with three-digit values, inside eight blocks, in a function and called once. Its file
// stays within what the reader opens, and reads back to the same bytes.
TEST(ProjectLimits, FullestProgramSavesWithinTheReadersLimit)
{
    std::vector<std::string> body = Nested(8, true);
    body.resize(body.size() - 3);
    std::vector<std::string> led{"LED_MATRIX    255", "    DATA_TYPE 0"};
    for (int i = 0; i < 10; ++i)
        led.push_back("    FONT_DATA " + std::to_string(i) + " 255");
    led.push_back("    ROTATE 255");
    size_t at = 18; // the DELAY inside the eighth LOOP
    ASSERT_EQ(body[at], std::string(36, ' ') + "DELAY       0.1");
    body.erase(body.begin() + static_cast<long>(at));
    // START, the CALL and its marker, 8 LOOPs with their markers: the rest are patterns.
    int patterns = CProgram::kMaxChips - 3 - 16;
    std::vector<std::string> block;
    for (int n = 0; n < patterns; ++n)
        for (const std::string& line : led)
            block.push_back(std::string(36, ' ') + line);
    body.insert(body.begin() + static_cast<long>(at), block.begin(), block.end());
    body.insert(body.end(), {"MAIN", "{", "    CALL    DEEP", "}"});
    std::string text = ProjectText(body);
    CProgram program;
    CProjectResult r = LoadText(text, program);
    ASSERT_TRUE(r.Ok()) << r.reason;
    EXPECT_EQ(program.ChipCount(), CProgram::kMaxChips);
    std::string saved = SaveTexts(program).project;
    EXPECT_EQ(saved, text);
    EXPECT_LT(saved.size(), CProjectReader::kMaxFileSize / 2);
}

} // namespace
} // namespace tovik::test
