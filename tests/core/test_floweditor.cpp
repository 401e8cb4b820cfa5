// Editing rules: palette picks, drops into flows, bodies and IF halves, moving chains,
// the trash with its questions, refusals, and paste.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/delaychip.h"
#include "core/floweditor.h"
#include "core/messages.h"
#include "core/whilechip.h"
#include "modelbuilder.h"

namespace tovik {
namespace {

CPoint Centre(const CChip* c)
{
    return {(c->m_rect.left + c->m_rect.right) / 2, (c->m_rect.top + c->m_rect.bottom) / 2};
}

// Where to drop a chip so that it lands on `c` and not on the chip above it (a drop target
// reaches 15 pixels below its own rectangle).
CPoint On(const CChip* c) { return {(c->m_rect.left + c->m_rect.right) / 2, c->m_rect.top + 39}; }

class FlowEditor : public ::testing::Test {
protected:
    // Picks `code` from the palette and drops it at p.
    CEditResult Place(int code, CPoint p, const std::string& name = {})
    {
        CEditResult made = editor.CreateFromPalette(code, p, name);
        if (made.outcome != CEditResult::Done)
            return made;
        editor.MoveCarried(p);
        return editor.Drop(p);
    }
    CChip* Last() { return CChain::LastOfChain(start); }

