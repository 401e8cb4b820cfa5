/*
 * Every edit goes through the flow editor first and, when it took effect, through Edited, which
 * commits the undo step, sets the modified flag from the history and emits changed. Whole-program
 * changes reset the history instead, and Recover and Step announce a restored state.
 */
#include "vkedoc.h"

#include "core/chipkind.h"
#include "core/programsnapshot.h"

namespace tovik {

CVKEDoc::CVKEDoc(QObject* parent) : QObject(parent) {}

CVKEDoc::~CVKEDoc() = default;

void CVKEDoc::Announce(CDocChange::What what, bool stepped, const std::string& function)
{
    CDocChange change;
    change.what = what;
    change.stepped = stepped;
    change.function = QString::fromStdString(function);
    emit changed(change);
}

CEditResult CVKEDoc::CreateFromPalette(int code, CPoint p, const std::string& newFunctionName)
{
    CEditResult r = m_flowEditor.CreateFromPalette(code, p, newFunctionName);
    // Creating a chip is no edit, the chip is only carried; a new function is still announced at
    // once so the palette shows it.
    if (r.outcome == CEditResult::Done && code == Kind::Call)
        Announce(CDocChange::FunctionAdded, false, newFunctionName);
    return r;
}

CCanvasHit CVKEDoc::ClickCanvas(CPoint p)
{
    const CCanvasHit hit = m_flowEditor.ClickCanvas(p);
    if (hit.what == CCanvasHit::ExpandIcon)
        Edited();
    return hit;
}

CEditResult CVKEDoc::Drop(CPoint p)
{
    CEditResult r = m_flowEditor.Drop(p);
    if (r.outcome == CEditResult::Done)
        Edited();
    return r;
}

CEditResult CVKEDoc::Trash(const std::function<bool(const CEditResult&)>& deleteFunction)
{
    CEditResult r = m_flowEditor.Trash();
    // deleteFunction is called on every trash, before the result's askDeleteFunction is looked at;
    // Edited follows in any case, so chips and function share one step.
    if (deleteFunction(r) && r.askDeleteFunction && m_flowEditor.DeleteFunction(r.functionName))
        Announce(CDocChange::FunctionDeleted, false, r.functionName);
    Edited();
    return r;
}

CEditResult CVKEDoc::PasteCopy(CChip* source, CPoint p)
{
    CEditResult r = m_flowEditor.PasteCopy(source, p);
    if (r.outcome == CEditResult::Done)
        Edited();
    return r;
}

void CVKEDoc::EditProperties(CChip& chip, const std::function<void(CChip&)>& edit)
{
    // A null edit is allowed: the layout is redone and committed all the same.
    if (edit)
        edit(chip);
    m_flowEditor.AfterPropertiesEdited(&chip);
    Edited();
}

void CVKEDoc::Edited()
{
    const bool stepped = m_history.Commit();
    // The work is modified exactly when it differs from what was saved or opened.
    m_program.m_modified = m_history.IsModified();
    Announce(CDocChange::Edited, stepped);
}

// The history starts clean only when the program is unmodified.
void CVKEDoc::Begin() { m_history.Reset(!m_program.m_modified); }

void CVKEDoc::Replaced()
{
    m_history.Reset(!m_program.m_modified);
    Announce(CDocChange::Replaced);
}

void CVKEDoc::Restored() { Announce(CDocChange::Restored); }

void CVKEDoc::Recover(const CProgramSnapshot& snapshot, const std::string& name, const std::string& folder)
{
    snapshot.Restore(m_program);
    // false: recovered work counts as unsaved until it is saved again.
    m_history.Reset(false);
    m_files.m_projectName = name;
    m_files.m_projectFolder = folder;
    Announce(CDocChange::Restored);
}

void CVKEDoc::Saved()
{
    m_history.MarkSaved();
    Announce(CDocChange::Saved);
}

bool CVKEDoc::Undo(CProjectResult* failure) { return Step(true, failure); }
bool CVKEDoc::Redo(CProjectResult* failure) { return Step(false, failure); }

bool CVKEDoc::Step(bool back, CProjectResult* failure)
{
    if (!(back ? m_history.CanUndo() : m_history.CanRedo()))
        return false;
    CProjectResult r = back ? m_history.Undo() : m_history.Redo();
    // failure gets the result even when the step was restored, and Restored is announced either
    // way.
    if (failure != nullptr)
        *failure = r;
    Restored();
    return true;
}

} // namespace tovik
