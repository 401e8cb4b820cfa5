#include "undocontroller.h"

#include "core/messages.h"
#include "core/program.h"
#include "userdialogs.h"

namespace tovik {

CUndoController::CUndoController(CProgram& program, IUserDialogs& user, std::function<bool()> canEdit)
    : m_program(program), m_user(user), m_canEdit(std::move(canEdit)), m_history(program)
{}

bool CUndoController::Committed() { return m_history.Commit(); }

void CUndoController::NewProgram() { m_history.Reset(!m_program.m_modified); }

void CUndoController::AfterProjectCommand()
{
    // Only a save clears the flag while the history still sees unsaved work.
    if (!m_program.m_modified && m_history.IsModified())
        m_history.MarkSaved();
}

CViewUpdate CUndoController::Undo() { return Step(true); }
CViewUpdate CUndoController::Redo() { return Step(false); }

CViewUpdate CUndoController::Step(bool back)
{
    CViewUpdate update;
    if (!m_canEdit() || !(back ? m_history.CanUndo() : m_history.CanRedo()))
        return update;
    CProjectResult r = back ? m_history.Undo() : m_history.Redo();
    if (!r.Ok()) {
        std::string text = Msg::UndoFailed;
        if (!r.reason.empty())
            text += "\r\n\r\n" + r.reason;
        m_user.Tell(QString::fromStdString(text));
    }
    update.programRestored = true;
    return update;
}

} // namespace tovik