    CProgram program;
    CFlowEditor editor{program};
    test::CModelBuilder build{program};
    CChip* start = program.m_startChip;
};

TEST_F(FlowEditor, DelayDroppedOnStartPushesTheFlowDownBy66)
{
    CChip* a = build.Add(start, Kind::PortOn);
    CChip* b = build.Add(a, Kind::PortOff);
    CRect aBefore = a->m_rect, bBefore = b->m_rect;
    ASSERT_EQ(Place(Kind::Delay, Centre(start)).outcome, CEditResult::Done);
    CChip* delay = start->m_next;
    ASSERT_EQ(delay->m_kind, Kind::Delay);
    EXPECT_EQ(delay->m_rect, (CRect{200, 166, 282, 222}));
    EXPECT_EQ(a->m_rect, aBefore.Moved(0, 66));
    EXPECT_EQ(b->m_rect, bBefore.Moved(0, 66));
    EXPECT_TRUE(program.Contains(delay));
    EXPECT_TRUE(program.m_modified);
    EXPECT_EQ(editor.Carried(), nullptr);
}

struct HalfCase {
    const char* name;
    int x;
    int where; // 1 yes branch, 2 else branch
    friend void PrintTo(const HalfCase& c, std::ostream* os) { *os << c.name; }
};

class IfHalves : public FlowEditor, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(IfHalves, DropSideChoosesTheBranch)
{
    CChip* ifChip = build.Add(start, Kind::If); // (200, 166, 374, 211), centre x 287
    ASSERT_EQ(Place(Kind::Delay, {GetParam().x, 200}).outcome, CEditResult::Done);
    CChip* yes = ifChip->Body()->m_next;
    CChip* no = ifChip->ElseBody()->m_next;
    EXPECT_EQ(yes != nullptr, GetParam().where == 1);
    EXPECT_EQ(no != nullptr, GetParam().where == 2);
    EXPECT_EQ(ifChip->m_next->m_kind, Kind::IfEnd);
}

INSTANTIATE_TEST_SUITE_P(Halves, IfHalves,
                         ::testing::Values(HalfCase{"FarLeft", 210, 1}, HalfCase{"JustLeft", 286, 1},
                                           HalfCase{"Centre", 287, 2}, HalfCase{"Right", 360, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class FoldedContainer : public FlowEditor, public ::testing::WithParamInterface<int> {};

TEST_P(FoldedContainer, HandsTheDropToItsClosingMarker)
{
    auto* container = static_cast<CContainerChip*>(build.Add(start, GetParam()));
    CChip* marker = container->m_next;
    container->m_expanded = 0;
    program.RelayoutAll();
    ASSERT_EQ(Place(Kind::Delay, {240, 200}).outcome, CEditResult::Done);
    EXPECT_EQ(container->Body()->m_next, nullptr);
    ASSERT_NE(marker->m_next, nullptr);
    EXPECT_EQ(marker->m_next->m_kind, Kind::Delay);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FoldedContainer,
                         ::testing::Values(Kind::While, Kind::Loop, Kind::If, Kind::Remocon, Kind::Rand));

TEST_F(FlowEditor, ExpandedContainerTakesTheDropFirstInItsBody)
{
    CChip* loop = build.Add(start, Kind::Loop);
    CChip* inside = build.Add(loop, Kind::PortOn, 1);
    ASSERT_EQ(Place(Kind::Delay, {240, 200}).outcome, CEditResult::Done);
    EXPECT_EQ(loop->Body()->m_next->m_kind, Kind::Delay);
    EXPECT_EQ(loop->Body()->m_next->m_next, inside);
}

TEST_F(FlowEditor, NewContainerBringsItsMarkerAndEmptyCanvasMakesAFloatingChain)
{
    ASSERT_EQ(Place(Kind::While, {600, 500}).outcome, CEditResult::Done);
    CChip* head = program.ChainHeads().back();
    EXPECT_EQ(head->m_kind, Kind::While);
    EXPECT_EQ(head->m_next->m_kind, Kind::LoopEnd);
    EXPECT_EQ(program.ChipCount(), 3);
    EXPECT_EQ(head->m_rect, (CRect{559, 472, 641, 528}));
}

TEST_F(FlowEditor, PickingChipTwoOfFourCarriesTwoToFour)
{
    CChip* c1 = build.Add(start, Kind::Delay);
    CChip* c2 = build.Add(c1, Kind::PortOn);
    CChip* c3 = build.Add(c2, Kind::PortOff);
    CChip* c4 = build.Add(c3, Kind::Var);
    CCanvasHit hit = editor.ClickCanvas(Centre(c2));
    ASSERT_EQ(hit.what, CCanvasHit::Picked);
    EXPECT_EQ(editor.Carried(), c2);
    editor.MoveCarried({700, 500});
    EXPECT_EQ(c4->m_rect.top, c3->m_rect.bottom + 10) << "the rest follows the pointer";
    ASSERT_EQ(editor.Drop({700, 500}).outcome, CEditResult::Done);
    EXPECT_EQ(start->m_next, c1);
    EXPECT_EQ(c1->m_next, nullptr);
    EXPECT_EQ(c2->m_prev, nullptr);
    EXPECT_EQ(CChain::LastOfChain(c2), c4);
    EXPECT_EQ(program.ChainHeads(), (std::vector<CChip*>{start, c2}));
}

TEST_F(FlowEditor, MovingAChainIntoAnotherFlowKeepsItsOrder)
{
    CChip* target = build.Float(Kind::Delay, 600, 300);
    CChip* c1 = build.Add(start, Kind::PortOn);
    CChip* c2 = build.Add(c1, Kind::PortOff);
    ASSERT_EQ(editor.ClickCanvas(Centre(c1)).what, CCanvasHit::Picked);
    ASSERT_EQ(editor.Drop(On(target)).outcome, CEditResult::Done);
    EXPECT_EQ(target->m_next, c1);
    EXPECT_EQ(c1->m_next, c2);
    EXPECT_EQ(c1->m_rect.top, target->m_rect.bottom + 10);
    EXPECT_EQ(start->m_next, nullptr);
}

TEST_F(FlowEditor, ClickOnThePropertyBoxOrTheIconDoesNotPick)
{
    auto* sw = static_cast<CContainerChip*>(build.Add(start, Kind::ContactSw));
    CCanvasHit box = editor.ClickCanvas({sw->m_propertyBox.left + 1, sw->m_propertyBox.top + 1});
    EXPECT_EQ(box.what, CCanvasHit::PropertyBox);
    EXPECT_EQ(box.chip, sw);
    EXPECT_EQ(editor.Carried(), nullptr);
    // The box answers a little around itself too, inside the chip.
    const CRect& b = sw->m_propertyBox;
    EXPECT_EQ(editor.ClickCanvas({b.left - CChip::kBoxSlack, b.bottom + CChip::kBoxSlack - 1}).what,
              CCanvasHit::PropertyBox);
    EXPECT_EQ(editor.ClickCanvas({sw->m_rect.right - 1, sw->m_rect.top}).what, CCanvasHit::PropertyBox);
    EXPECT_EQ(editor.ClickCanvas({sw->m_rect.right, b.top}).what, CCanvasHit::None);
    ASSERT_EQ(editor.ClickCanvas({b.left - CChip::kBoxSlack - 1, b.top}).what, CCanvasHit::Picked);
    editor.CancelCarry();
    CCanvasHit icon = editor.ClickCanvas({sw->m_iconRect.left + 1, sw->m_iconRect.top + 1});
    EXPECT_EQ(icon.what, CCanvasHit::ExpandIcon);
    EXPECT_EQ(sw->m_expanded, 0);
    EXPECT_EQ(sw->m_next->m_rect.top, sw->m_rect.bottom + 10);
    editor.ClickCanvas({sw->m_iconRect.left + 1, sw->m_iconRect.top + 1});
    EXPECT_EQ(sw->m_expanded, 1);
    EXPECT_EQ(editor.ClickCanvas({900, 700}).what, CCanvasHit::None);
}

TEST_F(FlowEditor, CallIntoACallBodyIsRefusedAndStaysOnThePointer)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    auto* call = static_cast<CCallChip*>(start->m_next);
    ASSERT_EQ(call->m_kind, Kind::Call);
    EXPECT_EQ(call->m_expanded, 1);
    EXPECT_EQ(call->m_functionCode, 1002);
    int before = program.ChipCount();
    CEditResult r = Place(1002, On(call));
    EXPECT_EQ(r.outcome, CEditResult::Refused);
    EXPECT_TRUE(r.message.empty());
    EXPECT_NE(editor.Carried(), nullptr);
    EXPECT_TRUE(editor.CarriesNewChip());
    EXPECT_EQ(call->Body()->m_next, nullptr);
    EXPECT_EQ(program.ChipCount(), before);
    // Dropped elsewhere it is fine, and it comes folded.
    ASSERT_EQ(editor.Drop({700, 600}).outcome, CEditResult::Done);
    auto* second = static_cast<CCallChip*>(program.ChainHeads().back());
    EXPECT_EQ(second->m_expanded, 0);
    EXPECT_EQ(second->m_function, call->m_function);
}

TEST_F(FlowEditor, ChainHoldingACallCannotMoveIntoACallBody)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    CChip* call = start->m_next;
    CChip* head = build.Float(Kind::Delay, 700, 300);
    ASSERT_EQ(Place(1002, On(head)).outcome, CEditResult::Done);
    ASSERT_EQ(editor.ClickCanvas(Centre(head)).what, CCanvasHit::Picked);
    EXPECT_EQ(editor.Drop(On(call)).outcome, CEditResult::Refused);
    EXPECT_EQ(editor.Carried(), head);
    EXPECT_EQ(call->Body()->m_next, nullptr);
}

TEST_F(FlowEditor, DropIntoOneCallBodyReachesEveryCopy)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    auto* first = static_cast<CCallChip*>(start->m_next);
    ASSERT_EQ(Place(1002, {700, 300}).outcome, CEditResult::Done);
    auto* second = static_cast<CCallChip*>(program.ChainHeads().back());
    ASSERT_EQ(Place(Kind::Delay, On(first)).outcome, CEditResult::Done);
    ASSERT_NE(second->Body()->m_next, nullptr);
    EXPECT_EQ(second->Body()->m_next->m_kind, Kind::Delay);
    EXPECT_EQ(program.FindFunction("WALK")->m_template.size(), 1u);

    // Moving the chip out of the body takes it out of every copy.
    CChip* inside = first->Body()->m_next;
    ASSERT_EQ(editor.ClickCanvas(Centre(inside)).what, CCanvasHit::Picked);
    ASSERT_EQ(editor.Drop({600, 650}).outcome, CEditResult::Done);
    EXPECT_EQ(second->Body()->m_next, nullptr);
    EXPECT_TRUE(program.FindFunction("WALK")->m_template.empty());
}

TEST_F(FlowEditor, TrashingTheOnlyCallAsksAboutTheFunction)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    CChip* call = start->m_next;
    ASSERT_EQ(editor.ClickCanvas({260, 200}).what, CCanvasHit::Picked);
    ASSERT_EQ(editor.Carried(), call);
    CEditResult r = editor.Trash();
    EXPECT_EQ(r.outcome, CEditResult::Done);
    EXPECT_TRUE(r.askDeleteFunction);
    EXPECT_EQ(r.functionName, "WALK");
    EXPECT_EQ(program.ChipCount(), 1);
    // Answering No keeps the function.
    EXPECT_EQ(program.m_functions.size(), 1u);
    EXPECT_TRUE(editor.DeleteFunction("WALK"));
    EXPECT_TRUE(program.m_functions.empty());
}

TEST_F(FlowEditor, TrashingOneOfTwoCallsOrANewCallOfAFunctionInUseAsksNothing)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    ASSERT_EQ(Place(Kind::Delay, On(start->m_next)).outcome, CEditResult::Done);
    ASSERT_EQ(editor.CreateFromPalette(1002, {700, 300}).outcome, CEditResult::Done);
    int withCarriedBody = program.ChipCount();
    EXPECT_EQ(withCarriedBody, 5) << "the new call's body is already in the program";
    CEditResult r = editor.Trash();
    EXPECT_FALSE(r.askDeleteFunction);
    EXPECT_EQ(program.ChipCount(), 4);
    EXPECT_EQ(program.ChainHeads(), (std::vector<CChip*>{start}));
}

