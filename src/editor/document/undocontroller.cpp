/*
 * Runs an undo or redo step through the document only when the pupil could edit, and tells the
 * user only when a step existed but could not be restored.
 */
#include "undocontroller.h"

#include "core/messages.h"
#include "userdialogs.h"
#include "vkedoc.h"

namespace tovik {

CUndoController::CUndoController(CVKEDoc& doc, IUserDialogs& user, std::function<bool()> canEdit)
    : m_doc(doc), m_user(user), m_canEdit(std::move(canEdit))
{}

void CUndoController::Undo() { Step(true); }
void CUndoController::Redo() { Step(false); }
bool CUndoController::CanUndo() const { return m_doc.History().CanUndo(); }
bool CUndoController::CanRedo() const { return m_doc.History().CanRedo(); }

void CUndoController::Step(bool back)
{
    if (!m_canEdit())
        return;
    CProjectResult r;
    // No step to take and a step restored both end here in silence.
    if (!(back ? m_doc.Undo(&r) : m_doc.Redo(&r)) || r.Ok())
        return;
    std::string text = Msg::UndoFailed;
    if (!r.reason.empty())
        text += "\r\n\r\n" + r.reason;
    m_user.Tell(QString::fromStdString(text));
}

} // namespace tovik
