#pragma once
// CUndoHistory: the states a program went through while a pupil edited it, as whole-program
// snapshots, so every change can be undone and redone. The editor commits after each change
// it makes (a drop, a deletion, a property dialog's OK, a fold, a paste); a commit that finds
// the program as it was records nothing. The history starts again whenever the program is
// replaced as a whole (New, Open, a recovery): undo never reaches across those.
//
// It also keeps the program's modified flag with the saved state: an edit sets the flag
// (the editing rules do) and a commit never clears it, but undo and redo set it to whether
// the project text differs from the one last saved (or opened), so undoing back to the
// saved state clears it; folding a container, which a save does not keep, never sets it.
//
// The history works on the program it is given and owns only its snapshots. Old states go
// first when it holds more than kMaxSteps steps or kMaxBytes of snapshots.

#include <cstddef>
#include <deque>
#include <string>

#include "program.h"
#include "programsnapshot.h"
#include "projectresult.h"

namespace tovik {

class CUndoHistory {
public:
    static constexpr size_t kMaxSteps = 1000;
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    explicit CUndoHistory(CProgram& program);

    // The program was replaced as a whole: its present state is the only one. `saved` says
    // whether that state is the one on disk (New, Open) or not (recovered work).
    void Reset(bool saved);
    // After a change: a state that differs from the present one becomes the present one,
    // and the steps that could be redone are dropped. True when a step was recorded.
    bool Commit();
    // The present state was saved.
    void MarkSaved();

    bool CanUndo() const { return m_present > 0; }
    bool CanRedo() const { return m_present + 1 < m_states.size(); }
    // One step back or forward. When a state cannot be restored (never for a state this
    // history took) the program is put back as it was and the result says why.
    CProjectResult Undo();
    CProjectResult Redo();

    // The state the program is in, as last committed, undone or redone.
    const CProgramSnapshot& Present() const { return m_states[m_present]; }
    // Whether the present state differs from the saved one in what a save writes.
    bool IsModified() const { return !m_hasSaved || Present().m_text != m_savedText; }
    size_t UndoSteps() const { return m_present; }
    size_t RedoSteps() const { return m_states.size() - 1 - m_present; }
    size_t Bytes() const { return m_bytes; }

private:
    CProjectResult MoveTo(size_t index);
    void Trim();
    void FollowModified() { m_program.m_modified = IsModified(); }

    CProgram& m_program;
    std::deque<CProgramSnapshot> m_states;
    size_t m_present = 0;
    size_t m_bytes = 0;
    bool m_hasSaved = false;
    std::string m_savedText;
};

} // namespace tovik