TEST_F(FlowEditor, TrashOfAMovedChainDeletesItAndKeepsTheRest)
{
    CChip* c1 = build.Add(start, Kind::Delay);
    CChip* loop = build.Add(c1, Kind::Loop);
    build.Add(loop, Kind::PortOn, 1);
    ASSERT_EQ(editor.ClickCanvas(Centre(loop)).what, CCanvasHit::Picked);
    CEditResult r = editor.Trash();
    EXPECT_EQ(r.outcome, CEditResult::Done);
    EXPECT_FALSE(r.askDeleteFunction);
    EXPECT_EQ(program.ChipCount(), 2);
    EXPECT_EQ(c1->m_next, nullptr);
}

TEST_F(FlowEditor, NoNewChipBeyondTheLimit)
{
    while (program.ChipCount() < CProgram::kMaxChips)
        program.Adopt(CChipFactory::Create(Kind::Delay));
    CEditResult r = editor.CreateFromPalette(Kind::Delay, {500, 500});
    EXPECT_EQ(r.outcome, CEditResult::Refused);
    EXPECT_EQ(r.message, "Too Many Chips Count !\r\n\r\nNow Chips : 2500");
    EXPECT_EQ(editor.Carried(), nullptr);
}

TEST_F(FlowEditor, APickThatWouldGrowPastTheLimitIsRefused)
{
    ASSERT_EQ(Place(Kind::Call, On(start), "WALK").outcome, CEditResult::Done);
    ASSERT_EQ(Place(Kind::Delay, On(start->m_next)).outcome, CEditResult::Done);
    while (program.ChipCount() < CProgram::kMaxChips - 1)
        program.Adopt(CChipFactory::Create(Kind::Delay));
    // 2,499 chips: one more DELAY fits, a WHILE with its marker and a call with its body do not.
    for (int code : {Kind::While, 1002})
        EXPECT_EQ(editor.CreateFromPalette(code, {500, 500}).message,
                  "Too Many Chips Count !\r\n\r\nNow Chips : 2499")
            << code;
    EXPECT_EQ(editor.CreateFromPalette(Kind::Delay, {500, 500}).outcome, CEditResult::Done);
}

