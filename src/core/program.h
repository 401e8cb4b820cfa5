#pragma once
// CProgram: the whole program a pupil is editing: every chip (START first), the user
// functions with their templates, the variable list, and the structural operations that
// keep them consistent. The editor's view owns one CProgram; the CProgram owns every chip
// in m_chips and every function record. Branch heads belong to their containers, template
// chips to their function records. Deleting goes through here so no link is left dangling.

#include <memory>
#include <string>
#include <vector>

#include "callchip.h"
#include "chain.h"
#include "chip.h"
#include "functionrecord.h"
#include "variable.h"

namespace tovik {

class CProgram {
public:
    static constexpr int kMaxChips = 2500;
    static constexpr int kMaxVariables = 16;
    // Blocks inside each other: the robot keeps the counts of nested LOOPs on a stack of
    // eight, and a limit keeps every project file small enough to open again.
    static constexpr int kMaxNesting = 8;
    static constexpr CPoint kStartPosition{200, 100};

    CProgram();
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // Back to a new program: only START at its start position, no functions, no variables.
    void Reset();

    // --- the chip list ---
    int ChipCount() const { return static_cast<int>(m_chips.size()); }
    int IndexOf(const CChip* chip) const;
    bool Contains(const CChip* chip) const { return IndexOf(chip) >= 0; }
    // Appends a chip to the program, which takes it over.
    CChip* Adopt(std::unique_ptr<CChip> chip);
    // Takes a chip out of the list and hands it back to the caller.
    std::unique_ptr<CChip> Release(CChip* chip);
    // Destroys the chips (each must be in m_chips), after cutting every link into them
    // from chips that survive. CALL chips among them lose their function first.
    void DestroyChips(const std::vector<CChip*>& chips);
    // Every chain head: START, then the floating chains in list order.
    std::vector<CChip*> ChainHeads() const;
    // The chips in the order a save writes them: the main flow from START, then each
    // floating chain in list order; chip by chip, a container's body (yes branch, else
    // branch, a CALL chip's copy) right after it. Variables and functions are numbered in
    // this order, so a program, its saved file and that file reopened compile alike.
    std::vector<const CChip*> WalkOrder() const;

    // --- the questions of CChain over every chain of the program ---
    CChip* HitTestAll(CPoint p) const;
    // `except` is the head of a chain that must not receive the drop (the carried chain).
    CChip* DropTargetAll(const CRect& r, const CChip* except = nullptr) const;

    // --- structural operations ---
    // Appends the chip and everything in its bodies (not its m_next) to m_walk.
    void WalkChain(CChip* chip);
    // Deletes the chain that starts at `first` with all contents and synchronises the
    // function whose CALL body held it. Returns the function name of the last CALL chip
    // deleted (empty when none).
    std::string DeleteChain(CChip* first);
    // Fills the CALL chip's (empty) body from its function's template.
    void ExpandTemplate(CCallChip* call);
    // The CALL chip's body was edited: rebuild the template from it and every other CALL
    // body of the same function from the template.
    void SyncFunction(CCallChip* call);
    // Rebuilds m_variables from the VAR chips in walk order (the first of a name gives its
    // value); false when a VAR chip has no name or when there are more than kMaxVariables
    // names (all of them are listed all the same).
    bool RebuildVariables();
    void RelayoutAll();
    void SetZoom(int z);
    // Destroys every chip in the container's body (or bodies) and leaves them empty.
    void DestroyBodyOf(CChip* container);

    // --- functions ---
    CFunctionRecord* AddFunction(const std::string& name);
    CFunctionRecord* FindFunction(const std::string& name) const;
    int FunctionIndex(const std::string& name) const;
    // The blocks a chain linked in at `at` (`where` as for CChip::InsertChain) would sit in.
    // Inside a CALL body it is counted at the deepest call of that function, since every
    // call of it takes the change.
    int NestingAt(const CChip* at, int where) const;
    // The deepest nesting of blocks in any call of the function as the call stands, or in the
    // function itself when nothing calls it.
    int DeepestNesting() const;

    // Removes the first function of that name (callers make sure no CALL chip uses it).
    bool RemoveFunction(const std::string& name);
    // CALL chips in m_chips whose function has this name.
    int CountCalls(const std::string& name) const;

    std::vector<std::unique_ptr<CChip>> m_chips;
    CChip* m_startChip = nullptr;
    std::vector<std::unique_ptr<CFunctionRecord>> m_functions;
    std::vector<CVariable> m_variables;
    std::vector<CChip*> m_walk;
    bool m_modified = false;

private:
    void DestroyBody(CChip* head);
};

} // namespace tovik
