#pragma once
// CUndoController: the Undo and Redo commands of the editor (Ctrl+Z; Ctrl+Y and
// Ctrl+Shift+Z; the two buttons beside the menu words). The undo history is the document's
// (CVKEDoc), which commits a step after every change and says when a state comes back.
//
// A step is undone or redone only when an edit could be made (nothing carried, 100 %, no
// download); the program comes back at the scroll place in force. A state that cannot be
// restored is told through IUserDialogs.

#include <functional>

namespace tovik {

class CVKEDoc;
class IUserDialogs;

class CUndoController {
public:
    // `canEdit` says whether the pupil could edit the program right now.
    CUndoController(CVKEDoc& doc, IUserDialogs& user, std::function<bool()> canEdit);

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

private:
    void Step(bool back);

    CVKEDoc& m_doc;
    IUserDialogs& m_user;
    std::function<bool()> m_canEdit;
};

} // namespace tovik
