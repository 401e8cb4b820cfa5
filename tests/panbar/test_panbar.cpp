// The scroll bars' hit codes, arrow steps, limits, drags and thumb lengths, without a window.

#include <gtest/gtest.h>

#include <vector>

#include "panbar/panbar.h"

namespace tovik {
namespace {

TEST(PanbarStart, StartValues)
{
    Panbar pb;
    EXPECT_EQ(pb.m_vThumbY, 85);
    EXPECT_EQ(pb.m_hThumbX, 49);
    EXPECT_EQ(pb.m_pressed, 1);
    EXPECT_EQ(pb.VThumbLength(), 64);
    EXPECT_EQ(pb.HThumbLength(), 64);
    EXPECT_EQ(pb.LastMouse(), QPoint(0, 0));
}

TEST(PanbarZoom, ThumbLengthsFollowTheDivisor)
{
    Panbar pb;
    for (int zoom : {2, 4, 1}) {
        pb.SetZoomRate(zoom);
        EXPECT_EQ(pb.VThumbLength(), 64 * zoom);
        EXPECT_EQ(pb.HThumbLength(), 64 * zoom);
    }
}

// --- Check_Top / Check_Bottom / Check_Left / Check_Right ---

enum class Side { Top, Bottom, Left, Right };

struct CheckCase {
    const char* name;
    Side side;
    int start;
    int zoom;
    std::vector<std::pair<int, bool>> steps; // place and answer after each call
};

class PanbarCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(PanbarCheck, StepsAndStopsAtTheLimit)
{
    const CheckCase& c = GetParam();
    Panbar pb;
    pb.SetZoomRate(c.zoom);
    bool vertical = c.side == Side::Top || c.side == Side::Bottom;
    (vertical ? pb.m_vThumbY : pb.m_hThumbX) = c.start;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        bool answer = false;
        switch (c.side) {
        case Side::Top: answer = pb.Check_Top(); break;
        case Side::Bottom: answer = pb.Check_Bottom(); break;
        case Side::Left: answer = pb.Check_Left(); break;
        case Side::Right: answer = pb.Check_Right(); break;
        }
        EXPECT_EQ(vertical ? pb.m_vThumbY : pb.m_hThumbX, c.steps[i].first) << "step " << i;
        EXPECT_EQ(answer, c.steps[i].second) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PanbarCheck,
    testing::Values(
        CheckCase{
            "BottomFrom640", Side::Bottom, 640, 1, {{645, true}, {650, true}, {655, true}, {655, false}}},
        CheckCase{"BottomAtZoom2StillTo655", Side::Bottom, 645, 2, {{650, true}, {655, true}, {655, false}}},
        CheckCase{"BottomFromOddPlace", Side::Bottom, 652, 1, {{655, false}}},
        CheckCase{"TopAtStart", Side::Top, 85, 1, {{85, false}}},
        CheckCase{"TopFrom96", Side::Top, 96, 1, {{91, true}, {86, true}, {85, false}}},
        CheckCase{"LeftFrom60", Side::Left, 60, 1, {{55, true}, {50, true}, {49, false}}},
        CheckCase{"RightFrom863", Side::Right, 863, 1, {{868, true}, {873, true}, {873, false}}},
        CheckCase{"RightAtZoom2StillTo873", Side::Right, 870, 2, {{873, false}}}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// --- presses ---

struct HitCase {
    const char* name;
    int vThumbY, hThumbX, zoom, pressedBefore;
    float scale;
    QPoint point; // window pixels
    bool repeat;
    int result, pressed, vAfter, hAfter;
};

class PanbarHit : public testing::TestWithParam<HitCase> {};

TEST_P(PanbarHit, CodeAndState)
{
    const HitCase& c = GetParam();
    Panbar pb;
    pb.SetZoomRate(c.zoom);
    pb.RePositionScroll(c.scale, c.scale);
    pb.m_vThumbY = c.vThumbY;
    pb.m_hThumbX = c.hThumbX;
    pb.m_pressed = c.pressedBefore;
    EXPECT_EQ(pb.Press(c.point, c.repeat), c.result);
    EXPECT_EQ(pb.m_pressed, c.pressed);
    EXPECT_EQ(pb.m_vThumbY, c.vAfter);
    EXPECT_EQ(pb.m_hThumbX, c.hAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, PanbarHit,
    testing::Values(
        HitCase{"UpRepeatStopsAt85", 87, 49, 1, 1, 0, {1010, 75}, true, 1, 2, 85, 49},
        HitCase{"UpRepeatSteps", 100, 49, 1, 1, 0, {1010, 75}, true, 2, 2, 95, 49},
        HitCase{"UpRepeatLandsOnLimit", 90, 49, 1, 1, 0, {1010, 75}, true, 2, 2, 85, 49},
        HitCase{"UpWithoutRepeatDoesNotMove", 100, 49, 1, 1, 0, {1010, 75}, false, 2, 2, 100, 49},
        HitCase{"UpWithoutRepeatAtStart", 85, 49, 1, 1, 0, {1010, 75}, false, 2, 2, 85, 49},
        HitCase{"UpWithoutRepeatBelowLimit", 80, 49, 1, 1, 0, {1010, 75}, false, 1, 1, 85, 49},
        HitCase{"DownRepeatSteps", 300, 49, 1, 1, 0, {1010, 725}, true, 3, 3, 305, 49},
        HitCase{"DownRepeatPastLimit", 652, 49, 1, 1, 0, {1010, 725}, true, 1, 3, 655, 49},
        HitCase{"DownRepeatAtLimit", 655, 49, 1, 1, 0, {1010, 725}, true, 1, 3, 655, 49},
        HitCase{"DownWithoutRepeatAtLimit", 655, 49, 1, 1, 0, {1010, 725}, false, 3, 3, 655, 49},
        HitCase{"DownWithoutRepeatPastLimit", 656, 49, 1, 1, 0, {1010, 725}, false, 1, 1, 655, 49},
        HitCase{"LeftRepeatAtLimit", 85, 49, 1, 1, 0, {40, 755}, true, 1, 4, 85, 49},
        HitCase{"LeftRepeatSteps", 85, 300, 1, 1, 0, {40, 755}, true, 4, 4, 85, 295},
        HitCase{"LeftWithoutRepeatAt48", 85, 48, 1, 1, 0, {40, 755}, false, 1, 1, 85, 49},
        HitCase{"RightRepeatSteps", 85, 800, 1, 1, 0, {944, 755}, true, 5, 5, 85, 805},
        HitCase{"RightRepeatPastLimit", 85, 870, 1, 1, 0, {944, 755}, true, 1, 5, 85, 873},
        HitCase{"RightWithoutRepeatPastLimit", 85, 874, 1, 1, 0, {944, 755}, false, 1, 1, 85, 873},
        HitCase{"VerticalThumb", 300, 49, 1, 1, 0, {1010, 320}, false, 6, 6, 300, 49},
        HitCase{"VerticalThumbLastRow", 300, 49, 1, 1, 0, {1018, 363}, false, 6, 6, 300, 49},
        HitCase{"BelowVerticalThumb", 300, 49, 1, 6, 0, {1010, 364}, false, 1, 1, 300, 49},
        HitCase{"LengthenedVerticalThumb", 300, 49, 2, 1, 0, {1010, 420}, false, 6, 6, 300, 49},
        HitCase{"HorizontalThumb", 85, 400, 1, 1, 0, {420, 755}, true, 7, 7, 85, 400},
        HitCase{"LengthenedHorizontalThumb", 85, 400, 2, 1, 0, {520, 755}, false, 7, 7, 85, 400},
        // Arrows are tested before thumbs: a lengthened thumb stepped to 655 covers the arrow.
        HitCase{"ArrowBeforeLongThumb", 655, 49, 2, 1, 0, {1010, 725}, true, 1, 3, 655, 49},
        HitCase{"TrackShowsEverythingUp", 85, 49, 1, 6, 0, {1010, 500}, true, 1, 1, 85, 49},
        HitCase{"ArrowRightEdgeIsExclusive", 85, 49, 1, 1, 0, {1018, 75}, false, 1, 1, 85, 49},
        HitCase{"CanvasIsNothing", 85, 49, 1, 1, 0, {500, 400}, true, 1, 1, 85, 49},
        HitCase{"ScaledWindowUpArrow", 85, 49, 1, 1, 0.5f, {1515, 120}, false, 2, 2, 85, 49},
        // 1111 / 1.5 = 740.7: truncated it is the thumb's last column, rounded it would miss.
        HitCase{"ScaledWindowTruncates", 85, 677, 1, 1, 0.5f, {1111, 1126}, false, 7, 7, 85, 677}),
    [](const testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

// Asking what lies under a point changes nothing, even on an arrow at its limit.
TEST(PanbarHitTest, ChangesNothing)
{
    Panbar pb;
    pb.m_vThumbY = 87;
    pb.m_pressed = Panbar::Nothing;
    EXPECT_EQ(pb.HitTest(QPoint(1010, 75)), Panbar::Up);
    EXPECT_EQ(pb.HitTest(QPoint(1010, 100)), Panbar::VThumb);
    EXPECT_EQ(pb.HitTest(QPoint(500, 400)), Panbar::Nothing);
    EXPECT_EQ(pb.m_vThumbY, 87);
    EXPECT_EQ(pb.m_pressed, Panbar::Nothing);
    EXPECT_EQ(pb.LastMouse(), QPoint(0, 0));
}

TEST(PanbarHitThumb, RemembersTheDesignPoint)
{
    Panbar pb;
    pb.RePositionScroll(1.0f, 1.0f);
    ASSERT_EQ(pb.Press(QPoint(2020, 200), false), Panbar::VThumb);
    EXPECT_EQ(pb.LastMouse(), QPoint(1010, 100));
}

// --- drags ---

struct DragCase {
    const char* name;
    bool vertical;
    int zoom;
    QPoint grab; // on the thumb at its start place
    std::vector<QPoint> moves;
    int place;
    QPoint lastMouse;
};

class PanbarDrag : public testing::TestWithParam<DragCase> {};

TEST_P(PanbarDrag, ThumbFollowsWithinLimits)
{
    const DragCase& c = GetParam();
    Panbar pb;
    pb.SetZoomRate(c.zoom);
    ASSERT_EQ(pb.Press(c.grab, false), c.vertical ? Panbar::VThumb : Panbar::HThumb);
    for (QPoint m : c.moves)
        c.vertical ? pb.MoveVBarByMouse(m) : pb.MoveHBarByMouse(m);
    EXPECT_EQ(c.vertical ? pb.m_vThumbY : pb.m_hThumbX, c.place);
    EXPECT_EQ(pb.LastMouse(), c.lastMouse);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PanbarDrag,
    testing::Values(
        DragCase{"VerticalFollows", true, 1, {1010, 100}, {{1010, 150}}, 135, {1010, 150}},
        DragCase{"VerticalReachesBottom", true, 1, {1010, 100}, {{1010, 670}}, 655, {1010, 670}},
        DragCase{"VerticalStopsAtBottom", true, 1, {1010, 100}, {{1010, 671}}, 655, {1010, 100}},
        DragCase{"VerticalZoom2StopsAt591", true, 2, {1010, 100}, {{1010, 2000}}, 591, {1010, 100}},
        // After a limit the thumb follows again only from where the pointer left it.
        DragCase{
            "VerticalWaitsForPointer", true, 2, {1010, 100}, {{1010, 2000}, {1010, 90}}, 581, {1010, 90}},
        DragCase{
            "VerticalAboveTopGoesTo85", true, 1, {1010, 100}, {{1010, 300}, {1010, 20}}, 85, {1010, 300}},
        DragCase{
            "VerticalResetFarAway", true, 2, {1010, 100}, {{1010, 500}, {-10000, -10000}}, 85, {1010, 500}},
        DragCase{"HorizontalFollows", false, 1, {60, 755}, {{100, 755}}, 89, {100, 755}},
        DragCase{"HorizontalStopsAtRight", false, 1, {60, 755}, {{900, 755}}, 873, {60, 755}},
        DragCase{"HorizontalZoom2StopsAt809", false, 2, {60, 755}, {{1000, 755}}, 809, {60, 755}},
        DragCase{"HorizontalReachesRight", false, 2, {60, 755}, {{820, 755}}, 809, {820, 755}},
        DragCase{
            "HorizontalResetFarAway", false, 1, {60, 755}, {{400, 755}, {-10000, -10000}}, 49, {400, 755}}),
    [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST(PanbarDragScaled, WindowPointsAreMapped)
{
    Panbar pb;
    pb.RePositionScroll(1.0f, 1.0f);
    ASSERT_EQ(pb.Press(QPoint(2020, 200), false), Panbar::VThumb);
    pb.MoveVBarByMouse(QPoint(2020, 300));
    EXPECT_EQ(pb.m_vThumbY, 135);
}

} // namespace
} // namespace tovik
