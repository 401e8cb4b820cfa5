// Undo and redo: a snapshot gives back exactly the program it was taken of (chips, their
// places, folds, order, functions, variables), whatever the scroll place, and the history
// steps through them with the modified flag following the saved state. Random edits made
// with the editing rules are undone to the start and redone to the end.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "core/callchip.h"
#include "core/containerchip.h"
#include "core/delaychip.h"
#include "core/floweditor.h"
#include "core/loopchip.h"
#include "core/programsnapshot.h"
#include "core/projectwriter.h"
#include "core/undohistory.h"
#include "core/variablechip.h"
#include "core/whilechip.h"
#include "modelbuilder.h"

namespace tovik {
namespace {

// Everything a pupil can see or a save or download can use.
struct CState {
    std::string text;
    std::vector<CVariable> variables;
    std::vector<std::string> functions;
    std::vector<std::tuple<int, CRect, int>> chips; // kind, place, expanded, in list order

    bool operator==(const CState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CState& s)
{
    os << s.text << "\nvariables:";
    for (const auto& v : s.variables)
        os << ' ' << v.m_name << '=' << int(v.m_value);
    os << "\nfunctions:";
    for (const auto& f : s.functions)
        os << ' ' << f;
    os << "\nchips (kind left top expanded):";
    for (const auto& [kind, r, expanded] : s.chips)
        os << "\n  " << kind << ' ' << r.left << ' ' << r.top << ' ' << expanded;
    return os;
}

CState StateOf(CProgram& program)
{
    CState s;
    s.text = CProjectWriter().Write(program).project;
    program.RebuildVariables();
    s.variables = program.m_variables;
    for (const auto& f : program.m_functions)
        s.functions.push_back(f->m_name);
    // Chips inside a folded container are not shown; their places are laid out anew when it
    // unfolds.
    std::set<const CChip*> hidden;
    std::function<void(const CChip*, bool)> walk = [&](const CChip* c, bool hide) {
        for (; c != nullptr; c = c->m_next) {
            if (hide)
                hidden.insert(c);
            for (const CChip* head : {c->Body(), c->ElseBody()})
                if (head != nullptr)
                    walk(head->m_next, hide || !c->IsExpanded());
        }
    };
    for (const CChip* head : program.ChainHeads())
        walk(head, false);
    for (const auto& c : program.m_chips)
        s.chips.emplace_back(c->m_kind, hidden.contains(c.get()) ? CRect{} : c->m_rect, c->IsExpanded());
    return s;
}

class ProgramSnapshot : public testing::Test {
protected:
    // A program whose list order differs from the file's, with folds, calls, functions,
    // floating chains and a condition on a variable no VAR chip declares any more.
    void BuildRichProgram()
    {
        auto* late = static_cast<CVariableChip*>(build.Add(Start(), Kind::Var));
        late->m_name = "A";
        late->m_value = 5;
        // Joins the list after the first, but stands before it: the first one in the flow
        // gives A its value.
        auto* early = static_cast<CVariableChip*>(build.Add(Start(), Kind::Var));
        early->m_name = "A";
        early->m_value = 1;
        CChip* loop = build.Append(Start(), Kind::Loop);
        build.Add(loop, Kind::Delay, 1);
        static_cast<CContainerChip*>(loop)->m_expanded = 0;
        CCallChip* open = build.AddCall(CChain::LastOfChain(Start()), "TURN");
        CChip* inIf = build.Add(open, Kind::If, 1);
        build.Add(inIf, Kind::PortOn, 2);
        program.SyncFunction(open);
        open->m_expanded = 1;
        CCallChip* folded = build.AddCall(CChain::LastOfChain(Start()), "TURN");
        folded->m_expanded = 0;
        program.AddFunction("IDLE"); // called nowhere
        CChip* floating = build.Float(Kind::While, 700, 420);
        auto& c = static_cast<CWhileChip*>(floating)->m_condition;
        c = {CCompare::Less, "GONE", COperand::Constant, {}, 3};
        build.Add(floating, Kind::Var, 1);
        build.Float(Kind::Delay, 650, 250);
        program.RelayoutAll();
    }