TEST_F(FlowEditor, MovingIntoACallBodyThatWouldOverflowIsRefusedWithTheCount)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    CChip* call = start->m_next;
    ASSERT_EQ(Place(1002, {700, 200}).outcome, CEditResult::Done);
    CChip* head = build.Float(Kind::Delay, 700, 500);
    build.Add(head, Kind::Delay);
    build.Add(head, Kind::Delay);
    while (program.ChipCount() < 2494)
        program.Adopt(CChipFactory::Create(Kind::Delay));
    // 2494 + 3 chips x 2 calls = 2500 > 2499
    ASSERT_EQ(editor.ClickCanvas(Centre(head)).what, CCanvasHit::Picked);
    CEditResult r = editor.Drop(On(call));
    EXPECT_EQ(r.outcome, CEditResult::Refused);
    EXPECT_EQ(r.message, "Too Many Chips Count !\r\n\r\nNow Chips : 2494");
    EXPECT_EQ(editor.Carried(), head);
}

TEST_F(FlowEditor, PasteCopiesParametersButNoBody)
{
    auto* delay = static_cast<CDelayChip*>(build.Add(start, Kind::Delay));
    delay->m_tenths = 15;
    auto* loop = static_cast<CWhileChip*>(build.Add(delay, Kind::While));
    loop->m_condition.m_var = "CNT";
    build.Add(loop, Kind::PortOn, 1);

    CPoint underLast{241, Last()->m_rect.bottom + 20};
    ASSERT_EQ(editor.PasteCopy(delay, underLast).outcome, CEditResult::Done);
    auto* copy = static_cast<CDelayChip*>(Last());
    ASSERT_NE(copy, delay);
    EXPECT_EQ(copy->m_kind, Kind::Delay);
    EXPECT_EQ(copy->m_tenths, 15);

    ASSERT_EQ(editor.PasteCopy(loop, {700, 400}).outcome, CEditResult::Done);
    auto* loopCopy = static_cast<CWhileChip*>(program.ChainHeads().back());
    EXPECT_EQ(loopCopy->m_kind, Kind::While);
    EXPECT_EQ(loopCopy->m_condition.m_var, "CNT");
    EXPECT_EQ(loopCopy->Body()->m_next, nullptr);
    EXPECT_EQ(loopCopy->m_next->m_kind, Kind::LoopEnd);
    EXPECT_NE(loop->Body()->m_next, nullptr);
}

