#pragma once
// CVKEDoc: the document: what a pupil edits. It owns the program (and through it every
// chip), the flow editor that applies the editing rules to it, the undo history, the
// project's files (its name and folder, where the Open dialog starts) and the modified
// state, which follows the saved text: an edit that changes nothing a save writes leaves
// the work clean.
//
// Every change goes through it. It commits the undo step and says what changed with
// `changed`; the view, the palette, the scroll range, the autosave, the undo buttons and
// the virtual robot's lit chip listen, so nobody repaints by hand after an edit. Carrying
// a chip (picking, moving, letting go) is no change until the chip is dropped.

#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "core/floweditor.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "core/undohistory.h"

namespace tovik {

class CProgramSnapshot;

// What a change touched.
struct CDocChange {
    enum What {
        Edited, // the program changed in place: a drop, a deletion, a paste, a property dialog, a fold
        Replaced, // a whole new program (New, Open, a file that could not be read): a new history
        Restored, // another state of the same program (undo, redo, recovered work)
        Saved, // the project was saved: its place and the saved state
        FunctionAdded, // a function was made (`function` names it); its CALL is still carried
        FunctionDeleted, // a function went with its last CALL (`function` names it)
    };
    What what = Edited;
    // For an edit: whether it made an undo step (a fold or a chip dropped where it was may not).
    bool stepped = false;
    QString function;
};

class CVKEDoc : public QObject {
    Q_OBJECT
public:
    explicit CVKEDoc(QObject* parent = nullptr);
    ~CVKEDoc() override;

    CProgram& Program() { return m_program; }
    const CProgram& Program() const { return m_program; }
    // The editing rules; carrying a chip goes through them directly.
    CFlowEditor& FlowEditor() { return m_flowEditor; }
    const CUndoHistory& History() const { return m_history; }
    CUndoHistory& History() { return m_history; }
    CProjectFiles& Files() { return m_files; }
    const CProjectFiles& Files() const { return m_files; }
    // Whether there is work a save would keep.
    bool Modified() const { return m_program.m_modified; }

    // ---- edits (each commits its undo step and says `changed`)
    // A palette item becomes the carried chip; a new function is made at once (the palette
    // hears of it) and its CALL is carried.
    CEditResult CreateFromPalette(int code, CPoint p, const std::string& newFunctionName = {});
    // A click on the canvas: a fold or unfold is an edit; a picked chip is carried.
    CCanvasHit ClickCanvas(CPoint p);
    CEditResult Drop(CPoint p);
    // The carried chip deleted. `deleteFunction` is called once the chips are gone (the
    // carried chip is no more) and says whether the function the result names goes too
    // (when the result asks); chips and function go in one step.
    CEditResult Trash(const std::function<bool(const CEditResult&)>& deleteFunction);
    CEditResult PasteCopy(CChip* source, CPoint p);
    // `edit` changes the chip's properties (its dialog); then the program is laid out again
    // and a chip in a CALL body keeps its function in step.
    void EditProperties(CChip& chip, const std::function<void(CChip&)>& edit);
    // After a change made from outside the editing rules (a test, a measurement).
    void Edited();

    // ---- the program as a whole
    // The program as it stands at start-up begins the history; nobody is told.
    void Begin();
    // The program was replaced (New, Open): the history starts from it.
    void Replaced();
    // Another state of the same program stands (undo, redo).
    void Restored();
    // Recovered work: the program from `snapshot`, belonging to the project `name` in
    // `folder`, unsaved.
    void Recover(const CProgramSnapshot& snapshot, const std::string& name, const std::string& folder);
    // The project files saved the program (Save, Save As): the saved state.
    void Saved();

    // One step back or forward; false when there is none. `failure` gets why a step could
    // not be restored (the program is then as before the step).
    bool Undo(CProjectResult* failure = nullptr);
    bool Redo(CProjectResult* failure = nullptr);

signals:
    void changed(const CDocChange& change);

private:
    bool Step(bool back, CProjectResult* failure);
    void Announce(CDocChange::What what, bool stepped = false, const std::string& function = {});

    CProgram m_program;
    CFlowEditor m_flowEditor{m_program};
    CUndoHistory m_history{m_program};
    CProjectFiles m_files;
};

} // namespace tovik