    CProgram program;
    test::CModelBuilder build{program};
    CChip* Start() { return program.m_startChip; }
};

TEST_F(ProgramSnapshot, GivesBackEveryChipWhereItWasWithFoldsOrderAndVariables)
{
    BuildRichProgram();
    const CState before = StateOf(program);
    ASSERT_EQ(before.variables, (std::vector<CVariable>{{"A", 1}}));
    const CProgramSnapshot snapshot = CProgramSnapshot::Take(program);

    program.Reset();
    ASSERT_TRUE(snapshot.Restore(program).Ok());
    EXPECT_EQ(StateOf(program), before);
    EXPECT_EQ(CProgramSnapshot::Take(program), snapshot);
    const auto& restored = static_cast<CWhileChip&>(*program.ChainHeads().at(1)).m_condition;
    EXPECT_EQ(restored.m_var, "GONE");
}

TEST_F(ProgramSnapshot, StaysTheSameWhenTheCanvasScrollsAndRestoresAtTheScrollPlace)
{
    BuildRichProgram();
    const CProgramSnapshot snapshot = CProgramSnapshot::Take(program);
    const CState before = StateOf(program);
    for (CChip* head : program.ChainHeads())
        head->MoveBy(-90, 350);
    EXPECT_EQ(CProgramSnapshot::Take(program), snapshot);

    build.Append(Start(), Kind::Delay);
    ASSERT_TRUE(snapshot.Restore(program).Ok());
    CState after = StateOf(program);
    ASSERT_EQ(after.chips.size(), before.chips.size());
    for (size_t i = 0; i < after.chips.size(); ++i) {
        const CRect& was = std::get<1>(before.chips[i]);
        EXPECT_EQ(std::get<1>(after.chips[i]), was == CRect{} ? was : was.Moved(-90, 350)) << i;
    }
}

TEST_F(ProgramSnapshot, ATextThatDoesNotLoadLeavesANewProgram)
{
    BuildRichProgram();
    CProgramSnapshot broken = CProgramSnapshot::Take(program);
    broken.m_text.resize(broken.m_text.size() / 2);
    EXPECT_FALSE(broken.Restore(program).Ok());
    EXPECT_EQ(program.ChipCount(), 1);
    EXPECT_TRUE(program.m_functions.empty());
}

class UndoHistory : public ProgramSnapshot {
protected:
    std::string Text() { return CProjectWriter().Write(program).project; }
    CUndoHistory history{program};
};

TEST_F(UndoHistory, ModifiedFollowsTheSavedStateAndFoldsNeverSetIt)
{
    EXPECT_FALSE(program.m_modified);
    EXPECT_FALSE(history.Commit()) << "nothing changed";
    auto* loop = static_cast<CContainerChip*>(build.Add(Start(), Kind::Loop));
    EXPECT_TRUE(history.Commit());
    EXPECT_TRUE(program.m_modified);
    history.MarkSaved();
    EXPECT_FALSE(program.m_modified);

    loop->m_expanded = 0;
    program.RelayoutAll();
    EXPECT_TRUE(history.Commit()) << "a fold is a step of its own";
    EXPECT_FALSE(program.m_modified) << "but a save would write the same file";

    static_cast<CLoopChip*>(program.m_startChip->m_next)->m_count = 9;
    ASSERT_TRUE(history.Commit());
    EXPECT_TRUE(program.m_modified);
    ASSERT_TRUE(history.Undo().Ok());
    EXPECT_FALSE(program.m_modified);
    EXPECT_FALSE(program.m_startChip->m_next->IsExpanded());
    ASSERT_TRUE(history.Undo().Ok());
    EXPECT_TRUE(program.m_startChip->m_next->IsExpanded());
    ASSERT_TRUE(history.Undo().Ok());
    EXPECT_EQ(program.ChipCount(), 1);
    EXPECT_TRUE(program.m_modified) << "the saved program had the LOOP";
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.Undo().Ok()) << "nothing to undo changes nothing";
    EXPECT_EQ(history.RedoSteps(), 3u);
}

TEST_F(UndoHistory, ANewChangeDropsWhatCouldBeRedone)
{
    build.Add(Start(), Kind::Delay);
    history.Commit();
    build.Append(Start(), Kind::PortOn);
    history.Commit();
    ASSERT_TRUE(history.Undo().Ok());
    EXPECT_TRUE(history.CanRedo());
    build.Append(Start(), Kind::PortOff);
    EXPECT_TRUE(history.Commit());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoSteps(), 2u);
    EXPECT_NE(Text().find("PORT_OFF"), std::string::npos);
    EXPECT_EQ(Text().find("PORT_ON"), std::string::npos);
}

TEST_F(UndoHistory, StartsAgainWithEveryNewProgram)
{
    build.Add(Start(), Kind::Delay);
    history.Commit();
    program.Reset(); // as New does
    history.Reset(true);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(program.m_modified);

    build.Add(Start(), Kind::Delay);
    history.Reset(false); // recovered work: not on disk
    EXPECT_TRUE(program.m_modified);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistory, OldestStepsGoFirstBeyondTheLimit)
{
    auto* delay = static_cast<CDelayChip*>(build.Add(Start(), Kind::Delay));
    history.Reset(true);
    std::vector<std::string> texts{Text()};
    const size_t extra = 5;
    for (size_t i = 1; i <= CUndoHistory::kMaxSteps + extra; ++i) {
        delay->m_tenths = static_cast<uint8_t>(i % 250 + 1);
        // Each step a new value: two in a row would be the same program.
        if (!history.Commit()) {
            delay->m_tenths = static_cast<uint8_t>(delay->m_tenths + 1);
            ASSERT_TRUE(history.Commit());
        }
        texts.push_back(Text());
    }
    EXPECT_EQ(history.UndoSteps(), CUndoHistory::kMaxSteps);
    while (history.CanUndo())
        ASSERT_TRUE(history.Undo().Ok());
    EXPECT_EQ(Text(), texts[extra]);
}

// ---- random edits with the editing rules, undone to the start and redone to the end ----

class RandomEdits : public testing::TestWithParam<unsigned> {
protected:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    CPoint Somewhere() { return {250 + Pick(600), 150 + Pick(500)}; }
    static CPoint Lower(const CChip* c)
    {
        return {(c->m_rect.left + c->m_rect.right) / 2, c->m_rect.bottom - 8};
    }
    // Chips a click would pick: those the hit test finds at their lower part.
    std::vector<CChip*> Pickable()
    {
        std::vector<CChip*> chips;
        for (const auto& c : m_program.m_chips)
            if (m_program.HitTestAll(Lower(c.get())) == c.get())
                chips.push_back(c.get());
        return chips;
    }
    // On a chip of the program (most of the time) or on empty canvas.
    CPoint Target()
    {
        if (Pick(4) == 0)
            return Somewhere();
        const auto& c = m_program.m_chips[static_cast<size_t>(Pick(m_program.ChipCount()))];
        return {(c->m_rect.left + c->m_rect.right) / 2 + Pick(30) - 15, c->m_rect.top + 39};
    }
    void NewChip()
    {
        static const int kinds[] = {Kind::Delay, Kind::PortOn, Kind::Var,  Kind::Loop,
                                    Kind::While, Kind::If,     Kind::Rand, Kind::Break};
        int code = kinds[Pick(8)];
        std::string name;
        const int functions = static_cast<int>(m_program.m_functions.size());
        if (Pick(5) == 0) {
            code = Kind::Call;
            name = "F" + std::to_string(m_names++);
        } else if (functions > 0 && Pick(4) == 0) {
            code = 1002 + Pick(functions);
        }
        CPoint p = Target();
        if (m_editor.CreateFromPalette(code, p, name).outcome == CEditResult::Done)
            m_editor.Drop(p);
    }
    void MoveOrTrash()
    {
        auto chips = Pickable();
        if (chips.empty())
            return;
        if (m_editor.ClickCanvas(Lower(chips[static_cast<size_t>(Pick(static_cast<int>(chips.size())))]))
                .what != CCanvasHit::Picked)
            return;
        if (Pick(4) != 0) {
            m_editor.Drop(Target());
            return;
        }
        CEditResult r = m_editor.Trash();
        if (r.askDeleteFunction && Pick(2) == 0)
            m_editor.DeleteFunction(r.functionName);
    }
    void Fold()
    {
        for (CChip* c : Pickable())
            if (Kind::IsContainer(c->m_kind) && Pick(3) == 0) {
                const CRect& icon = static_cast<CContainerChip*>(c)->m_iconRect;
                m_editor.ClickCanvas({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
                return;
            }
    }
    void Properties()
    {
        auto chips = Pickable();
        if (chips.empty())
            return;
        CChip* c = chips[static_cast<size_t>(Pick(static_cast<int>(chips.size())))];
        if (c->m_kind == Kind::Delay)
            static_cast<CDelayChip*>(c)->m_tenths = static_cast<uint8_t>(Pick(250));
        else if (c->m_kind == Kind::Loop)
            static_cast<CLoopChip*>(c)->m_count = static_cast<uint8_t>(Pick(99) + 1);
        else if (auto* v = c->m_kind == Kind::Var ? static_cast<CVariableChip*>(c) : nullptr) {
            v->m_name = std::string(1, static_cast<char>('A' + Pick(3)));
            v->m_value = static_cast<int8_t>(Pick(200) - 100);
        }
        m_editor.AfterPropertiesEdited(c);
    }
    void Paste()
    {
        auto chips = Pickable();
        if (!chips.empty())
            m_editor.PasteCopy(chips[static_cast<size_t>(Pick(static_cast<int>(chips.size())))], Target());
    }

    std::mt19937 m_rng{GetParam()};
    CProgram m_program;
    CFlowEditor m_editor{m_program};
    CUndoHistory m_history{m_program};
    int m_names = 1;
};

TEST_P(RandomEdits, UndoneToTheStartAndRedoneToTheEnd)
{
    std::vector<CState> states{StateOf(m_program)};
    for (int edit = 0; edit < 200; ++edit) {
        switch (Pick(8)) {
        case 0:
        case 1:
        case 2: NewChip(); break;
        case 3:
        case 4: MoveOrTrash(); break;
        case 5: Fold(); break;
        case 6: Properties(); break;
        default: Paste(); break;
        }
        m_editor.CancelCarry(); // a refused drop
        if (m_history.Commit())
            states.push_back(StateOf(m_program));
    }
    ASSERT_GT(states.size(), 100u) << "most edits change the program";
    for (size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(m_history.Undo().Ok());
        ASSERT_EQ(StateOf(m_program), states[i]) << "undone to step " << i;
    }
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_program.m_modified);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(m_history.Redo().Ok());
        ASSERT_EQ(StateOf(m_program), states[i]) << "redone to step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Values(1u, 7u, 2024u));

} // namespace
} // namespace tovik