TEST_F(FlowEditor, PastingACallIntoACallBodyLeavesNothingBehind)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    CChip* call = start->m_next;
    ASSERT_EQ(Place(Kind::Delay, On(call)).outcome, CEditResult::Done);
    int before = program.ChipCount();
    CEditResult r = editor.PasteCopy(call, On(call));
    EXPECT_EQ(r.outcome, CEditResult::Refused);
    EXPECT_EQ(program.ChipCount(), before);
    EXPECT_EQ(editor.Carried(), nullptr);
}

// Blocks sit at most eight inside each other, wherever a chain comes from: the palette, the
// canvas, a paste or a function call; inside a call body the deepest call of the function
// counts. A refusal says why and changes nothing in the program.
enum class Carry { PaletteIf, PaletteDelay, MoveTwoDeep, PasteLoop, CallOfTwoDeep, LoopIntoTwinCall };

struct NestCase {
    const char* name;
    int depth; // LOOPs inside each other under START; the drop goes into the innermost
    Carry carry;
    bool refused;
};

class DropNesting : public FlowEditor, public ::testing::WithParamInterface<NestCase> {};

TEST_P(DropNesting, HoldsEightBlocks)
{
    CChip* inner = start;
    for (int i = 0; i < GetParam().depth; ++i)
        inner = build.Add(inner, Kind::Loop, i == 0 ? 0 : 1);
    CEditResult r;
    switch (GetParam().carry) {
    case Carry::PaletteIf: r = Place(Kind::If, On(inner)); break;
    case Carry::PaletteDelay: r = Place(Kind::Delay, On(inner)); break;
    case Carry::MoveTwoDeep: {
        CChip* head = build.Float(Kind::While, 800, 300);
        build.Add(head, Kind::If, 1);
        ASSERT_EQ(editor.ClickCanvas(Centre(head)).what, CCanvasHit::Picked);
        r = editor.Drop(On(inner));
        break;
    }
    case Carry::PasteLoop: r = editor.PasteCopy(inner, On(inner)); break;
    case Carry::CallOfTwoDeep: {
        ASSERT_EQ(Place(Kind::Call, {800, 300}, "WALK").outcome, CEditResult::Done);
        CChip* call = program.ChainHeads().back();
        ASSERT_EQ(Place(Kind::While, On(call)).outcome, CEditResult::Done);
        ASSERT_EQ(Place(Kind::Rand, On(call->Body()->m_next)).outcome, CEditResult::Done);
        r = Place(1002, On(inner));
        break;
    }
    case Carry::LoopIntoTwinCall: {
        build.AddCall(inner, "WALK", inner == start ? 0 : 1);
        CChip* twin = build.AddCall(build.Float(Kind::Delay, 800, 300), "WALK");
        r = Place(Kind::Loop, On(twin));
        break;
    }
    }
    char message[128];
    std::snprintf(message, sizeof message, Msg::NestingTooDeep, CProgram::kMaxNesting);
    EXPECT_EQ(r.outcome, GetParam().refused ? CEditResult::Refused : CEditResult::Done);
    EXPECT_EQ(r.message, GetParam().refused ? message : "");
    EXPECT_LE(program.DeepestNesting(), CProgram::kMaxNesting);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropNesting,
    ::testing::Values(NestCase{"IfIntoTheEighthBlock", 8, Carry::PaletteIf, true},
                      NestCase{"IfIntoTheSeventhBlock", 7, Carry::PaletteIf, false},
                      NestCase{"DelayIntoTheEighthBlock", 8, Carry::PaletteDelay, false},
                      NestCase{"TwoDeepChainIntoTheSeventhBlock", 7, Carry::MoveTwoDeep, true},
                      NestCase{"TwoDeepChainIntoTheSixthBlock", 6, Carry::MoveTwoDeep, false},
                      NestCase{"PastedLoopIntoTheEighthBlock", 8, Carry::PasteLoop, true},
                      NestCase{"PastedLoopIntoTheSeventhBlock", 7, Carry::PasteLoop, false},
                      NestCase{"CallOfATwoDeepFunctionIntoTheSeventhBlock", 7, Carry::CallOfTwoDeep, true},
                      NestCase{"CallOfATwoDeepFunctionIntoTheSixthBlock", 6, Carry::CallOfTwoDeep, false},
                      NestCase{"LoopIntoACallWhoseTwinIsInTheEighthBlock", 8, Carry::LoopIntoTwinCall, true},
                      NestCase{"LoopIntoACallWhoseTwinIsInTheSeventhBlock", 7, Carry::LoopIntoTwinCall,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowEditor, BadInputChangesNothing)
{
    CChip* c1 = build.Add(start, Kind::Delay);
    EXPECT_EQ(editor.Drop({300, 300}).outcome, CEditResult::Nothing);
    EXPECT_EQ(editor.Trash().outcome, CEditResult::Nothing);
    EXPECT_EQ(editor.PasteCopy(nullptr, {300, 300}).outcome, CEditResult::Nothing);
    EXPECT_EQ(editor.PasteCopy(start, {300, 300}).outcome, CEditResult::Nothing);
    auto stranger = CChipFactory::Create(Kind::Delay);
    EXPECT_EQ(editor.PasteCopy(stranger.get(), {300, 300}).outcome, CEditResult::Nothing);
    for (int code : {0, 1, 1000, 1002, 1999, 4999, 5997})
        EXPECT_EQ(editor.CreateFromPalette(code, {300, 300}).outcome, CEditResult::Nothing) << code;
    EXPECT_EQ(editor.CreateFromPalette(Kind::Call, {300, 300}, "").outcome, CEditResult::Nothing);
    EXPECT_EQ(program.ChipCount(), 2);
    EXPECT_EQ(start->m_next, c1);

    // While carrying, no second pick and no paste.
    ASSERT_EQ(editor.ClickCanvas(Centre(c1)).what, CCanvasHit::Picked);
    EXPECT_EQ(editor.ClickCanvas(Centre(c1)).what, CCanvasHit::None);
    EXPECT_EQ(editor.PasteCopy(c1, {600, 600}).outcome, CEditResult::Nothing);
    EXPECT_EQ(editor.CreateFromPalette(Kind::Delay, {300, 300}).outcome, CEditResult::Nothing);
}

TEST_F(FlowEditor, AChainNeverLandsInItsOwnBody)
{
    CChip* loop = build.Float(Kind::While, 600, 300);
    CChip* inside = build.Add(loop, Kind::Delay, 1);
    ASSERT_EQ(editor.ClickCanvas(Centre(loop)).what, CCanvasHit::Picked);
    // Dropped a little lower: only its own body would be under it.
    ASSERT_EQ(editor.Drop({641, 370}).outcome, CEditResult::Done);
    EXPECT_EQ(loop->Body()->m_next, inside);
    EXPECT_EQ(inside->m_next, nullptr);
    EXPECT_EQ(loop->m_next->m_kind, Kind::LoopEnd);
    EXPECT_EQ(loop->m_prev, nullptr);
}

TEST_F(FlowEditor, EditedPropertiesInACallBodyReachTheOtherCopies)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    auto* first = static_cast<CCallChip*>(start->m_next);
    ASSERT_EQ(Place(Kind::Delay, On(first)).outcome, CEditResult::Done);
    ASSERT_EQ(Place(1002, {700, 300}).outcome, CEditResult::Done);
    auto* second = static_cast<CCallChip*>(program.ChainHeads().back());
    auto* d = static_cast<CDelayChip*>(first->Body()->m_next);
    d->m_tenths = 42;
    editor.AfterPropertiesEdited(d);
    EXPECT_EQ(static_cast<CDelayChip*>(second->Body()->m_next)->m_tenths, 42);
}

// Every link and rectangle of the program, to tell whether anything changed.
std::vector<int> Shape(const CProgram& program)
{
    std::vector<int> shape;
    for (const auto& chip : program.m_chips) {
        const CRect& r = chip->m_rect;
        shape.insert(shape.end(),
                     {chip->m_kind, program.IndexOf(chip->m_prev), program.IndexOf(chip->m_next), r.left,
                      r.top, r.right, r.bottom});
        for (const CChip* head : {chip->Body(), chip->ElseBody()})
            if (head != nullptr)
                shape.push_back(program.IndexOf(head->m_next));
    }
    return shape;
}

// A program with a bit of everything to aim at: START, DELAY, a LOOP holding two chips,
// an IF with one chip in its yes branch, an ON, a CALL of WALK holding a DELAY, and a
// floating chain of two chips. `carried` picks what the pupil carries.
struct CarryCase {
    const char* name;
    int newKind; // a chip from the palette, or 0 to pick one off the canvas
    const char* picked; // which chip: "top", "body", "bodylast", "floating", "floatingtail"
    friend void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }
};

