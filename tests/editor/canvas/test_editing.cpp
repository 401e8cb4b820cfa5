// Mouse and key work on the editor window through real events on the offscreen view: picks
// from the palette, drops into flows, bodies and IF branches, the trash and its questions,
// the scroll bars, the wheel, the edge bands, the zoom switch, copy and paste. The editing
// rules themselves are the flow editor's and are checked in the core; these check that
// events reach them and that the window follows.
#include "editingfixture.h"

#include "core/chipfactory.h"
#include "core/containerchip.h"
#include "core/delaychip.h"
#include "editor/art/viewart.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/mouseediting.h"
#include "editor/canvas/picturewidget.h"
#include "render/sampleprograms.h"

namespace tovik {
namespace {

class EditingTest : public EditingFixture {
protected:
    // START followed by `n` DELAY chips of 0.1 s, 0.2 s, ...
    std::vector<CChip*> Delays(int n)
    {
        std::vector<CChip*> chips;
        CChip* at = Start();
        for (int i = 0; i < n; ++i) {
            auto* d = static_cast<CDelayChip*>(Program().Adopt(CChipFactory::Create(Kind::Delay)));
            d->m_tenths = static_cast<uint8_t>(i + 1);
            at->InsertChain(d, 0);
            at = d;
            chips.push_back(d);
        }
        Program().RelayoutAll();
        m_view->update();
        return chips;
    }
    // Every chip's rectangle, in list order.
    std::vector<CRect> Rects()
    {
        std::vector<CRect> r;
        for (const auto& c : Program().m_chips)
            r.push_back(c->m_rect);
        return r;
    }
};

TEST_F(EditingTest, DelayPickedAndDroppedOnStartMovesTheRestDown)
{
    CSamplePrograms::Example(Program());
    m_editor->Document().Replaced();
    EXPECT_EQ(Palette().FunctionNames(), QStringList{QStringLiteral("TURN")});
    std::vector<std::pair<CChip*, CRect>> flow;
    for (CChip* c = Start()->m_next; c != nullptr; c = c->m_next)
        flow.emplace_back(c, c->m_rect);
    CChip* floating = Program().ChainHeads().at(1);
    const CRect floatingRect = floating->m_rect;

    Pick(Kind::Delay);
    EXPECT_EQ(m_view->PaletteCode(), Kind::Delay);
    EXPECT_EQ(m_view->CarryState(), CCarry::NewChip);
    ASSERT_NE(m_view->Carried(), nullptr);
    EXPECT_EQ(m_view->Carried()->m_kind, Kind::Delay);
    MoveTo({600, 400});
    EXPECT_LE((Centre(m_view->Carried()) - QPoint(600, 400)).manhattanLength(), 1);
    EXPECT_EQ(m_view->cursor().hotSpot(), m_view->Editing().DragCursor().hotSpot());

    Click(Centre(Start()));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(m_view->Carried(), nullptr);
    ASSERT_EQ(Start()->m_next->m_kind, Kind::Delay);
    for (auto& [chip, before] : flow)
        EXPECT_EQ(chip->m_rect, before.Moved(0, 66)) << "kind " << chip->m_kind;
    EXPECT_EQ(floating->m_rect, floatingRect);
    EXPECT_TRUE(Program().m_modified);
    EXPECT_TRUE(m_asked.empty());
}

class IfHalfTest : public EditingTest, public testing::WithParamInterface<bool> {};

TEST_P(IfHalfTest, DropOnAHalfOfAnIfGoesIntoThatBranch)
{
    const bool left = GetParam();
    Pick(Kind::If);
    Click(Centre(Start()));
    CChip* cond = Start()->m_next;
    ASSERT_EQ(cond->m_kind, Kind::If);

    Pick(Kind::PortOn);
    const CChip* on = m_view->Carried();
    Click(DropOn(cond, left ? cond->m_rect.left + 15 : cond->m_rect.right - 15));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(cond->Body()->m_next, left ? on : nullptr);
    EXPECT_EQ(cond->ElseBody()->m_next, left ? nullptr : on);
}

INSTANTIATE_TEST_SUITE_P(Halves, IfHalfTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Left" : "Right"; });

TEST_F(EditingTest, DropOnACollapsedWhileGoesAfterItsMarker)
{
    Pick(Kind::While);
    Click(Centre(Start()));
    auto* loop = static_cast<CContainerChip*>(Start()->m_next);
    ASSERT_EQ(loop->m_kind, Kind::While);
    // The expand icon folds the body and picks nothing.
    const CRect icon = loop->m_iconRect;
    Click({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
    EXPECT_EQ(loop->m_expanded, 0);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);

    Pick(Kind::Delay);
    const CChip* delay = m_view->Carried();
    Click(DropOn(loop));
    ASSERT_EQ(loop->m_next->m_kind, Kind::LoopEnd);
    EXPECT_EQ(loop->m_next->m_next, delay);
    EXPECT_EQ(loop->Body()->m_next, nullptr);
}

TEST_F(EditingTest, PickingTheSecondOfFourCarriesTheRest)
{
    std::vector<CChip*> d = Delays(4);
    ASSERT_NE(m_view->Editing().BoxCursor().hotSpot(), m_view->Editing().DragCursor().hotSpot());
    // Over a property box the box cursor shows; a click there edits the chip.
    MoveTo(BoxOf(d[0]));
    EXPECT_EQ(m_view->cursor().hotSpot(), m_view->Editing().BoxCursor().hotSpot());
    EditWith(BoxOf(d[0]), [](CChip& chip) { static_cast<CDelayChip&>(chip).m_tenths = 42; });
    EXPECT_EQ(static_cast<CDelayChip*>(d[0])->m_tenths, 42);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);

    Click(Body(d[1]));
    EXPECT_EQ(m_view->CarryState(), CCarry::MovedChip);
    EXPECT_EQ(m_view->Carried(), d[1]);
    MoveTo({700, 300});
    EXPECT_EQ(d[2]->m_rect.top, d[1]->m_rect.bottom + 10);
    Click({700, 300});
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Start()->m_next, d[0]);
    EXPECT_EQ(d[0]->m_next, nullptr);
    EXPECT_EQ(d[1]->m_prev, nullptr);
    EXPECT_EQ(d[1]->m_next, d[2]);
    EXPECT_EQ(d[3]->m_prev, d[2]);
    EXPECT_EQ(Program().ChainHeads().size(), 2u);
    EXPECT_LE((Centre(d[1]) - QPoint(700, 300)).manhattanLength(), 1);
}

// A new function through the palette's New button, a CALL of it refused inside a CALL
// body, and the trash asking about the function once its last CALL goes.
TEST_F(EditingTest, FunctionsCallsAndTheTrash)
{
    AnswerNewFunction(QStringLiteral("move"));
    Pick(1001);
    ASSERT_EQ(m_view->CarryState(), CCarry::NewChip);
    EXPECT_EQ(m_view->Carried()->m_kind, Kind::Call);
    ASSERT_EQ(Program().m_functions.size(), 1u);
    EXPECT_EQ(Program().m_functions[0]->m_name, "MOVE");
    EXPECT_EQ(Palette().FunctionNames(), QStringList{QStringLiteral("MOVE")});
    Click(Centre(Start()));
    CChip* call = Start()->m_next;
    ASSERT_EQ(call->m_kind, Kind::Call);

    // A cancelled name dialog carries nothing.
    AnswerNewFunction(QStringLiteral("JUMP"), false);
    Pick(1001);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(m_view->PaletteCode(), 0);
    EXPECT_EQ(Program().m_functions.size(), 1u);

    Pick(1002);
    ASSERT_EQ(m_view->CarryState(), CCarry::NewChip);
    const CChip* second = m_view->Carried();
    Click(DropOn(call)); // the first CALL is expanded: its body would take it
    EXPECT_EQ(m_view->CarryState(), CCarry::NewChip);
    EXPECT_EQ(m_view->Carried(), second);
    EXPECT_EQ(call->Body()->m_next, nullptr);
    EXPECT_TRUE(m_asked.empty());

    // Clicks on the palette off the trash keep it carried; the trash asks, No keeps it too.
    Click({80, 300});
    EXPECT_EQ(m_view->Carried(), second);
    Click(Trash());
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Delete Chips ?")});
    EXPECT_EQ(m_view->Carried(), second);
    // Yes deletes it; another CALL of MOVE remains, so the function is not asked about.
    m_answers = {true};
    Click(Trash());
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(Program().ChipCount(), 3);

    // The last CALL: "Delete Function ?", and No keeps the function in the palette.
    Click(Body(call));
    ASSERT_EQ(m_view->CarryState(), CCarry::MovedChip);
    m_answers = {true, false};
    Click(Trash());
    EXPECT_EQ(m_asked.back(), QStringLiteral("Delete Function ?"));
    EXPECT_EQ(Program().ChipCount(), 1);
    EXPECT_EQ(Program().m_functions.size(), 1u);
    EXPECT_EQ(Palette().FunctionNames(), QStringList{QStringLiteral("MOVE")});

    // A new CALL of it trashed with Yes twice removes it from the program and the palette.
    Pick(1002);
    m_answers = {true, true};
    Click(Trash());
    EXPECT_EQ(m_asked.back(), QStringLiteral("Delete Function ?"));
    EXPECT_TRUE(Program().m_functions.empty());
    EXPECT_TRUE(Palette().FunctionNames().isEmpty());
    EXPECT_EQ(Program().ChipCount(), 1);
}

TEST_F(EditingTest, PaletteCodesArrowsWheelAndThumb)
{
    ASSERT_EQ(Palette().OpenPage(), 2);
    // The Chips page scrolls three items at most, 61 pixels a step.
    for (int i = 0; i < 4; ++i)
        Click({128, 388});
    EXPECT_EQ(Palette().FirstItem(), 3);
    EXPECT_EQ(Palette().ThumbRect().top, 359);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    // The wheel left of x 140 turns the palette, not the canvas.
    const CRect start = Start()->m_rect;
    Wheel({100, 300}, 120);
    EXPECT_EQ(Palette().FirstItem(), 2);
    EXPECT_EQ(Start()->m_rect, start);
    EXPECT_EQ(Bars().m_vThumbY, Panbar::kTopLimit);
    // Slot 1 now shows Voice.
    Click(Slot(2, 1));
    EXPECT_EQ(m_view->PaletteCode(), Kind::Voice);
    ASSERT_NE(m_view->Carried(), nullptr);
    EXPECT_EQ(m_view->Carried()->m_kind, Kind::Voice);
    m_answers = {true};
    Click(Trash());
    EXPECT_EQ(m_view->Carried(), nullptr);

    // An empty slot answers a code but creates nothing.
    OpenPage(3);
    EXPECT_EQ(m_view->PaletteCode(), 3000);
    Click(Slot(3, 2));
    EXPECT_EQ(m_view->PaletteCode(), 3002);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(m_view->Carried(), nullptr);

    // The thumb is dragged in carry state 7.
    OpenPage(2);
    Press({126, 185});
    EXPECT_EQ(m_view->CarryState(), CCarry::PaletteThumb);
    DragTo({126, 285});
    EXPECT_EQ(Palette().ThumbRect().top, 276);
    EXPECT_EQ(Palette().FirstItem(), 1);
    Release({126, 285});
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
}

TEST_F(EditingTest, ScrollBarsWheelAndEdgeBandsMoveTheChips)
{
    const CRect start = Start()->m_rect;
    // The chips stand where the thumbs say: 10 pixels a vertical, 6 a horizontal position.
    auto scrolled = [&] {
        return start.Moved(-(Bars().m_hThumbX - Panbar::kLeftLimit) * 6,
                           -(Bars().m_vThumbY - Panbar::kTopLimit) * 10);
    };
    Click({1010, 725}); // down arrow
    EXPECT_EQ(Bars().m_vThumbY, 90);
    EXPECT_EQ(Start()->m_rect, scrolled());
    EXPECT_EQ(Bars().m_pressed, Panbar::Nothing);

    // Held down: once at once, then again every 70 ms after 200 ms, until released.
    Press({1010, 725});
    EXPECT_EQ(Bars().m_vThumbY, 95);
    EXPECT_EQ(Bars().m_pressed, Panbar::Down);
    QTest::qWait(450);
    EXPECT_GE(Bars().m_vThumbY, 105);
    Release({1010, 725});
    const int held = Bars().m_vThumbY;
    EXPECT_FALSE(m_view->Scroller().DelayTimer().isActive());
    EXPECT_FALSE(m_view->Scroller().RepeatTimer().isActive());
    QTest::qWait(150);
    EXPECT_EQ(Bars().m_vThumbY, held);
    EXPECT_EQ(Bars().m_pressed, Panbar::Nothing);
    EXPECT_EQ(Start()->m_rect, scrolled());

    // Wheel over the canvas; with Shift sideways, and not past the left end.
    Wheel({500, 400}, -120);
    EXPECT_EQ(Bars().m_vThumbY, held + 5);
    Wheel({500, 400}, 120, Qt::ShiftModifier);
    EXPECT_EQ(Bars().m_hThumbX, Panbar::kLeftLimit);
    Wheel({500, 400}, -120, Qt::ShiftModifier);
    EXPECT_EQ(Bars().m_hThumbX, Panbar::kLeftLimit + 5);
    EXPECT_EQ(Start()->m_rect, scrolled());

    // Dragging the vertical thumb (carry state 5).
    const int top = Bars().m_vThumbY;
    Press({1010, top + 10});
    EXPECT_EQ(m_view->CarryState(), CCarry::VThumb);
    DragTo({1010, top + 30});
    EXPECT_EQ(Bars().m_vThumbY, top + 20);
    Release({1010, top + 30});
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Bars().m_pressed, Panbar::Nothing);
    EXPECT_EQ(Start()->m_rect, scrolled());

