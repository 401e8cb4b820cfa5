// Program structure: the chip list, enclosing searches, counting, hit and drop tests,
// deleting chains, variables, and functions with their CALL copies.

#include <gtest/gtest.h>

#include "core/delaychip.h"
#include "core/ifchip.h"
#include "core/variablechip.h"
#include "modelbuilder.h"

namespace tovik {
namespace {

class Program : public ::testing::Test {
protected:
    CVariableChip* AddVar(CChip* at, const std::string& name, int value)
    {
        auto* v = static_cast<CVariableChip*>(build.Add(at, Kind::Var));
        v->m_name = name;
        v->m_value = static_cast<int8_t>(value);
        return v;
    }

    CProgram program;
    test::CModelBuilder build{program};
    CChip* start = program.m_startChip;
};

TEST_F(Program, NewProgramHoldsOnlyStart)
{
    EXPECT_EQ(program.ChipCount(), 1);
    EXPECT_EQ(program.m_chips[0].get(), start);
    EXPECT_EQ(start->m_kind, Kind::Start);
    EXPECT_TRUE(program.RebuildVariables());
    EXPECT_TRUE(program.m_variables.empty());
}

TEST_F(Program, FirstVarChipOfANameGivesTheValue)
{
    AddVar(start, "A", 3);
    AddVar(program.m_chips.back().get(), "B", -128);
    AddVar(program.m_chips.back().get(), "A", 5);
    EXPECT_TRUE(program.RebuildVariables());
    EXPECT_EQ(program.m_variables, (std::vector<CVariable>{{"A", 3}, {"B", -128}}));
}

// The first in walk order, not the first to join: a save keeps only the walk.
TEST_F(Program, VarChipFirstInTheFlowGivesTheValue)
{
    AddVar(start, "A", 5);
    AddVar(start, "A", 3);
    EXPECT_TRUE(program.RebuildVariables());
    EXPECT_EQ(program.m_variables, (std::vector<CVariable>{{"A", 3}}));
}

TEST_F(Program, UnnamedVarFailsButTheOthersAreListed)
{
    AddVar(start, "", 1);
    AddVar(program.m_chips.back().get(), "X", 7);
    EXPECT_FALSE(program.RebuildVariables());
    EXPECT_EQ(program.m_variables, (std::vector<CVariable>{{"X", 7}}));
}

TEST_F(Program, MoreThanSixteenNamesFailButAreAllListed)
{
    CChip* at = start;
    for (int i = 0; i < 16; ++i)
        at = AddVar(at, "V" + std::to_string(i), i);
    EXPECT_TRUE(program.RebuildVariables());
    AddVar(at, "V16", 16);
    EXPECT_FALSE(program.RebuildVariables());
    EXPECT_EQ(program.m_variables.size(), 17u);
}

TEST_F(Program, DeletingAWhileRemovesEverythingInside)
{
    CChip* loop = build.Add(start, Kind::While);
    CChip* remocon = build.Add(loop, Kind::Remocon, 1);
    CChip* a = build.Add(remocon, Kind::Delay, 1);
    build.Add(a, Kind::PortOn);
    CChip* after = build.Append(start, Kind::Delay);
    ASSERT_EQ(program.ChipCount(), 8);
    CChain::Detach(after);
    program.DeleteChain(loop);
    EXPECT_EQ(program.ChipCount(), 2);
    EXPECT_EQ(start->m_next, nullptr);
    EXPECT_TRUE(program.Contains(after));
}

TEST_F(Program, DeleteChainRefusesStartAndStrangers)
{
    EXPECT_EQ(program.DeleteChain(nullptr), "");
    program.DeleteChain(start);
    EXPECT_EQ(program.ChipCount(), 1);
    auto stranger = CChipFactory::Create(Kind::Delay);
    program.DeleteChain(stranger.get());
    EXPECT_EQ(program.ChipCount(), 1);
}

TEST_F(Program, CountKindLooksIntoEveryBodyAndCountsMarkers)
{
    CChip* ifChip = build.Add(start, Kind::If);
    CChip* loop = build.Add(ifChip, Kind::Loop, 1);
    build.Add(loop, Kind::If, 1);
    build.Add(ifChip, Kind::Delay, 2);
    static_cast<CContainerChip*>(loop)->m_expanded = 0;
    EXPECT_EQ(CChain::CountKind(start, Kind::If), 2);
    // START, IF, LOOP, inner IF and its marker, LOOP marker, DELAY, outer IF marker
    EXPECT_EQ(CChain::CountKind(start, Kind::Any), 8);
    EXPECT_EQ(CChain::CountKind(start, Kind::IfEnd), 2);
}

struct BreakCase {
    const char* name;
    std::vector<int> path; // containers from the main flow inwards; the BREAK goes in the last
    bool hasWhile;
    friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
};

class BreakPlacement : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakPlacement, FindsTheEnclosingWhileThroughIfAndSensorsOnly)
{
    CProgram program;
    test::CModelBuilder build{program};
    CChip* at = program.m_startChip;
    int where = 0;
    for (int kind : GetParam().path) {
        at = build.Add(at, kind, where);
        where = 1;
    }
    CChip* brk = build.Add(at, Kind::Break, where);
    CChip* found = CChain::FindEnclosingWhile(brk);
    EXPECT_EQ(found != nullptr, GetParam().hasWhile);
    if (found != nullptr) {
        EXPECT_EQ(found->m_kind, Kind::While);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, BreakPlacement,
    ::testing::Values(BreakCase{"MainFlow", {}, false}, BreakCase{"InWhile", {Kind::While}, true},
                      BreakCase{"InLoop", {Kind::Loop}, false},
                      BreakCase{"InIfInWhile", {Kind::While, Kind::If}, true},
                      BreakCase{"InRemoconInWhile", {Kind::While, Kind::Remocon}, true},
                      BreakCase{"InRandInSwitchInWhile", {Kind::While, Kind::ContactSw, Kind::Rand}, true},
                      BreakCase{"InLoopInWhile", {Kind::While, Kind::Loop}, false},
                      BreakCase{"InIfAlone", {Kind::If}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, FindEnclosingStopsAtTheMarkerOfTheCall)
{
    CCallChip* call = build.AddCall(start, "WALK");
    CChip* inside = build.Add(call, Kind::Delay, 1);
    CChip* after = build.Append(start, Kind::Delay);
    EXPECT_EQ(CChain::FindEnclosing(inside, Kind::Call, Kind::CallEnd), call);
    EXPECT_EQ(CChain::FindEnclosing(after, Kind::Call, Kind::CallEnd), nullptr);
    EXPECT_EQ(CChain::FindEnclosing(call, Kind::Call, Kind::CallEnd), call);
}

TEST_F(Program, HitTestSkipsStartAndMarkersButFindsFloatingChips)
{
    CChip* loop = build.Add(start, Kind::Loop);
    CChip* inside = build.Add(loop, Kind::Delay, 1);
    CChip* floating = build.Float(Kind::Delay, 241, 128); // right over START
    EXPECT_EQ(CChain::HitTest(start, {210, 110}), nullptr);
    EXPECT_EQ(program.HitTestAll({210, 110}), floating);
    EXPECT_EQ(program.HitTestAll({210, 170}), loop);
    EXPECT_EQ(program.HitTestAll({210, 240}), inside);
    EXPECT_EQ(program.HitTestAll({210, loop->m_next->m_rect.top + 1}), nullptr);
    static_cast<CContainerChip*>(loop)->m_expanded = 0;
    program.RelayoutAll();
    EXPECT_EQ(program.HitTestAll({210, 240}), nullptr) << "the marker now covers that place";
    EXPECT_EQ(program.HitTestAll({210, 300}), nullptr) << "a folded body is not hit";
}

TEST_F(Program, ShownExtentCoversShownChipsOnly)
{
    EXPECT_EQ(CChain::ShownExtent(start), start->m_rect);
    CChip* cond = build.Add(start, Kind::If);
    CChip* no = build.Add(cond, Kind::Delay, 2);
    CChip* last = build.Append(start, Kind::Delay);
    const CRect extent = CChain::ShownExtent(start);
    EXPECT_EQ(extent.left, start->m_rect.left);
    EXPECT_EQ(extent.top, start->m_rect.top);
    EXPECT_EQ(extent.bottom, last->m_rect.bottom);
    EXPECT_EQ(extent.right, std::max(cond->m_rect.right, no->m_rect.right));
    // Folded, the IF's branch is no longer shown; the carried part is left out on request.
    static_cast<CContainerChip*>(cond)->m_expanded = 0;
    program.RelayoutAll();
    EXPECT_EQ(CChain::ShownExtent(start).right, cond->m_rect.right);
    EXPECT_EQ(CChain::ShownExtent(start, cond).bottom, start->m_rect.bottom);
    EXPECT_TRUE(CChain::ShownExtent(nullptr).IsNull());
}

TEST_F(Program, DropTargetLooksFifteenPixelsLowerAndSkipsTheExcludedChain)
{
    CChip* delay = build.Add(start, Kind::Delay);
    // Just under the DELAY: only the 15-pixel slack reaches it.
    CRect below{200, 223, 282, 279};
    EXPECT_EQ(CChain::DropTarget(start, below), delay);
    EXPECT_EQ(CChain::DropTarget(start, below.Moved(0, 15)), nullptr);
    CChip* floating = build.Float(Kind::Delay, 600, 600);
    EXPECT_EQ(program.DropTargetAll(floating->m_rect), floating);
    EXPECT_EQ(program.DropTargetAll(floating->m_rect, floating), nullptr);
}

TEST_F(Program, EditingOneCallBodyRebuildsTheOthers)
{
    CCallChip* first = build.AddCall(start, "TURN");
    CCallChip* second = build.AddCall(first->m_next, "TURN");
    CChip* ifChip = build.Add(first, Kind::If, 1);
    auto* d = static_cast<CDelayChip*>(build.Add(ifChip, Kind::Delay, 2));
    d->m_tenths = 15;
    CChip* loop = build.Add(ifChip, Kind::Loop, 1);
    build.Add(loop, Kind::Break, 1);
    CChip* ownFirst = first->m_body->m_next;
    program.SyncFunction(first);
    program.RelayoutAll();

    EXPECT_EQ(first->m_body->m_next, ownFirst) << "the edited copy keeps its own chips";
    CFunctionRecord* f = program.FindFunction("TURN");
    std::vector<int> kinds;
    for (const auto& c : f->m_template)
        kinds.push_back(c->m_kind);
    EXPECT_EQ(kinds,
              (std::vector<int>{Kind::If, Kind::Loop, Kind::Break, Kind::LoopEnd, Kind::ElseMark, Kind::Delay,
                                Kind::IfEnd}));
    // The template can be walked as a chain.
    EXPECT_EQ(f->First()->m_next->m_kind, Kind::IfEnd);
    EXPECT_EQ(f->First()->Body()->m_next->m_kind, Kind::Loop);

    CChip* copy = second->m_body->m_next;
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_kind, Kind::If);
    EXPECT_EQ(copy->Body()->m_next->m_kind, Kind::Loop);
    EXPECT_EQ(copy->Body()->m_next->Body()->m_next->m_kind, Kind::Break);
    ASSERT_NE(copy->ElseBody()->m_next, nullptr);
    EXPECT_EQ(static_cast<CDelayChip*>(copy->ElseBody()->m_next)->m_tenths, 15);
    EXPECT_EQ(copy->m_next->m_kind, Kind::IfEnd);
    EXPECT_EQ(CChain::CountKind(second->m_body->m_next, Kind::Any),
              CChain::CountKind(first->m_body->m_next, Kind::Any));
    EXPECT_EQ(program.ChainHeads(), (std::vector<CChip*>{start})) << "no orphan chain after rebuilding";
}

TEST_F(Program, ExpandTemplateClosesAnIfThatHasNoElseMarker)
{
    CFunctionRecord* f = program.AddFunction("ODD1");
    f->m_template.push_back(CChipFactory::Create(Kind::If));
    f->m_template.push_back(CChipFactory::Create(Kind::Delay));
    f->m_template.push_back(CChipFactory::Create(Kind::IfEnd));
    f->m_template.push_back(CChipFactory::Create(Kind::Break));
    CCallChip* call = build.AddCall(start, "ODD1");
    CChip* ifChip = call->m_body->m_next;
    ASSERT_EQ(ifChip->m_kind, Kind::If);
    EXPECT_EQ(ifChip->Body()->m_next->m_kind, Kind::Delay);
    EXPECT_EQ(ifChip->m_next->m_kind, Kind::IfEnd);
    ASSERT_NE(ifChip->m_next->m_next, nullptr);
    EXPECT_EQ(ifChip->m_next->m_next->m_kind, Kind::Break) << "after the IF, not inside it";
}

TEST_F(Program, RemovingAFunctionLeavesNoCallPointingAtIt)
{
    CCallChip* call = build.AddCall(start, "GONE");
    EXPECT_EQ(program.CountCalls("GONE"), 1);
    EXPECT_TRUE(program.RemoveFunction("GONE"));
    EXPECT_EQ(call->m_function, nullptr);
    EXPECT_FALSE(program.RemoveFunction("GONE"));
}

TEST_F(Program, ResetGoesBackToANewProgram)
{
    build.AddCall(start, "FUNC");
    AddVar(start, "A", 1);
    program.RebuildVariables();
    program.m_modified = true;
    program.Reset();
    EXPECT_EQ(program.ChipCount(), 1);
    EXPECT_TRUE(program.m_functions.empty());
    EXPECT_TRUE(program.m_variables.empty());
    EXPECT_FALSE(program.m_modified);
    EXPECT_EQ(program.m_startChip->m_rect, (CRect{200, 100, 282, 156}));
}

} // namespace
} // namespace tovik
