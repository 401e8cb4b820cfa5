#pragma once
// CFlowEditor: the editing rules of the canvas, without any window: creating a chip from a
// palette code, picking a chip off the canvas, carrying it, dropping it into a flow, a body
// or an IF branch (or leaving it floating), deleting it with the trash and pasting a copy.
// The view turns mouse events into these calls and shows the texts in the results.
// A chip made from the palette or by paste is owned here until it is dropped; a picked
// chip stays owned by the program and linked in its flow until it is dropped.

#include <memory>
#include <string>

#include "callchip.h"
#include "program.h"

namespace tovik {

struct CEditResult {
    enum Outcome { Nothing, Done, Refused };
    Outcome outcome = Nothing;
    std::string message; // to show with an OK button when not empty
    bool askDeleteFunction = false;
    std::string functionName; // the function the "Delete Function ?" question is about

    static CEditResult Ok() { return Make(Done, {}); }
    static CEditResult Refuse(std::string text = {}) { return Make(Refused, std::move(text)); }

private:
    static CEditResult Make(Outcome o, std::string text)
    {
        CEditResult r;
        r.outcome = o;
        r.message = std::move(text);
        return r;
    }
};

// Where the carried chip would go if it were dropped now: the target it overlaps and the
// place it would be linked in, found exactly as a drop finds them, and whether that drop
// would be refused. A null target: it would stay floating where it is.
struct CDropPlace {
    CChip* target = nullptr;
    CChip* at = nullptr; // linked in after this chip (where 0), or into its body (1) or else branch (2)
    int where = 0;
    bool refused = false;
    std::string message; // why, when the refusal has a text

    // The chip (or branch head) the dropped chip would hang under; null without a target.
    const CChip* Above() const;
};

struct CCanvasHit {
    enum What { None, PropertyBox, ExpandIcon, Picked };
    What what = None;
    CChip* chip = nullptr;
};

class CFlowEditor {
public:
    explicit CFlowEditor(CProgram& program) : m_program(program) {}
    ~CFlowEditor();

    // The chip following the pointer (null when none), and whether it is new (carry state
    // 2) or picked off the canvas (state 3).
    CChip* Carried() const { return m_carried; }
    bool CarriesNewChip() const { return m_newChip != nullptr; }

    // Palette code to new carried chip, centred at p. Code 1001 (new function) needs the
    // name the function dialog returned. Refused with the chip-limit text when full.
    CEditResult CreateFromPalette(int code, CPoint p, const std::string& newFunctionName = {});
    // A click on the canvas: opens nothing itself; tells what was hit. An expand icon is
    // folded or unfolded here; a chip that is neither is picked and becomes carried.
    CCanvasHit ClickCanvas(CPoint p);
    // The carried chip (and what hangs from it) follows the pointer.
    void MoveCarried(CPoint p);
    // Drops the carried chip at p. Refused drops keep it carried and change nothing.
    CEditResult Drop(CPoint p);
    // Where a drop at p would put the carried chip, which has been moved to p; changes
    // nothing (a chain picked out of a body is looked at as the drop will see it and then
    // put back exactly).
    CDropPlace FindDrop(CPoint p);
    // Deletes the carried chip (after the user said Yes to "Delete Chips ?").
    CEditResult Trash();
    // Removes the first function of this name (after Yes to "Delete Function ?").
    bool DeleteFunction(const std::string& name);
    // Puts a copy of `source` at p as if it came from the palette; bodies are not copied,
    // a CALL is copied as a new call of its function. Does nothing while a chip is carried.
    CEditResult PasteCopy(CChip* source, CPoint p);
    // After a chip's property dialog: lay out again and keep its function in step.
    void AfterPropertiesEdited(CChip* chip);
    // Lets go of whatever is carried without changing the program: a new chip is
    // discarded, a moved chain goes back where it was picked; `scrolled` is how far the
    // chips have been moved by scrolling since then.
    void CancelCarry(CPoint scrolled = {});

private:
    CEditResult DropNew(CPoint p);
    CEditResult DropMoved(CPoint p);
    CEditResult TooMany() const;
    // Refused when the carried chain linked in at (at, where) would nest blocks too deep.
    bool TooDeepAt(const CChip* at, int where, const CChip* chain) const;
    static CEditResult TooDeep();
    // Whether the carried chain may be linked in at (at, where); the refusal when not.
    CEditResult CheckPlace(CChip* chip, CChip* at, int where) const;
    CDropPlace SearchDrop(CChip* chip, CPoint p, const CChip* except) const;
    void DiscardNew();
    // Where a chain dropped on `target` at p goes: the chip to insert at and the place.
    static std::pair<CChip*, int> ChooseInsertion(CChip* target, CPoint p);

    CProgram& m_program;
    std::unique_ptr<CChip> m_newChip;
    std::unique_ptr<CChip> m_newMarker;
    CChip* m_carried = nullptr;
    CRect m_pickedFrom; // where the picked chip stood
};

} // namespace tovik