    // Carrying a chip into the edge bands scrolls and puts the pointer back inside.
    Pick(Kind::Delay);
    const int v = Bars().m_vThumbY;
    MoveTo({500, 90});
    EXPECT_EQ(Bars().m_vThumbY, v - 5);
    EXPECT_TRUE(WaitForMove(QPoint(500, 110)));
    EXPECT_EQ(PointerDesign(), QPoint(500, 110));
    EXPECT_LE((Centre(m_view->Carried()) - QPoint(500, 110)).manhattanLength(), 1);
    MoveTo({500, 720});
    EXPECT_EQ(Bars().m_vThumbY, v);
    EXPECT_TRUE(WaitForMove(QPoint(500, 699)));
    EXPECT_EQ(PointerDesign(), QPoint(500, 699));
    MoveTo({980, 400});
    EXPECT_EQ(Bars().m_hThumbX, Panbar::kLeftLimit + 10);
    EXPECT_TRUE(WaitForMove(QPoint(969, 400)));
    EXPECT_EQ(PointerDesign(), QPoint(969, 400));
    EXPECT_EQ(Start()->m_rect, scrolled());
    // At the start of the bar the band does not scroll, but the pointer goes back all the same.
    Wheel({500, 400}, 120, Qt::ShiftModifier);
    Wheel({500, 400}, 120, Qt::ShiftModifier);
    ASSERT_EQ(Bars().m_hThumbX, Panbar::kLeftLimit);
    const CRect before = Start()->m_rect;
    MoveTo({30, 400});
    EXPECT_EQ(Bars().m_hThumbX, Panbar::kLeftLimit);
    EXPECT_EQ(Start()->m_rect, before);
    EXPECT_TRUE(WaitForMove(QPoint(61, 400)));
    EXPECT_EQ(PointerDesign(), QPoint(61, 400));
}

TEST_F(EditingTest, FiftyPercentAndBackRestoresEveryChip)
{
    CSamplePrograms::Example(Program());
    m_editor->Document().Replaced();
    const std::vector<CRect> before = Rects();
    Click({1010, 725}); // scrolled down and right first
    Click({944, 755});
    ASSERT_NE(Rects(), before);

    Click(CZoomSwitch::kButton50.center());
    EXPECT_EQ(m_view->Zoom(), 2);
    EXPECT_EQ(m_view->ZoomSwitch().m_state, 2);
    EXPECT_EQ(Start()->m_rect.Width(), before[0].Width() / 2);
    EXPECT_EQ(Bars().m_vThumbY, Panbar::kTopLimit);
    EXPECT_EQ(Bars().m_hThumbX, Panbar::kLeftLimit);
    EXPECT_EQ(Bars().VThumbLength(), 128);
    for (int b = 0; b < CViewLayout::ButtonCount; ++b)
        EXPECT_FALSE(m_view->Button(CViewLayout::Button(b))->isEnabled()) << b;
    for (auto w : {CViewLayout::File, CViewLayout::Rs232, CViewLayout::Mode})
        EXPECT_FALSE(m_view->Word(w)->isEnabled());
    EXPECT_TRUE(m_view->Word(CViewLayout::Help)->isEnabled());
    // Palette and canvas do not react at 50 %.
    Click({60, G::TabTop(3, 2) + 20});
    EXPECT_EQ(Palette().OpenPage(), 2);
    Click(Body(Program().ChainHeads().at(1)));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);

