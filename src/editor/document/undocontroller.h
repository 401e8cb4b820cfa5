#pragma once
// CUndoController: Undo and Redo in the editor (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z; the two
// buttons beside the menu words). It owns the undo history of the view's program
// (CUndoHistory). The view commits after every change a pupil makes (Committed), starts the
// history again for every whole new program (New, Open) and tells it after every project
// command, so that a save becomes the saved state and the modified flag follows it.
//
// A step is undone or redone only when an edit could be made (nothing carried, 100 %, no
// download); the program comes back at the scroll place in force. It talks with the user
// through IUserDialogs and answers with what the window has to do.

#include <functional>

#include "core/undohistory.h"
#include "viewupdate.h"

namespace tovik {

class CProgram;
class IUserDialogs;

class CUndoController {
public:
    // `canEdit` says whether the pupil could edit the program right now.
    CUndoController(CProgram& program, IUserDialogs& user, std::function<bool()> canEdit);

    // After a change a pupil made: a new step when the program is not as it was (true).
    bool Committed();
    // A whole new program stands in the view: the history starts from it.
    void NewProgram();
    // After a project command: a program the project files just saved is the saved state.
    void AfterProjectCommand();

    CViewUpdate Undo();
    CViewUpdate Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }

    CUndoHistory& History() { return m_history; }
    const CUndoHistory& History() const { return m_history; }

private:
    CViewUpdate Step(bool back);

    CProgram& m_program;
    IUserDialogs& m_user;
    std::function<bool()> m_canEdit;
    CUndoHistory m_history;
};

} // namespace tovik