class CarryPreview : public ::testing::TestWithParam<CarryCase> {
protected:
    struct Built {
        CChip* top;
        CChip* body;
        CChip* bodyLast;
        CChip* floating;
        CChip* floatingTail;
    };
    static Built Build(CProgram& program)
    {
        test::CModelBuilder b{program};
        CChip* start = program.m_startChip;
        CChip* top = b.Add(start, Kind::Delay);
        CChip* loop = b.Add(top, Kind::Loop);
        CChip* body = b.Add(loop, Kind::Delay, 1);
        CChip* bodyLast = b.Add(body, Kind::PortOn);
        CChip* ifChip = b.Add(loop->m_next, Kind::If);
        b.Add(ifChip, Kind::Delay, 1);
        CChip* on = b.Add(ifChip->m_next, Kind::PortOn);
        CCallChip* call = b.AddCall(on, "WALK");
        b.Add(call, Kind::Delay, 1);
        program.SyncFunction(call);
        CChip* floating = b.Float(Kind::Var, 700, 200);
        CChip* floatingTail = b.Add(floating, Kind::Loop);
        program.RelayoutAll();
        return {top, body, bodyLast, floating, floatingTail};
    }
    static CChip* Picked(const Built& built, const std::string& which)
    {
        if (which == "top")
            return built.top;
        if (which == "body")
            return built.body;
        if (which == "bodylast")
            return built.bodyLast;
        if (which == "floating")
            return built.floating;
        return built.floatingTail;
    }
    // Takes up what the case carries, centred at p.
    static bool TakeUp(CFlowEditor& editor, const Built& built, const CarryCase& c, CPoint p)
    {
        if (c.newKind != 0)
            return editor.CreateFromPalette(c.newKind, p).outcome == CEditResult::Done;
        CChip* chip = Picked(built, c.picked);
        return editor.ClickCanvas({chip->m_rect.left + 30, chip->m_rect.bottom - 4}).chip == chip;
    }
};

