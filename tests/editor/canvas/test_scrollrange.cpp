// The scroll range of the canvas: the bars' own arithmetic for a short program, a range
// that stretches to the last chip of a long one at both zooms, and steps that end exactly
// at the ends of the range.
#include <gtest/gtest.h>

#include "editor/canvas/scrollrange.h"

namespace tovik {
namespace {

TEST(ScrollRange, AShortProgramKeepsTheBarsArithmetic)
{
    CScrollRange down(CScrollRange::kVertical);
    down.SetContent(400, 740, 64);
    EXPECT_EQ(down.Limit(), 5700);
    EXPECT_EQ(down.PixelsPerPosition(), 10);
    EXPECT_EQ(down.Thumb(), 85);
    EXPECT_EQ(down.StepToward(-1), 0) << "nothing above the start";
    EXPECT_EQ(down.StepToward(+1), -50);
    down.Moved(-50);
    EXPECT_EQ(down.Thumb(), 90);
    // A drag of n positions is 10 n pixels.
    EXPECT_EQ(down.OffsetForThumb(123), 380);
    down.Moved(-(5650 - 50));
    EXPECT_EQ(down.StepToward(+1), -50);
    down.Moved(-50);
    EXPECT_EQ(down.Thumb(), 655);
    EXPECT_EQ(down.StepToward(+1), 0);
    // At 50 % the longer thumb is dragged to 591 only (5,060 pixels); the arrows go on.
    down.SetContent(400 - 5700, 740, 128);
    EXPECT_EQ(down.Limit(), 5700);
    EXPECT_EQ(down.OffsetForThumb(591), 5060);

    CScrollRange across(CScrollRange::kHorizontal);
    across.SetContent(600, 996, 64);
    EXPECT_EQ(across.Limit(), 4944);
    EXPECT_EQ(across.StepToward(+1), -30);
}

struct LongCase {
    const char* name;
    int contentEnd; // the last chip's bottom, unscrolled
    int thumbLength;
    int farThumb;
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

// 1,400 DELAY chips under START: 66 pixels each at 100 %, 33 at 50 %.
const LongCase kLong[] = {
    {"Full", 100 + 1400 * 66 + 56, 64, 655},
    {"Half", 50 + 1400 * 33 + 28, 128, 591},
};

class LongProgram : public testing::TestWithParam<LongCase> {};

TEST_P(LongProgram, TheRangeReachesTheLastChipAndTheThumbFollows)
{
    const auto& c = GetParam();
    CScrollRange down(CScrollRange::kVertical);
    down.SetContent(c.contentEnd, 740, c.thumbLength);
    ASSERT_GT(down.Limit(), 5700);
    // At the end of the range the last chip stands inside the canvas, with room below it
    // (120 pixels and what rounds the range up to whole steps).
    EXPECT_LE(c.contentEnd - down.Limit(), 740 - 120);
    EXPECT_GT(c.contentEnd - down.Limit(), 740 - 120 - 50);
    // The dragged thumb at its far place reaches the end, and the thumb shows it there.
    EXPECT_EQ(down.OffsetForThumb(c.farThumb), down.Limit());
    down.Moved(-down.Limit());
    EXPECT_EQ(down.Thumb(), c.farThumb);
    EXPECT_EQ(down.StepToward(+1), 0);
    // Steps stay 50 pixels; the thumb moves less for them.
    EXPECT_EQ(down.StepToward(-1), 50);
    down.Moved(50 * 20);
    EXPECT_LT(down.Thumb(), c.farThumb);
    EXPECT_GT(down.Thumb(), c.farThumb - 20 * 5);
    // Half way down the track is half way down the program.
    const int middle = (85 + c.farThumb) / 2;
    EXPECT_NEAR(down.OffsetForThumb(middle), down.Limit() / 2, down.PixelsPerPosition());
    // The range follows the program where the chips stand now (here scrolled).
    const int scrolledEnd = c.contentEnd - down.Offset();
    down.SetContent(scrolledEnd, 740, c.thumbLength);
    EXPECT_EQ(down.OffsetForThumb(c.farThumb), down.Limit());
}

INSTANTIATE_TEST_SUITE_P(Zooms, LongProgram, testing::ValuesIn(kLong),
                         [](const auto& info) { return std::string(info.param.name); });

// A step near an end goes only as far as the end, so the thumb never says "start" while
// the chips are still scrolled.
TEST(ScrollRange, StepsEndExactlyAtTheEnds)
{
    CScrollRange down(CScrollRange::kVertical);
    down.SetContent(400, 740, 64);
    down.Moved(-down.OffsetForThumb(88)); // dragged three positions: 30 pixels
    EXPECT_EQ(down.Offset(), 30);
    EXPECT_EQ(down.StepToward(-1), 30);
    down.Moved(30);
    EXPECT_EQ(down.Thumb(), 85);
    EXPECT_EQ(down.Offset(), 0);
    // A program that shrank while scrolled far down: back up is allowed, further down not.
    down.SetContent(400, 740, 64);
    down.Moved(-5700);
    down.SetContent(400 - 5700, 740, 64);
    EXPECT_EQ(down.StepToward(+1), 0);
    EXPECT_EQ(down.StepToward(-1), 50);
}

} // namespace
} // namespace tovik
