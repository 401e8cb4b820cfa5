// Flow layout: stacking under the previous chip, bodies, IF columns, folding, placing at
// the pointer, moving chains and the zoom mapping.

#include <gtest/gtest.h>

#include "core/ifchip.h"
#include "core/whilechip.h"
#include "modelbuilder.h"

namespace tovik {
namespace {

class Layout : public ::testing::Test {
protected:
    CProgram program;
    test::CModelBuilder build{program};
    CChip* start = program.m_startChip;
};

TEST_F(Layout, StartStandsAtItsStartPosition)
{
    EXPECT_EQ(start->m_rect, (CRect{200, 100, 282, 156}));
    program.RelayoutAll();
    EXPECT_EQ(start->m_rect, (CRect{200, 100, 282, 156}));
}

TEST_F(Layout, ChipGoesTenPixelsUnderThePreviousOne)
{
    CChip* delay = build.Add(start, Kind::Delay);
    EXPECT_EQ(delay->m_rect, (CRect{200, 166, 282, 222}));
    EXPECT_EQ(delay->m_homeRect, delay->m_rect);
    EXPECT_EQ(delay->m_propertyBox, (CRect{267, 169, 280, 182}));
}

TEST_F(Layout, EmptyLoopHasItsMarkerTenPixelsUnderIt)
{
    CChip* loop = build.Add(start, Kind::Loop);
    EXPECT_EQ(loop->m_rect, (CRect{200, 166, 282, 222}));
    EXPECT_EQ(loop->m_next->m_rect, (CRect{200, 232, 282, 258}));
    EXPECT_EQ(static_cast<CContainerChip*>(loop)->m_iconRect, (CRect{203, 169, 215, 180}));
}

TEST_F(Layout, BodyChipsStandUnderTheContainerAndTheMarkerUnderTheBody)
{
    CChip* loop = build.Add(start, Kind::While);
    CChip* a = build.Add(loop, Kind::Delay, 1);
    CChip* b = build.Add(a, Kind::Var);
    CChip* after = build.Append(start, Kind::PortOn);
    EXPECT_EQ(a->m_rect, (CRect{200, 232, 282, 288}));
    EXPECT_EQ(b->m_rect, (CRect{200, 298, 282, 354}));
    EXPECT_EQ(loop->m_next->m_rect, (CRect{200, 364, 282, 390}));
    EXPECT_EQ(after->m_rect, (CRect{200, 400, 282, 456}));
}

TEST_F(Layout, IfHoldingAnIfPushesTheElseBranchOneMoreColumnRight)
{
    CChip* outer = build.Add(start, Kind::If);
    EXPECT_EQ(outer->m_rect, (CRect{200, 166, 374, 211}));
    EXPECT_EQ(outer->m_propertyBox, (CRect{359, 169, 372, 182}));
    build.Add(outer, Kind::If, 1);
    CChip* elseChip = build.Add(outer, Kind::Delay, 2);
    EXPECT_EQ(static_cast<CIfChip*>(outer)->m_nestedIfCount, 1);
    EXPECT_EQ(elseChip->m_rect.left - outer->m_rect.left, 184);
    EXPECT_EQ(elseChip->m_rect.top, 221);
}

TEST_F(Layout, IfMarkerStandsUnderTheLongerBranch)
{
    auto* ifChip = static_cast<CIfChip*>(build.Add(start, Kind::If));
    CChip* y1 = build.Add(ifChip, Kind::Delay, 1);
    CChip* y2 = build.Add(y1, Kind::Delay);
    EXPECT_EQ(y2->m_rect, (CRect{200, 287, 282, 343}));
    EXPECT_EQ(ifChip->m_heightDiff, 211 - 343);
    EXPECT_EQ(ifChip->m_next->m_rect, (CRect{200, 353, 373, 373}));

    // Mirror: the else branch becomes the longer one.
    CChip* e1 = build.Add(ifChip, Kind::Delay, 2);
    CChip* e2 = build.Add(e1, Kind::Delay);
    CChip* e3 = build.Add(e2, Kind::Delay);
    EXPECT_EQ(e1->m_rect.left, 292);
    EXPECT_EQ(e3->m_rect.bottom, 409);
    EXPECT_EQ(ifChip->m_heightDiff, 409 - 343);
    EXPECT_EQ(ifChip->m_next->m_rect, (CRect{200, 419, 373, 439}));
}

TEST_F(Layout, FoldingPutsTheMarkerUnderTheContainerAndLeavesTheBodyWhereItWas)
{
    auto* loop = static_cast<CWhileChip*>(build.Add(start, Kind::While));
    CChip* inside = build.Add(loop, Kind::Delay, 1);
    CRect before = inside->m_rect;
    loop->m_expanded = 0;
    program.RelayoutAll();
    EXPECT_EQ(loop->m_next->m_rect, (CRect{200, 232, 282, 258}));
    EXPECT_EQ(inside->m_rect, before);
}

TEST_F(Layout, PlaceAtCentresTheChipAndLaysOutWhatHangsFromIt)
{
    CChip* loop = build.Float(Kind::Loop, 300, 300);
    EXPECT_EQ(loop->m_rect, (CRect{259, 272, 341, 328}));
    EXPECT_EQ(loop->m_homeRect, loop->m_rect);
    EXPECT_EQ(loop->m_next->m_rect, (CRect{259, 338, 341, 364}));
    EXPECT_EQ(static_cast<CContainerChip*>(loop)->m_iconRect, (CRect{262, 275, 274, 286}));
    EXPECT_EQ(loop->m_propertyBox, (CRect{326, 275, 339, 288}));
}

TEST_F(Layout, MoveByMovesTheChainAndShownBodiesOnly)
{
    auto* shown = static_cast<CContainerChip*>(build.Add(start, Kind::Loop));
    CChip* a = build.Add(shown, Kind::Delay, 1);
    auto* hidden = static_cast<CContainerChip*>(build.Append(start, Kind::Rand));
    CChip* b = build.Add(hidden, Kind::Delay, 1);
    auto* branch = static_cast<CIfChip*>(build.Append(start, Kind::If));
    CChip* c = build.Add(branch, Kind::Delay, 2);
    hidden->m_expanded = 0;
    program.RelayoutAll();
    CRect aBefore = a->m_rect, bBefore = b->m_rect, cBefore = c->m_rect;
    CRect iconBefore = shown->m_iconRect, boxBefore = shown->m_propertyBox;

    start->MoveBy(-30, 50);
    EXPECT_EQ(start->m_rect, (CRect{170, 150, 252, 206}));
    EXPECT_EQ(a->m_rect, aBefore.Moved(-30, 50));
    EXPECT_EQ(a->m_homeRect, aBefore.Moved(-30, 50));
    EXPECT_EQ(shown->m_iconRect, iconBefore.Moved(-30, 50));
    EXPECT_EQ(shown->m_propertyBox, boxBefore.Moved(-30, 50));
    EXPECT_EQ(b->m_rect, bBefore) << "a folded body stays until it is shown again";
    EXPECT_EQ(c->m_rect, cBefore.Moved(-30, 50));
    EXPECT_EQ(branch->m_next->m_rect.top - c->m_rect.bottom, 10);
}

struct ZoomCase {
    CRect home;
    int zoom;
    CRect expected;
    friend void PrintTo(const ZoomCase& c, std::ostream* os)
    {
        *os << "(" << c.home.left << ", " << c.home.top << ") at zoom " << c.zoom;
    }
};

class ZoomMapping : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomMapping, MapsTheHomeRectangleAndComesBack)
{
    const ZoomCase& c = GetParam();
    CProgram program;
    test::CModelBuilder build{program};
    CChip* chip = build.Float(Kind::Delay, 0, 0);
    chip->m_homeRect = chip->m_rect = c.home;
    chip->SetZoom(c.zoom);
    EXPECT_EQ(chip->m_rect, c.expected);
    EXPECT_EQ(chip->m_zoom, c.zoom == 4 || c.zoom == 2 ? c.zoom : 1);
    chip->SetZoom(1);
    EXPECT_EQ(chip->m_rect, c.home);
    EXPECT_EQ(chip->m_propertyBox,
              (CRect{c.home.left + 67, c.home.top + 3, c.home.left + 80, c.home.top + 16}));
}

INSTANTIATE_TEST_SUITE_P(Divisors, ZoomMapping,
                         ::testing::Values(ZoomCase{{200, 100, 282, 156}, 2, {200, 100, 241, 128}},
                                           ZoomCase{{200, 100, 282, 156}, 4, {200, 100, 220, 114}},
                                           ZoomCase{{200, 166, 282, 222}, 2, {200, 133, 241, 161}},
                                           // negative coordinates truncate toward zero: -5 / 2 = -2
                                           ZoomCase{{-5, -7, 77, 49}, 2, {98, 47, 139, 75}},
                                           ZoomCase{{-5, -7, 77, 49}, 4, {149, 74, 169, 88}},
                                           ZoomCase{{200, 100, 282, 156}, 1, {200, 100, 282, 156}},
                                           ZoomCase{{200, 100, 282, 156}, 0, {200, 100, 282, 156}}));

TEST_F(Layout, ZoomedLayoutUsesTheDivisorForGapsAndSizes)
{
    CChip* ifChip = build.Add(start, Kind::If);
    CChip* inElse = build.Add(ifChip, Kind::Delay, 2);
    program.SetZoom(2);
    program.RelayoutAll();
    EXPECT_EQ(start->m_rect, (CRect{200, 100, 241, 128}));
    EXPECT_EQ(ifChip->m_rect, (CRect{200, 133, 287, 155}));
    EXPECT_EQ(inElse->m_rect, (CRect{246, 160, 287, 188}));
}

} // namespace
} // namespace tovik