// Wherever the pupil holds the chip, the place shown is where the drop puts it, a refusal
// shown is a refused drop that changes nothing, and looking never changes anything.
TEST_P(CarryPreview, ShowsWhereTheDropPutsTheChip)
{
    int places = 0, refusals = 0, floating = 0;
    for (int x = 150; x < 900; x += 29) {
        for (int y = 60; y < 760; y += 17) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            CProgram program;
            CFlowEditor editor{program};
            const Built built = Build(program);
            ASSERT_TRUE(TakeUp(editor, built, GetParam(), {x, y}));
            CChip* chip = editor.Carried();
            editor.MoveCarried({x, y});
            const std::vector<int> before = Shape(program);
            const CDropPlace place = editor.FindDrop({x, y});
            ASSERT_EQ(Shape(program), before) << "looking moved something";
            const CEditResult dropped = editor.Drop({x, y});
            if (place.refused) {
                ++refusals;
                EXPECT_EQ(dropped.outcome, CEditResult::Refused);
                EXPECT_EQ(dropped.message, place.message);
                EXPECT_EQ(Shape(program), before);
                EXPECT_EQ(editor.Carried(), chip);
            } else if (place.target == nullptr) {
                ++floating;
                ASSERT_EQ(dropped.outcome, CEditResult::Done);
                EXPECT_EQ(chip->m_prev, nullptr);
            } else {
                ++places;
                ASSERT_EQ(dropped.outcome, CEditResult::Done);
                EXPECT_EQ(chip->m_prev, place.Above());
            }
        }
    }
    // The grid reaches every kind of answer the case can give.
    EXPECT_GT(places, 10);
    EXPECT_GT(floating, 10);
    if (GetParam().newKind == 1002) {
        EXPECT_GT(refusals, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Carried, CarryPreview,
    testing::Values(CarryCase{"NewDelay", Kind::Delay, ""}, CarryCase{"NewIf", Kind::If, ""},
                    CarryCase{"NewCallOfWalk", 1002, ""}, CarryCase{"FlowWithTheRest", 0, "top"},
                    CarryCase{"OutOfALoopBody", 0, "body"}, CarryCase{"LastOfALoopBody", 0, "bodylast"},
                    CarryCase{"FloatingHead", 0, "floating"}, CarryCase{"FloatingTail", 0, "floatingtail"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowEditor, LettingGoPutsAMovedChainBackAndDropsANewChipIntoNothing)
{
    CChip* loop = build.Add(start, Kind::Loop);
    CChip* inside = build.Add(loop, Kind::Delay, 1);
    build.Add(inside, Kind::PortOn);
    CChip* head = build.Float(Kind::Delay, 700, 300);
    build.Add(head, Kind::PortOff);
    const std::vector<int> before = Shape(program);
    const int chips = program.ChipCount();

    // Out of a body, carried far away: back into the body.
    ASSERT_EQ(editor.ClickCanvas(Centre(inside)).chip, inside);
    editor.MoveCarried({600, 650});
    editor.CancelCarry();
    EXPECT_EQ(Shape(program), before);
    EXPECT_EQ(editor.Carried(), nullptr);

    // A floating chain while the canvas scrolled by (-30, 50): where it stood, scrolled.
    ASSERT_EQ(editor.ClickCanvas(Centre(head)).chip, head);
    editor.MoveCarried({400, 500});
    for (CChip* h : program.ChainHeads())
        h->MoveBy(-30, 50);
    const CRect scrolled = CRect{659, 272, 741, 328}.Moved(-30, 50);
    editor.CancelCarry({-30, 50});
    EXPECT_EQ(head->m_rect, scrolled);
    EXPECT_EQ(head->m_next->m_rect.top, scrolled.bottom + 10);
    for (CChip* h : program.ChainHeads())
        h->MoveBy(30, -50);
    EXPECT_EQ(Shape(program), before);

    // A new chip goes into nothing.
    ASSERT_EQ(editor.CreateFromPalette(Kind::While, {500, 500}).outcome, CEditResult::Done);
    editor.CancelCarry();
    EXPECT_EQ(program.ChipCount(), chips);
    EXPECT_EQ(Shape(program), before);
}

TEST_F(FlowEditor, ARefusedMoveLeavesTheChainInItsFlow)
{
    ASSERT_EQ(Place(Kind::Call, Centre(start), "WALK").outcome, CEditResult::Done);
    CChip* call = start->m_next;
    CChip* loop = build.Add(call->m_next, Kind::Loop);
    CChip* inner = build.AddCall(loop, "WALK", 1);
    const std::vector<int> before = Shape(program);
    ASSERT_EQ(editor.ClickCanvas(Centre(inner)).chip, inner);
    editor.MoveCarried(On(call));
    EXPECT_TRUE(editor.FindDrop(On(call)).refused);
    EXPECT_EQ(editor.Drop(On(call)).outcome, CEditResult::Refused);
    EXPECT_EQ(editor.Carried(), inner);
    EXPECT_EQ(loop->Body()->m_next, inner);
    editor.CancelCarry();
    EXPECT_EQ(Shape(program), before);
}

} // namespace
} // namespace tovik
