// Undo and redo in the window, through real events: every change a pupil can make, each
// undone (Ctrl+Z) and redone (Ctrl+Y and Ctrl+Shift+Z, and the two buttons), the project
// text, folds, palette and modified flag coming back exactly; nothing while a chip is
// carried or at 50 %; a new program starts the history again; and 200 random edits undone
// to the start and redone to the end.
#include "editingfixture.h"

#include <random>

#include "core/containerchip.h"
#include "core/delaychip.h"
#include "core/loopchip.h"
#include "core/projectwriter.h"
#include "core/variablechip.h"
#include "editor/canvas/canvasscroller.h"
#include "editor/canvas/imagebutton.h"
#include "editor/document/undocontroller.h"
#include "editor/document/viewupdate.h"
#include "render/sampleprograms.h"

namespace tovik {
namespace {

// What a pupil sees of the program, and what a save would write.
struct CShown {
    // The project text CProjectWriter makes for the program, so two states compare by exactly what
    // a save would write.
    std::string text;
    // One entry per chip in m_chips order, 1 when expanded and 0 when folded; a fold changes only
    // this list, not the text.
    std::vector<int> folds;
    QStringList palette;
    // The defaulted comparison compares all three members, so EXPECT_EQ and ASSERT_NE can take
    // whole states.
    bool operator==(const CShown&) const = default;
};

// Lets gtest print a state that fails a comparison as readable text, folds and palette names.
std::ostream& operator<<(std::ostream& os, const CShown& s)
{
    os << s.text << "\nfolds:";
    for (int f : s.folds)
        os << ' ' << f;
    return os << "\npalette: " << s.palette.join(' ').toStdString();
}

// Each value is one kind of change that Do makes through real events; EditName's table must list
// them in this same order.
enum class Edit {
    DropNew,
    DropIntoElseBranch,
    PickOutOfTheFlow,
    MoveAFloatingChain,
    TrashAChain,
    PropertyOk,
    NewFunction,
    FunctionDeletedWithItsLastCall,
    Paste,
    Fold,
    Unfold,
};

class UndoTest : public EditingFixture {
protected:
    CShown Shown()
    {
        CShown s;
        s.text = CProjectWriter().Write(Program()).project;
        for (const auto& c : Program().m_chips)
            s.folds.push_back(c->IsExpanded());
        s.palette = Palette().FunctionNames();
        return s;
    }
    // The example project, as if just opened.
    void UseExample()
    {
        // The document is told that its program was replaced, as an Open does; the ANewProgram
        // test relies on this starting the undo history again.
        CSamplePrograms::Example(Program());
        m_editor->Document().Replaced();
    }
    // The first chip of the kind in m_chips order, or nullptr; Do relies on the example holding
    // every kind it asks for.
    CChip* First(int kind)
    {
        for (const auto& c : Program().m_chips)
            if (c->m_kind == kind)
                return c.get();
        return nullptr;
    }
    // The chain head at index 1, taken as a chain apart from the flow; at() throws
    // std::out_of_range when there are fewer than two heads.
    CChip* Floating() { return Program().ChainHeads().at(1); }
    static QPoint Icon(const CChip* c)
    {
        // The cast needs a container chip: callers pass a LOOP or a CALL, and RandomEdit passes
        // only chips for which Kind::IsContainer holds.
        const CRect& r = static_cast<const CContainerChip*>(c)->m_iconRect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Key adds Control by default, so these send Ctrl+Z and Ctrl+Y; RedoShifted passes both
    // modifiers itself.
    void Undo() { Key(Qt::Key_Z); }
    void Redo() { Key(Qt::Key_Y); }
    void RedoShifted() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    void Do(Edit e)
    {
        switch (e) {
        case Edit::DropNew:
            Pick(Kind::Delay);
            Click(DropOn(Start()));
            break;
        // An x 10 pixels inside the IF's right edge makes DropOn pick the IF's right half.
        case Edit::DropIntoElseBranch: {
            CChip* cond = First(Kind::If);
            Pick(Kind::PortOn);
            Click(DropOn(cond, cond->m_rect.right - 10));
            break;
        }
        // The LOOP is picked by its lower part and put down at a point the test takes as empty
        // canvas.
        case Edit::PickOutOfTheFlow:
            Click(Body(First(Kind::Loop)));
            Click({700, 520});
            break;
        case Edit::MoveAFloatingChain:
            Click(Body(Floating()));
            Click({820, 300});
            break;
        // One yes is queued before the click, since the trash's question shows during that click.
        case Edit::TrashAChain:
            Click(Body(First(Kind::If)));
            m_answers = {true};
            Click(Trash());
            break;
        case Edit::PropertyOk:
            EditWith(BoxOf(Floating()), [](CChip& c) { static_cast<CDelayChip&>(c).m_tenths = 42; });
            break;
        // The dialog's driver must be set up before the pick opens it; 1001 goes to page 1, index
        // 0 by Pick's code % 1000 - 1.
        case Edit::NewFunction:
            AnswerNewFunction(QStringLiteral("JUMP"));
            Pick(1001);
            Click(DropOn(Start()));
            break;
        case Edit::FunctionDeletedWithItsLastCall:
            Click(Body(First(Kind::Call)));
            // Two yes answers, for the two questions this trash is expected to ask.
            m_answers = {true, true};
            Click(Trash());
            break;
        // The pointer's place picks both what Ctrl+C copies and where Ctrl+V pastes, so each key
        // follows a MoveTo.
        case Edit::Paste:
            MoveTo(Body(Floating()));
            Key(Qt::Key_C);
            MoveTo(DropOn(Start()));
            Key(Qt::Key_V);
            break;
        case Edit::Fold: Click(Icon(First(Kind::Loop))); break;
        case Edit::Unfold: Click(Icon(First(Kind::Call))); break;
        }
    }
};

std::string EditName(Edit e)
{
    static const char* const names[] = {"DropNew",
                                        "DropIntoElseBranch",
                                        "PickOutOfTheFlow",
                                        "MoveAFloatingChain",
                                        "TrashAChain",
                                        "PropertyOk",
                                        "NewFunction",
                                        "FunctionDeletedWithItsLastCall",
                                        "Paste",
                                        "Fold",
                                        "Unfold"};
    // Indexed by the enum's value, so the table must hold every Edit in declaration order.
    return names[static_cast<int>(e)];
}

class UndoTable : public UndoTest, public testing::WithParamInterface<Edit> {};

TEST_P(UndoTable, UndoneAndRedoneExactly)
{
    ASSERT_TRUE(m_active) << "keys need the window active";
    UseExample();
    const CShown before = Shown();
    EXPECT_FALSE(m_editor->Document().History().CanUndo());

    Do(GetParam());
    // A chip still carried would block the undo that follows, as NothingIsUndone shows.
    ASSERT_EQ(m_view->CarryState(), CCarry::Idle);
    // The offscreen platform leaves no window active after a dialog; a desktop gives the
    // activation back to the window.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get(), 1000));
    const CShown after = Shown();
    ASSERT_NE(after, before) << "the edit changed nothing";
    // False for an edit that changes only folds, such as Fold.
    const bool changesTheFile = after.text != before.text;
    EXPECT_EQ(Program().m_modified, changesTheFile) << "a fold is not written to the file";

    Undo();
    EXPECT_EQ(Shown(), before);
    // Undoing back to the opened program clears the modified flag, even though a change was made.
    EXPECT_FALSE(Program().m_modified) << "back at the program as opened";
    Redo();
    EXPECT_EQ(Shown(), after);
    EXPECT_EQ(Program().m_modified, changesTheFile);
    Undo();
    EXPECT_EQ(Shown(), before);
    RedoShifted();
    EXPECT_EQ(Shown(), after);
    // With nothing ahead, a redo leaves the state as it is.
    Redo();
    EXPECT_EQ(Shown(), after) << "nothing more to redo";
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoTable,
                         testing::Values(Edit::DropNew, Edit::DropIntoElseBranch, Edit::PickOutOfTheFlow,
                                         Edit::MoveAFloatingChain, Edit::TrashAChain, Edit::PropertyOk,
                                         Edit::NewFunction, Edit::FunctionDeletedWithItsLastCall, Edit::Paste,
                                         Edit::Fold, Edit::Unfold),
                         [](const auto& info) { return EditName(info.param); });

TEST_F(UndoTest, TheTwoButtonsUndoAndRedoAndShowWhenTheyCan)
{
    UseExample();
    CImageButton* undo = m_view->UndoButton(false);
    // The argument picks the button: false gives undo, true gives redo.
    CImageButton* redo = m_view->UndoButton(true);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    const CShown before = Shown();
    Do(Edit::DropNew);
    const CShown after = Shown();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(Shown(), after);
    // Switching to 50 % turns the undo button off even though a step remains.
    Click(CZoomSwitch::kButton50.center());
    EXPECT_FALSE(undo->isEnabled()) << "nothing is edited at 50 %";
}

TEST_F(UndoTest, NothingIsUndoneWhileAChipIsCarriedOrAtHalfSize)
{
    ASSERT_TRUE(m_active);
    UseExample();
    Do(Edit::DropNew);
    const CShown after = Shown();
    // The PortON chip stays carried, so Ctrl+Z is refused and CarryState stays NewChip.
    Pick(Kind::PortOn);
    Undo();
    EXPECT_EQ(m_view->CarryState(), CCarry::NewChip);
    EXPECT_EQ(Shown(), after);
    m_answers = {true};
    // The yes answer lets the trash take the carried chip, leaving nothing carried before the zoom
    // test.
    Click(Trash());
    Click(CZoomSwitch::kButton50.center());
    ASSERT_EQ(m_view->Zoom(), 2);
    Undo();
    EXPECT_EQ(Shown(), after);
    Click(CZoomSwitch::kButton100.center());
    // Back at 100 % the DELAY drop is undone again, so the state differs from after.
    Undo();
    EXPECT_NE(Shown(), after);
}

TEST_F(UndoTest, ANewProgramStartsTheHistoryAgainAndTheScrollPlaceStays)
{
    ASSERT_TRUE(m_active);
    UseExample();
    Do(Edit::DropNew);
    // Resetting the program clears the history, so the Undo below finds nothing and the example's
    // 14 chips stay.
    UseExample(); // as Open does
    Undo();
    EXPECT_EQ(Program().ChipCount(), 14) << "the opened program stays";

    Do(Edit::MoveAFloatingChain);
    const CRect floating = Floating()->m_rect;
    const CRect start = Start()->m_rect;
    // Scrolled a little: what comes back stands where the scroll put the rest.
    Wheel({600, 400}, -120);
    const CRect scrolledStart = Start()->m_rect;
    ASSERT_NE(scrolledStart, start);
    const QPoint offset = m_view->Scroller().Offset();
    const int thumb = m_view->Bars().m_vThumbY;
    Undo();
    Redo();
    EXPECT_EQ(Start()->m_rect, scrolledStart);
    // The scroll bars still tell where the chips stand, so scrolling back reaches the start.
    EXPECT_EQ(m_view->Scroller().Offset(), offset);
    EXPECT_EQ(m_view->Bars().m_vThumbY, thumb);
    // A restored chip shifts by the scroll's delta: if START's top went from 100 to 40, the
    // floating chain's top moves by -60 as well.
    EXPECT_EQ(Floating()->m_rect,
              floating.Moved(scrolledStart.left - start.left, scrolledStart.top - start.top));
}

// ---- 200 random edits through real events ----

class RandomUndoTest : public UndoTest {
protected:
    // A uniform number from 0 to n - 1 from the seeded generator; the using line keeps the palette
    // Pick(code, hold) visible next to it.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    using UndoTest::Pick;
    // Chips a click on their lower part picks, inside the canvas.
    std::vector<CChip*> Pickable()
    {
        std::vector<CChip*> chips;
        for (const auto& c : Program().m_chips) {
            const QPoint p = Body(c.get());
            // The canvas less 40 pixels on the right and 60 at the bottom, and the hit test must
            // find this very chip, so a covered chip is never chosen.
            if (CViewLayout::kCanvas.adjusted(0, 0, -40, -60).contains(p) &&
                Program().HitTestAll({p.x(), p.y()}) == c.get())
                chips.push_back(c.get());
        }
        return chips;
    }
    CChip* AnyOf(const std::vector<CChip*>& chips)
    {
        // nullptr on an empty list, which each caller checks before using the chip.
        return chips.empty() ? nullptr : chips[static_cast<size_t>(Pick(static_cast<int>(chips.size())))];
    }
    // Onto a chip that is shown, or onto empty canvas.
    QPoint Target()
    {
        // One time in four, or when nothing can be picked, the target is empty canvas.
        CChip* c = Pick(4) == 0 ? nullptr : AnyOf(Pickable());
        // A drop point below y 690 counts as out of reach; the fallback x lies in 450..899 and y
        // in 120..639.
        if (c == nullptr || DropOn(c).y() > 690)
            return {450 + Pick(450), 120 + Pick(520)};
        // Pick(30) - 15 gives an offset of -15..14 around the chip's centre.
        return DropOn(c, Centre(c).x() + Pick(30) - 15);
    }
    void RandomEdit()
    {
        static const int kinds[] = {Kind::Delay, Kind::PortOn, Kind::Var, Kind::Loop, Kind::While, Kind::If};
        // Seven cases, with a new chip weighted twice: new chip, move, trash, fold, property, and
        // copy then paste as the default.
        switch (Pick(7)) {
        case 0:
        case 1:
            // Qualified, since with one argument both the random Pick and the palette Pick would
            // match.
            UndoTest::Pick(kinds[Pick(6)]);
            Click(Target());
            break;
        case 2:
            if (CChip* c = AnyOf(Pickable())) {
                Click(Body(c));
                Click(Target());
            }
            break;
        case 3:
            if (CChip* c = AnyOf(Pickable())) {
                Click(Body(c));
                // The first yes confirms the trash; the second, yes or no at random, answers a
                // second question if one comes.
                m_answers = {true, Pick(2) == 0};
                Click(Trash());
            }
            break;
        case 4:
            for (CChip* c : Pickable())
                if (Kind::IsContainer(c->m_kind) && CViewLayout::kCanvas.contains(Icon(c))) {
                    Click(Icon(c));
                    break;
                }
            break;
        case 5:
            for (CChip* c : Pickable())
                if (c->m_kind == Kind::Delay || c->m_kind == Kind::Loop || c->m_kind == Kind::Var) {
                    // 1..100 fits both the uint8_t fields and the int8_t one.
                    const int value = Pick(100) + 1;
                    EditWith(BoxOf(c), [value](CChip& chip) {
                        if (chip.m_kind == Kind::Delay)
                            static_cast<CDelayChip&>(chip).m_tenths = static_cast<uint8_t>(value);
                        else if (chip.m_kind == Kind::Loop)
                            static_cast<CLoopChip&>(chip).m_count = static_cast<uint8_t>(value);
                        else
                            static_cast<CVariableChip&>(chip).m_value = static_cast<int8_t>(value);
                    });
                    break;
                }
            break;
        default:
            if (CChip* c = AnyOf(Pickable())) {
                MoveTo(Body(c));
                Key(Qt::Key_C);
                MoveTo(Target());
                Key(Qt::Key_V);
            }
            break;
        }
        // A refused drop leaves the chip carried: the pupil trashes it.
        if (IsCarryingChip(m_view->CarryState())) {
            m_answers = {true, false};
            Click(Trash());
        }
        // Answers left over must not answer a later question.
        m_answers.clear();
    }

