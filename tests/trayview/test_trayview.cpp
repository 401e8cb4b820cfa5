// The palette's click, scroll and function-list rules, driven without any window.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "trayview/traygeometry.h"
#include "trayview/traypages.h"
#include "trayview/trayview.h"

namespace tovik {
namespace {

using G = CTrayGeometry;

// Clicks the tab of page p where it is now.
void Open(Trayview& tv, int p) { tv.Click(QPoint(60, G::TabTop(p, tv.OpenPage()) + 5)); }

void AddFunctions(Trayview& tv, int n)
{
    for (int i = 0; i < n; ++i)
        tv.AddNewFunction(QStringLiteral("FN%1").arg(tv.FunctionNames().size() + 1));
}

void ClickDown(Trayview& tv, int times)
{
    const CRect r = G::DownArrowRect(tv.OpenPage());
    for (int i = 0; i < times; ++i)
        tv.Click(QPoint(r.left + 6, r.top + 12));
}

void ExpectInvariant(const Trayview& tv)
{
    EXPECT_GE(tv.FirstItem(), 0);
    EXPECT_LE(tv.FirstItem(), std::max(0, tv.m_itemCount - G::kSlots));
    EXPECT_EQ(tv.m_itemCount, static_cast<int>(tv.Items(tv.OpenPage()).size()));
}

TEST(TrayviewStart, ChipsPageOpenAtTheTop)
{
    Trayview tv;
    EXPECT_EQ(tv.PageCode(), 2000);
    EXPECT_EQ(tv.FirstItem(), 0);
    EXPECT_EQ(tv.m_itemCount, 8);
    EXPECT_EQ(tv.ThumbRect(), (CRect{122, 176, 131, 201}));
    EXPECT_TRUE(tv.FunctionNames().isEmpty());
    EXPECT_EQ(tv.Items(1), std::vector<int>{TrayBmp::NewFunction});
}

TEST(TrayviewGeometry, TabPlaces)
{
    // Functions open: the closed tabs lie under its panel.
    EXPECT_EQ(G::TabTop(1, 1), 85);
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(G::TabTop(k, 1), 352 + 44 * (k - 2));
    // IF Else open: every tab on top.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(G::TabTop(k, 5), 85 + 44 * (k - 1));
}

// --- clicks ---

struct HitCase {
    const char* name;
    std::function<void(Trayview&)> setup;
    QPoint point; // window pixels
    int result;
    int pageCode; // after the click
    int firstItem;
    int thumbTop;
    int itemCount;
};

class TrayviewHit : public testing::TestWithParam<HitCase> {};

TEST_P(TrayviewHit, AnswersAndState)
{
    const HitCase& c = GetParam();
    Trayview tv;
    if (c.setup)
        c.setup(tv);
    EXPECT_EQ(tv.Click(c.point), c.result);
    EXPECT_EQ(tv.PageCode(), c.pageCode);
    EXPECT_EQ(tv.FirstItem(), c.firstItem);
    EXPECT_EQ(tv.ThumbRect(), G::ThumbRectAt(c.thumbTop));
    EXPECT_EQ(tv.m_itemCount, c.itemCount);
    ExpectInvariant(tv);
}

const auto kFunctionsWith3 = [](Trayview& tv) {
    AddFunctions(tv, 3);
    Open(tv, 1);
};
const auto kFunctionsWith4 = [](Trayview& tv) {
    AddFunctions(tv, 4);
    Open(tv, 1);
};
const auto kIfElse = [](Trayview& tv) { Open(tv, 5); };
const auto kChipsDown1 = [](Trayview& tv) { ClickDown(tv, 1); };
const auto kChipsDown2 = [](Trayview& tv) { ClickDown(tv, 2); };
const auto kChipsDown3 = [](Trayview& tv) { ClickDown(tv, 3); };
const auto kZoom1 = [](Trayview& tv) { tv.RePositionChip(1.0f, 1.0f); };
const auto kZoomHalf = [](Trayview& tv) { tv.RePositionChip(0.25f, 0.25f); };
const auto kFunctions = [](Trayview& tv) { Open(tv, 1); };

INSTANTIATE_TEST_SUITE_P(
    Clicks, TrayviewHit,
    testing::Values(
        HitCase{"FirstSlotIsDcMotor", {}, {60, 190}, 2001, 2001, 0, 176, 8},
        HitCase{"FunctionSecondSlot", kFunctionsWith3, {60, 132 + 42 + 5}, 1002, 1002, 0, 132, 4},
        // Empty slots still answer; the view drops codes beyond the item count.
        HitCase{"FunctionEmptyFifthSlot", kFunctionsWith3, {60, 132 + 4 * 42 + 5}, 1005, 1005, 0, 132, 4},
        HitCase{"ClosedIfElseTabOpensIt", kFunctionsWith4, {60, 500}, 5000, 5000, 0, 308, 5},
        HitCase{"OpenIfElseTabIsDead", kIfElse, {60, 270}, 0, 5000, 0, 308, 5},
        HitCase{"OpenChipsTabReopensAtTop", kChipsDown2, {60, 140}, 2000, 2000, 0, 176, 8},
        HitCase{"ClosedTabUnderFunctions", kFunctions, {60, 360}, 2000, 2000, 0, 176, 8},
        HitCase{"DeltaTabBelowChipsPanel", {}, {60, 400}, 3000, 3000, 0, 220, 1},
        // Hit slots follow a 42 pixel pitch while the slots are drawn 43 apart.
        HitCase{"FifthHitSlotStartsAt344", {}, {60, 344}, 2005, 2005, 0, 176, 8},
        HitCase{"FourthHitSlotLastRow", {}, {60, 342}, 2004, 2004, 0, 176, 8},
        HitCase{"RowBetweenHitSlotsIsNothing", {}, {60, 343}, 0, 2000, 0, 176, 8},
        HitCase{"BelowLastHitSlotIsNothing", {}, {60, 387}, 0, 2000, 0, 176, 8},
        HitCase{"ScrolledSlotAddsFirstItem", kChipsDown2, {60, 190}, 2003, 2003, 2, 298, 8},
        HitCase{"SlotRightEdgeIsExclusive", {}, {121, 190}, 2001, 2001, 0, 176, 8},
        // Up arrow at the top does nothing; the thumb below it answers.
        HitCase{"ThumbUnderUpArrow", {}, {126, 180}, 1, 2000, 0, 176, 8},
        HitCase{"UpArrowEdgeColumnNotThumb", {}, {132, 180}, 0, 2000, 0, 176, 8},
        HitCase{"DownArrowFirst", {}, {128, 388}, 0, 2000, 1, 237, 8},
        HitCase{"DownArrowSecond", kChipsDown1, {128, 388}, 0, 2000, 2, 298, 8},
        HitCase{"DownArrowThird", kChipsDown2, {128, 388}, 0, 2000, 3, 359, 8},
        HitCase{"DownArrowAtEnd", kChipsDown3, {128, 388}, 0, 2000, 3, 359, 8},
        HitCase{"UpArrowAfterScrolling", kChipsDown2, {128, 180}, 0, 2000, 1, 237, 8},
        HitCase{"StretchedWindowHalvesPoints", kZoom1, {120, 380}, 2001, 2001, 0, 176, 8},
        // 152 / 1.25 = 121.6: truncated it is still the slot, rounded it would be the thumb.
        HitCase{"StretchedWindowTruncates", kZoomHalf, {152, 238}, 2001, 2001, 0, 176, 8},
        HitCase{"OutsideThePalette", {}, {500, 300}, 0, 2000, 0, 176, 8},
        HitCase{"TheTrashIsNoPaletteItem", {}, {60, 680}, 0, 2000, 0, 176, 8}),
    [](const testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST(TrayviewHitSequence, TabsOpenEveryPageWithItsThumb)
{
    Trayview tv;
    const int counts[] = {1, 8, 1, 3, 5};
    for (int p : {1, 3, 4, 5, 2, 1}) {
        int answer = tv.Click(QPoint(40, G::TabTop(p, tv.OpenPage()) + 41));
        EXPECT_EQ(answer, p * 1000);
        EXPECT_EQ(tv.m_itemCount, counts[p - 1]);
        EXPECT_EQ(tv.ThumbRect(), G::ThumbRectAt(G::ItemsTop(p)));
    }
}

TEST(TrayviewTrash, RectangleEdges)
{
    Trayview tv;
    EXPECT_TRUE(tv.TrashHitTest({38, 638}));
    EXPECT_TRUE(tv.TrashHitTest({124, 725}));
    EXPECT_FALSE(tv.TrashHitTest({125, 726}));
    EXPECT_FALSE(tv.TrashHitTest({125, 700}));
    EXPECT_FALSE(tv.TrashHitTest({37, 700}));
    EXPECT_FALSE(tv.TrashHitTest({60, 637}));
    tv.RePositionChip(1.0f, 1.0f);
    EXPECT_TRUE(tv.TrashHitTest({76, 1276}));
    EXPECT_FALSE(tv.TrashHitTest({38, 638}));
}

// --- wheel ---

TEST(TrayviewWheel, StepsLikeTheArrows)
{
    Trayview tv;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(tv.OnMouseWheel(0, -120, {}));
    EXPECT_EQ(tv.FirstItem(), 3);
    EXPECT_EQ(tv.ThumbRect().top, 359);
    EXPECT_TRUE(tv.OnMouseWheel(0, 0, {}));
    EXPECT_EQ(tv.FirstItem(), 3);
    EXPECT_TRUE(tv.OnMouseWheel(0, 240, {}));
    EXPECT_EQ(tv.FirstItem(), 2);
    EXPECT_EQ(tv.ThumbRect().top, 298);
}

TEST(TrayviewWheel, OneItemPageDoesNotMove)
{
    Trayview tv;
    Open(tv, 3);
    ASSERT_EQ(tv.PageCode(), 3000);
    EXPECT_TRUE(tv.OnMouseWheel(0, -120, {}));
    EXPECT_EQ(tv.FirstItem(), 0);
    EXPECT_EQ(tv.ThumbRect(), G::ThumbRectAt(220));
    EXPECT_TRUE(tv.OnMouseWheel(0, 120, {}));
    EXPECT_EQ(tv.FirstItem(), 0);
}

TEST(TrayviewWheel, ExactlyFiveItemsNeverScrolls)
{
    Trayview tv;
    Open(tv, 5);
    EXPECT_TRUE(tv.OnMouseWheel(0, -120, {}));
    ClickDown(tv, 1);
    EXPECT_EQ(tv.FirstItem(), 0);
    EXPECT_EQ(tv.ThumbRect(), G::ThumbRectAt(308));
}

// --- thumb drag ---

struct DragCase {
    const char* name;
    int functions; // -1: Chips page (8 items); otherwise the Functions page with this many
    int grabY; // where the thumb is grabbed
    std::vector<int> moves;
    int thumbTop;
    int firstItem;
};

class TrayviewDrag : public testing::TestWithParam<DragCase> {};

TEST_P(TrayviewDrag, ThumbAndFirstItem)
{
    const DragCase& c = GetParam();
    Trayview tv;
    if (c.functions >= 0) {
        AddFunctions(tv, c.functions);
        Open(tv, 1);
    }
    ASSERT_EQ(tv.Click(QPoint(126, c.grabY)), 1);
    for (int y : c.moves)
        tv.OnMouseMove(0, QPoint(126, y));
    EXPECT_EQ(tv.ThumbRect(), G::ThumbRectAt(c.thumbTop));
    EXPECT_EQ(tv.FirstItem(), c.firstItem);
    ExpectInvariant(tv);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, TrayviewDrag,
    testing::Values(DragCase{"SmallMoveKeepsFirst", -1, 180, {190}, 186, 0},
                    DragCase{"FollowsThePointer", -1, 180, {250}, 246, 1},
                    DragCase{"TwoMovesAddUp", -1, 180, {200, 260}, 256, 1},
                    DragCase{"PastTheTrackEndStopsAbove", -1, 180, {600}, 359, 3},
                    DragCase{"LowestPlaceWithinTrack", -1, 180, {390}, 359, 3},
                    DragCase{"AboveTheTrackGoesToTop", -1, 180, {300, 100}, 176, 0},
                    DragCase{"ReachingTrackTopGoesToTop", -1, 180, {176}, 176, 0},
                    // 31 items: the lowest thumb place would map to item 27 of at most 26.
                    DragCase{"LongListStaysInRange", 30, 136, {1000}, 315, 26},
                    DragCase{"TwentySixItemsMapExactly", 25, 136, {1000}, 315, 21},
                    DragCase{"TwentyThreeItems", 22, 136, {1000}, 315, 18}),
    [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST(TrayviewDragSmallPage, NothingMovesOnFiveItemsOrFewer)
{
    Trayview tv;
    Open(tv, 4);
    ASSERT_EQ(tv.Click(QPoint(126, G::ItemsTop(4) + 20)), 1);
    tv.OnMouseMove(0, QPoint(126, 300));
    EXPECT_EQ(tv.ThumbRect(), G::ThumbRectAt(G::ItemsTop(4)));
    EXPECT_EQ(tv.FirstItem(), 0);
}

// --- user functions ---

TEST(TrayviewFunctions, AddKeepsNamesAndButtonsInStep)
{
    Trayview tv;
    AddFunctions(tv, 3);
    EXPECT_EQ(tv.FunctionNames(), (QStringList{"FN1", "FN2", "FN3"}));
    EXPECT_EQ(tv.Items(1), (std::vector<int>{1000, 1023, 1023, 1023}));
    EXPECT_EQ(tv.m_itemCount, 8) << "the Chips page stays open";
    Open(tv, 1);
    EXPECT_EQ(tv.m_itemCount, 4);
    tv.AddNewFunction("ZED1");
    EXPECT_EQ(tv.m_itemCount, 5) << "the open Functions page grows";
}

TEST(TrayviewFunctions, DeleteByNumberIsOneBased)
{
    Trayview tv;
    AddFunctions(tv, 3);
    Open(tv, 1);
    tv.DeleteFunction(2);
    EXPECT_EQ(tv.FunctionNames(), (QStringList{"FN1", "FN3"}));
    EXPECT_EQ(tv.Items(1).size(), 3u);
    EXPECT_EQ(tv.m_itemCount, 3);
    tv.DeleteFunction(0);
    tv.DeleteFunction(3);
    EXPECT_EQ(tv.FunctionNames().size(), 2) << "numbers out of range remove nothing";
    for (int n = 2; n >= 1; --n)
        tv.DeleteFunction(n);
    EXPECT_TRUE(tv.FunctionNames().isEmpty());
    EXPECT_EQ(tv.Items(1), std::vector<int>{1000});
    EXPECT_EQ(tv.m_itemCount, 1);
}

TEST(TrayviewFunctions, DeleteByNameIsExactAndFirstOnly)
{
    Trayview tv;
    for (const char* n : {"MOVE", "TURN", "MOVE"})
        tv.AddNewFunction(n);
    tv.DeleteFunction(QStringLiteral("move"));
    EXPECT_EQ(tv.FunctionNames().size(), 3) << "case counts";
    tv.DeleteFunction(QStringLiteral("MOVE"));
    EXPECT_EQ(tv.FunctionNames(), (QStringList{"TURN", "MOVE"}));
    EXPECT_EQ(tv.Items(1).size(), 3u);
    tv.DeleteFunction(QStringLiteral("NONE"));
    EXPECT_EQ(tv.FunctionNames().size(), 2);
}

TEST(TrayviewFunctions, DeleteWhileScrolledKeepsFirstItemInRange)
{
    Trayview tv;
    AddFunctions(tv, 10); // 11 items
    Open(tv, 1);
    ClickDown(tv, 10);
    ASSERT_EQ(tv.FirstItem(), 6);
    for (int i = 0; i < 5; ++i)
        tv.DeleteFunction(QStringLiteral("FN%1").arg(10 - i));
    EXPECT_EQ(tv.m_itemCount, 6);
    EXPECT_EQ(tv.FirstItem(), 1);
    EXPECT_EQ(tv.ThumbRect().top, G::ItemsTop(1) + 185);
    tv.DeleteFunction(1);
    tv.DeleteFunction(1);
    EXPECT_EQ(tv.m_itemCount, 4);
    EXPECT_EQ(tv.FirstItem(), 0);
    EXPECT_EQ(tv.ThumbRect().top, G::ItemsTop(1));
}

TEST(TrayviewFunctions, ClosedFunctionsPageLeavesOpenPageAlone)
{
    Trayview tv;
    ClickDown(tv, 2);
    AddFunctions(tv, 7);
    tv.DeleteFunction(3);
    tv.DeleteFunction(QStringLiteral("FN1"));
    EXPECT_EQ(tv.m_itemCount, 8);
    EXPECT_EQ(tv.FirstItem(), 2);
    EXPECT_EQ(tv.ThumbRect().top, 298);
}

// Any mix of clicks, wheel turns, drags and list changes keeps the first item in range.
TEST(TrayviewFunctions, RandomUseKeepsInvariant)
{
    Trayview tv;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> op(0, 5), x(20, 140), y(60, 760), n(0, 12);
    bool dragging = false;
    for (int i = 0; i < 5000; ++i) {
        switch (op(rng)) {
        case 0: dragging = tv.Click(QPoint(x(rng), y(rng))) == 1; break;
        case 1: tv.OnMouseWheel(0, static_cast<short>((n(rng) - 6) * 40), {}); break;
        case 2:
            if (dragging)
                tv.OnMouseMove(0, QPoint(126, y(rng)));
            break;
        case 3: tv.AddNewFunction(QStringLiteral("F%1").arg(n(rng))); break;
        case 4: tv.DeleteFunction(n(rng)); break;
        default: tv.DeleteFunction(QStringLiteral("F%1").arg(n(rng))); break;
        }
        ExpectInvariant(tv);
        ASSERT_EQ(tv.Items(1).size(), static_cast<size_t>(tv.FunctionNames().size() + 1));
        if (HasFailure())
            FAIL() << "after step " << i;
    }
}

} // namespace
} // namespace tovik
