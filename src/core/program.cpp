/*
 * Owns every chip of a program in one list and keeps the links between chips consistent. Chips
 * form chains through m_prev and m_next; a container's body head, and an IF's else head, leads a
 * nested chain, and a chip with no m_prev heads a top-level chain. CALL chips point at function
 * records, whose template is a flat copy of the function's chips. SyncFunction rebuilds a template
 * from one CALL's body, then re-expands it into every other CALL of that function, so all of them
 * show the same chips. Every deletion ends in DestroyChips, which cuts links crossing into the
 * deleted set before the owning pointers are dropped.
 */
#include "program.h"

#include <algorithm>
#include <unordered_set>

#include "chipfactory.h"
#include "chipkind.h"
#include "ifchip.h"
#include "variablechip.h"

namespace tovik {

namespace {

// Makes `chip` follow `prev`; a null `prev` leaves `chip` as a chain head. Any old neighbours of
// either chip are not unlinked.
void Link(CChip* prev, CChip* chip)
{
    if (prev != nullptr)
        prev->m_next = chip;
    chip->m_prev = prev;
}

// Appends copies of the chain from `first` to the template, the first copy linked after
// `after` (a branch head of a copied container, or null for the function's own flow).
void AppendCopies(const CChip* first, CFunctionRecord& record, CChip* after)
{
    CChip* prev = after;
    for (const CChip* c = first; c != nullptr; c = c->m_next) {
        int kind = c->m_kind;
        if (!Kind::IsSimple(kind) && !Kind::IsBlock(kind) && kind != Kind::If)
            continue; // CALL chips never go into a function; markers come with their container
        auto copy = CChipFactory::Create(kind);
        copy->CopyParamsFrom(*c);
        CChip* chip = copy.get();
        Link(prev, chip);
        record.m_template.push_back(std::move(copy));
        prev = chip;
        if (Kind::IsSimple(kind))
            continue;
        // The copy's body head comes from the new container, so the body's copies hang under it;
        // recursion handles containers inside bodies.
        AppendCopies(c->Body()->m_next, record, chip->Body());
        if (kind == Kind::If) {
            // The template is flat, so an ELSE mark separates the IF's two bodies and tells
            // ExpandTemplate where the else chain starts. The mark is stored but never linked.
            record.m_template.push_back(CChipFactory::Create(Kind::ElseMark));
            AppendCopies(c->ElseBody()->m_next, record, chip->ElseBody());
        }
        // The closing marker is linked after the container itself, not after its body, because the
        // body hangs from the head. Example: LOOP with body A gives the template [LOOP, A,
        // LoopEnd], with the outer chain running LOOP, LoopEnd, then the next copy.
        auto marker = CChipFactory::Create(Kind::MarkerFor(kind));
        Link(chip, marker.get());
        prev = marker.get();
        record.m_template.push_back(std::move(marker));
    }
}

} // namespace

CProgram::CProgram() { Reset(); }

CProgram::~CProgram()
{
    // Chips point at function records and at each other; cut those links before anything
    // is destroyed so no destructor ever sees a dangling neighbour.
    for (auto& chip : m_chips)
        if (chip->m_kind == Kind::Call)
            static_cast<CCallChip*>(chip.get())->m_function = nullptr;
}

void CProgram::Reset()
{
    // As in the destructor, CALL chips lose their record pointers before the chips and the records
    // are freed.
    for (auto& chip : m_chips)
        if (chip->m_kind == Kind::Call)
            static_cast<CCallChip*>(chip.get())->m_function = nullptr;
    m_chips.clear();
    m_functions.clear();
    m_variables.clear();
    m_walk.clear();
    // START is placed at kStartPosition, and that rect is kept as its home. As the only chip after
    // Reset it holds index 0, which WalkOrder relies on.
    auto start = CChipFactory::Create(Kind::Start);
    start->m_rect = {kStartPosition.x, kStartPosition.y, kStartPosition.x + start->m_width,
                     kStartPosition.y + start->m_height};
    start->m_homeRect = start->m_rect;
    m_startChip = Adopt(std::move(start));
    m_modified = false;
}

// Linear search by address; -1 for a chip the program does not own.
int CProgram::IndexOf(const CChip* chip) const
{
    for (size_t i = 0; i < m_chips.size(); ++i)
        if (m_chips[i].get() == chip)
            return static_cast<int>(i);
    return -1;
}

// Takes ownership and returns the raw pointer for linking; a null chip is not stored, and null
// comes back.
CChip* CProgram::Adopt(std::unique_ptr<CChip> chip)
{
    CChip* raw = chip.get();
    if (raw != nullptr)
        m_chips.push_back(std::move(chip));
    return raw;
}

// Hands ownership back without touching any links; a chip not in the list gives null.
std::unique_ptr<CChip> CProgram::Release(CChip* chip)
{
    int i = IndexOf(chip);
    if (i < 0)
        return nullptr;
    auto owned = std::move(m_chips[static_cast<size_t>(i)]);
    m_chips.erase(m_chips.begin() + i);
    return owned;
}

// Frees the listed chips. START is never freed even when listed, and duplicates collapse in the
// set. A survivor's link into the set is cut only when it points back at the deleted chip.
void CProgram::DestroyChips(const std::vector<CChip*>& chips)
{
    if (chips.empty())
        return;
    std::unordered_set<const CChip*> doomed(chips.begin(), chips.end());
    doomed.erase(m_startChip);
    auto cutOutside = [&](CChip* c) {
        // Example: deleting B from A-B-C clears A.m_next and C.m_prev, so A and C become separate
        // ends. B's own pointers stay as they are, since B is freed.
        if (c->m_prev != nullptr && !doomed.contains(c->m_prev) && c->m_prev->m_next == c)
            c->m_prev->m_next = nullptr;
        if (c->m_next != nullptr && !doomed.contains(c->m_next) && c->m_next->m_prev == c)
            c->m_next->m_prev = nullptr;
    };
    for (CChip* c : chips) {
        if (!doomed.contains(c))
            continue;
        cutOutside(c);
        // A body chip that survives its container must not point at the container's head.
        for (CChip* head : {c->Body(), c->ElseBody()})
            if (head != nullptr && head->m_next != nullptr && !doomed.contains(head->m_next)) {
                head->m_next->m_prev = nullptr;
                head->m_next = nullptr;
            }
        if (c->m_kind == Kind::Call)
            static_cast<CCallChip*>(c)->m_function = nullptr;
    }
    // The owning pointers are dropped only now, after every link into the set has been cut.
    std::erase_if(m_chips, [&](const std::unique_ptr<CChip>& c) { return doomed.contains(c.get()); });
}

// Every chip without m_prev, in list order. Body chips link back to their head, so they are not
// counted.
std::vector<CChip*> CProgram::ChainHeads() const
{
    std::vector<CChip*> heads;
    for (const auto& chip : m_chips)
        if (chip->m_prev == nullptr)
            heads.push_back(chip.get());
    return heads;
}

namespace {

// Depth first: a chip comes before its body chips, which come before its else chips, which come
// before the chip after it.
void WalkFrom(const CChip* chip, std::vector<const CChip*>& out)
{
    for (; chip != nullptr; chip = chip->m_next) {
        out.push_back(chip);
        for (const CChip* head : {chip->Body(), chip->ElseBody()})
            if (head != nullptr)
                WalkFrom(head->m_next, out);
    }
}

} // namespace

std::vector<const CChip*> CProgram::WalkOrder() const
{
    std::vector<const CChip*> order;
    order.reserve(m_chips.size());
    WalkFrom(m_startChip, order);
    // Starts at 1: after Reset, START holds index 0 and was already walked above.
    for (size_t i = 1; i < m_chips.size(); ++i)
        if (m_chips[i]->m_prev == nullptr)
            WalkFrom(m_chips[i].get(), order);
    return order;
}

// The first hit wins, searching the chains in list order of their heads.
CChip* CProgram::HitTestAll(CPoint p) const
{
    for (const auto& chip : m_chips)
        if (chip->m_prev == nullptr)
            if (CChip* hit = CChain::HitTest(chip.get(), p))
                return hit;
    return nullptr;
}

// The chain headed by `except` is left out of the search.
CChip* CProgram::DropTargetAll(const CRect& r, const CChip* except) const
{
    for (const auto& chip : m_chips)
        if (chip->m_prev == nullptr && chip.get() != except)
            if (CChip* hit = CChain::DropTarget(chip.get(), r))
                return hit;
    return nullptr;
}

// Adds `chip` to m_walk and, recursively, every chip in its bodies, but not the chips after it;
// callers follow m_next themselves.
void CProgram::WalkChain(CChip* chip)
{
    if (chip == nullptr)
        return;
    m_walk.push_back(chip);
    for (CChip* head : {chip->Body(), chip->ElseBody()})
        if (head != nullptr)
            for (CChip* c = head->m_next; c != nullptr; c = c->m_next)
                WalkChain(c);
}

// Deletes `first`, every chip after it in its chain, and all nested bodies. Returns the function
// name of the last CALL met in walk order that still has a record, or an empty string. Null, START
// and chips for which Contains is false are ignored.
std::string CProgram::DeleteChain(CChip* first)
{
    std::string lastCall;
    if (first == nullptr || first == m_startChip || !Contains(first))
        return lastCall;
    CChip* enclosing = nullptr;
    // Looked up while `first` is still attached, before Detach cuts it from its surroundings.
    if (first->m_kind != Kind::Call)
        enclosing = CChain::FindEnclosing(first, Kind::Call, Kind::CallEnd);
    CChain::Detach(first);
    m_walk.clear();
    for (CChip* c = first; c != nullptr; c = c->m_next)
        WalkChain(c);
    for (CChip* c : m_walk)
        if (c->m_kind == Kind::Call) {
            auto* call = static_cast<CCallChip*>(c);
            if (call->m_function != nullptr)
                lastCall = call->m_function->m_name;
        }
    std::vector<CChip*> doomed;
    doomed.swap(m_walk);
    DestroyChips(doomed);
    // Chips deleted inside a CALL body change the function, so its template and every other CALL's
    // copy of it are rebuilt.
    if (enclosing != nullptr)
        SyncFunction(static_cast<CCallChip*>(enclosing));
    return lastCall;
}

// Replaces the CALL's body with fresh chips built from its record's template. `at` is the chip the
// next one links after. The stack holds each open container's marker, with an IF on top of its
// marker until its ELSE mark. Example: [LOOP, A, LoopEnd, B] gives the body chain LOOP-LoopEnd-B,
// with A under LOOP's body head.
void CProgram::ExpandTemplate(CCallChip* call)
{
    if (call == nullptr || call->m_function == nullptr)
        return;
    if (call->m_body->m_next != nullptr)
        DestroyBody(call->m_body.get());
    std::vector<CChip*> stack;
    CChip* at = call->m_body.get();
    auto append = [&](int kind, const CChip& from) {
        auto chip = CChipFactory::Create(kind);
        chip->CopyParamsFrom(from);
        at->m_next = chip.get();
        chip->m_prev = at;
        return Adopt(std::move(chip));
    };
    for (const auto& element : call->m_function->m_template) {
        int kind = element->m_kind;
        if (Kind::IsSimple(kind)) {
            at = append(kind, *element);
        } else if (Kind::IsBlock(kind) || kind == Kind::If) {
            CChip* container = append(kind, *element);
            at = container;
            CChip* marker = append(Kind::MarkerFor(kind), *element);
            stack.push_back(marker);
            if (kind == Kind::If)
                stack.push_back(container);
            at = container->Body();
        } else if (kind == Kind::ElseMark) {
            // An ELSE mark with no open IF on top of the stack is ignored.
            if (!stack.empty() && stack.back()->m_kind == Kind::If) {
                at = stack.back()->ElseBody();
                stack.pop_back();
            }
        } else if (Kind::IsClosingMarker(kind) && kind != Kind::CallEnd) {
            // An IF that never saw its ELSE still closes here.
            if (kind == Kind::IfEnd && !stack.empty() && stack.back()->m_kind == Kind::If)
                stack.pop_back();
            // Chaining resumes after the container's marker, not after the last chip of its body.
            if (!stack.empty() && Kind::IsClosingMarker(stack.back()->m_kind)) {
                at = stack.back();
                stack.pop_back();
            }
        }
    }
}

// Frees every owned chip under `head`, nested bodies included, and leaves the head with no chain.
// Chips for which Contains is false are filtered out before DestroyChips.
void CProgram::DestroyBody(CChip* head)
{
    m_walk.clear();
    for (CChip* c = head->m_next; c != nullptr; c = c->m_next)
        WalkChain(c);
    if (head->m_next != nullptr) {
        head->m_next->m_prev = nullptr;
        head->m_next = nullptr;
    }
    std::vector<CChip*> doomed;
    doomed.swap(m_walk);
    std::erase_if(doomed, [&](CChip* c) { return !Contains(c); });
    DestroyChips(doomed);
}

void CProgram::DestroyBodyOf(CChip* container)
{
    if (container == nullptr)
        return;
    for (CChip* head : {container->Body(), container->ElseBody()})
        if (head != nullptr)
            DestroyBody(head);
}

void CProgram::SyncFunction(CCallChip* call)
{
    if (call == nullptr || call->m_function == nullptr)
        return;
    CFunctionRecord* record = call->m_function;
    record->m_template.clear();
    AppendCopies(call->m_body->m_next, *record, nullptr);

    // The other CALLs are matched by function name and collected first, because destroying and
    // adopting chips changes m_chips while it would be iterated.
    std::vector<CCallChip*> others;
    for (const auto& chip : m_chips)
        if (chip->m_kind == Kind::Call && chip.get() != call) {
            auto* other = static_cast<CCallChip*>(chip.get());
            if (other->m_function != nullptr && other->m_function->m_name == record->m_name)
                others.push_back(other);
        }
    for (CCallChip* other : others)
        DestroyBody(other->m_body.get());
    for (CCallChip* other : others)
        ExpandTemplate(other);
}

// Lists each distinct VAR name once, with the value of the first VAR of that name in walk order.
// Returns false when a VAR has no name or when more than kMaxVariables names result; the list is
// filled in either way.
bool CProgram::RebuildVariables()
{
    m_variables.clear();
    bool ok = true;
    // Walk order, not list order: the list keeps the order chips joined the program, which
    // no file holds, so a reopened program would number its variables differently.
    for (const CChip* chip : WalkOrder()) {
        if (chip->m_kind != Kind::Var)
            continue;
        const auto& var = static_cast<const CVariableChip&>(*chip);
        if (var.m_name.empty()) {
            ok = false;
            continue;
        }
        bool known = std::any_of(m_variables.begin(), m_variables.end(),
                                 [&](const CVariable& v) { return v.m_name == var.m_name; });
        if (!known)
            m_variables.push_back({var.m_name, var.m_value});
    }
    // The robot has room for 16 variables; the index after them belongs to the LOOP
    // counters, so a program with more names (only a hand-edited file can have them) fails.
    return ok && static_cast<int>(m_variables.size()) <= kMaxVariables;
}

// Lays out START first, then every other chain head in list order, each from an empty rect.
void CProgram::RelayoutAll()
{
    m_startChip->Layout(CRect{}, true);
    for (const auto& chip : m_chips)
        if (chip.get() != m_startChip && chip->m_prev == nullptr)
            chip->Layout(CRect{}, true);
}

// Reaches nested chips too, since every chip the program owns is in m_chips.
void CProgram::SetZoom(int z)
{
    for (const auto& chip : m_chips)
        chip->SetZoom(z);
}

// Does not check for a name already in use; with duplicates, FindFunction and RemoveFunction act
// on the first match.
CFunctionRecord* CProgram::AddFunction(const std::string& name)
{
    m_functions.push_back(std::make_unique<CFunctionRecord>(name));
    return m_functions.back().get();
}

CFunctionRecord* CProgram::FindFunction(const std::string& name) const
{
    int i = FunctionIndex(name);
    return i < 0 ? nullptr : m_functions[static_cast<size_t>(i)].get();
}

int CProgram::FunctionIndex(const std::string& name) const
{
    for (size_t i = 0; i < m_functions.size(); ++i)
        if (m_functions[i]->m_name == name)
            return static_cast<int>(i);
    return -1;
}

bool CProgram::RemoveFunction(const std::string& name)
{
    int i = FunctionIndex(name);
    if (i < 0)
        return false;
    CFunctionRecord* record = m_functions[static_cast<size_t>(i)].get();
    // No CALL chip may keep pointing at a record that is gone.
    for (const auto& chip : m_chips)
        if (chip->m_kind == Kind::Call) {
            auto* call = static_cast<CCallChip*>(chip.get());
            if (call->m_function == record)
                call->m_function = nullptr;
        }
    m_functions.erase(m_functions.begin() + i);
    return true;
}

// Counts by name, only among CALL chips that still have a record.
int CProgram::CountCalls(const std::string& name) const
{
    int n = 0;
    for (const auto& chip : m_chips)
        if (chip->m_kind == Kind::Call) {
            const auto* call = static_cast<const CCallChip*>(chip.get());
            if (call->m_function != nullptr && call->m_function->m_name == name)
                ++n;
        }
    return n;
}

// The depth a chip placed at `at` would have; a nonzero `where` puts it inside `at`, adding one
// level for a nesting block. Inside a CALL the function appears in every CALL of it, so the depth
// is taken against the deepest such CALL. Example: depth 3 inside a CALL at depth 1, with another
// CALL of it at depth 2, gives 3 - 1 + 2 = 4.
int CProgram::NestingAt(const CChip* at, int where) const
{
    if (at == nullptr)
        return 0;
    int depth = CChain::NestingOf(at) + (where != 0 && Kind::IsNestingBlock(at->m_kind) ? 1 : 0);
    // With `where` 0 on a CALL, the search for an enclosing CALL begins at the chip before it.
    const CChip* from = where == 0 && at->m_kind == Kind::Call ? at->m_prev : at;
    const CChip* call = CChain::FindEnclosing(const_cast<CChip*>(from), Kind::Call, Kind::CallEnd);
    if (call == nullptr)
        return depth;
    const CFunctionRecord* function = static_cast<const CCallChip*>(call)->m_function;
    int own = CChain::NestingOf(call);
    int deepest = own;
    for (const auto& chip : m_chips)
        if (chip->m_kind == Kind::Call && function != nullptr &&
            static_cast<const CCallChip*>(chip.get())->m_function == function)
            deepest = std::max(deepest, CChain::NestingOf(chip.get()));
    return depth - own + deepest;
}

// The largest NestingHeight over every chain head and every function template.
int CProgram::DeepestNesting() const
{
    int deepest = 0;
    for (const CChip* head : ChainHeads())
        deepest = std::max(deepest, CChain::NestingHeight(head));
    for (const auto& function : m_functions)
        deepest = std::max(deepest, CChain::NestingHeight(function->First()));
    return deepest;
}

} // namespace tovik