    // A fixed seed makes the 200 edits the same on every run.
    std::mt19937 m_rng{15};
};

TEST_F(RandomUndoTest, TwoHundredEditsUndoneToTheStartAndRedoneToTheEnd)
{
    ASSERT_TRUE(m_active);
    UseExample();
    // states[0] is the program as opened; a new state is appended only when an edit changed what
    // is shown.
    std::vector<CShown> states{Shown()};
    for (int edit = 0; edit < 200; ++edit) {
        RandomEdit();
        CShown now = Shown();
        // An edit that changes nothing, such as a refused drop that was trashed, adds no undo
        // step, so it adds no state either.
        if (now != states.back())
            states.push_back(std::move(now));
    }
    ASSERT_GT(states.size(), 120u) << "most edits change the program";
    // One undo step per recorded change, so for example 150 states means 149 steps.
    EXPECT_EQ(m_editor->Document().History().UndoSteps(), states.size() - 1) << "one step per change";
    // i runs from size - 2 down to 0, so each Undo is checked against the state before it.
    for (size_t i = states.size() - 1; i-- > 0;) {
        Undo();
        ASSERT_EQ(Shown(), states[i]) << "undone to step " << i;
    }
    // Undoing every step returns to the program as opened, which is not modified.
    EXPECT_FALSE(Program().m_modified);
    for (size_t i = 1; i < states.size(); ++i) {
        Redo();
        ASSERT_EQ(Shown(), states[i]) << "redone to step " << i;
    }
}

} // namespace
} // namespace tovik