    Click(CZoomSwitch::kButton100.center());
    EXPECT_EQ(m_view->Zoom(), 1);
    EXPECT_EQ(Rects(), before);
    EXPECT_EQ(Bars().VThumbLength(), 64);
    for (auto b : {CViewLayout::Blank, CViewLayout::Www, CViewLayout::Exit})
        EXPECT_TRUE(m_view->Button(b)->isEnabled());
    EXPECT_FALSE(m_view->Button(CViewLayout::Down)->isEnabled()); // no robot here
    EXPECT_TRUE(m_view->Word(CViewLayout::File)->isEnabled());
}

TEST_F(EditingTest, CopyAndPaste)
{
    ASSERT_TRUE(m_active);
    std::vector<CChip*> d = Delays(1);
    static_cast<CDelayChip*>(d[0])->m_tenths = 15;
    MoveTo(Body(d[0]));
    Key(Qt::Key_C);
    EXPECT_EQ(m_view->CopyPoint(), (CPoint{W(Body(d[0])).x(), W(Body(d[0])).y()}));
    MoveTo(DropOn(d[0]));
    Key(Qt::Key_V);
    ASSERT_NE(d[0]->m_next, nullptr);
    EXPECT_EQ(d[0]->m_next->m_kind, Kind::Delay);
    EXPECT_EQ(static_cast<CDelayChip*>(d[0]->m_next)->m_tenths, 15);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Program().ChipCount(), 3);

    // From empty canvas nothing is pasted.
    MoveTo({800, 600});
    Key(Qt::Key_C);
    MoveTo(DropOn(d[0]->m_next));
    Key(Qt::Key_V);
    EXPECT_EQ(Program().ChipCount(), 3);
    EXPECT_TRUE(m_asked.empty());

    // Nor while a chip is carried.
    MoveTo(Body(d[0]));
    Key(Qt::Key_C);
    Pick(Kind::Delay);
    MoveTo({700, 500});
    Key(Qt::Key_V);
    EXPECT_EQ(Program().ChipCount(), 3);
    EXPECT_EQ(m_view->CarryState(), CCarry::NewChip);
}

TEST_F(EditingTest, ProjectFunctionsAppearInThePaletteAndGoWithTheProgram)
{
    ASSERT_TRUE(m_editor->OpenProjectFile(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj")));
    EXPECT_EQ(Palette().FunctionNames(), QStringList{QStringLiteral("TURN")});
    OpenPage(1);
    Click(Slot(1, 2));
    ASSERT_NE(m_view->Carried(), nullptr);
    EXPECT_EQ(m_view->Carried()->m_kind, Kind::Call);
    // A program that cannot be read lets go of the carried chip and changes nothing else.
    EXPECT_FALSE(m_editor->OpenProjectFile(QStringLiteral("/nonexistent/NONE.rpj")));
    EXPECT_EQ(m_view->Carried(), nullptr);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Palette().FunctionNames(), QStringList{QStringLiteral("TURN")});
    // A new program takes its functions from the palette.
    m_editor->Project().NewProject();
    EXPECT_TRUE(Palette().FunctionNames().isEmpty());
    EXPECT_EQ(Palette().m_itemCount, 1);
}

} // namespace
} // namespace tovik
