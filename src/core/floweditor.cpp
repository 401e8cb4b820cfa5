#include "floweditor.h"

#include <cstdio>
#include <tuple>

#include "chipfactory.h"
#include "chipkinds.h"
#include "messages.h"

namespace tovik {

namespace {

CCallChip* AsCall(CChip* chip)
{
    return chip != nullptr && chip->m_kind == Kind::Call ? static_cast<CCallChip*>(chip) : nullptr;
}

// Chips a call of the function puts into the program besides the CALL and its marker.
int BodySize(const CFunctionRecord& f)
{
    int n = 0;
    for (const auto& chip : f.m_template)
        if (chip->m_kind != Kind::ElseMark)
            ++n;
    return n;
}

CCallChip* EnclosingCall(CChip* chip)
{
    return AsCall(CChain::FindEnclosing(chip, Kind::Call, Kind::CallEnd));
}

} // namespace

const CChip* CDropPlace::Above() const
{
    if (at == nullptr)
        return nullptr;
    if (where == 1)
        return at->Body();
    if (where == 2)
        return at->ElseBody();
    return at;
}

CFlowEditor::~CFlowEditor() { DiscardNew(); }

CEditResult CFlowEditor::TooMany() const
{
    char text[96];
    std::snprintf(text, sizeof text, Msg::TooManyChips, m_program.ChipCount());
    return CEditResult::Refuse(text);
}

bool CFlowEditor::TooDeepAt(const CChip* at, int where, const CChip* chain) const
{
    return m_program.NestingAt(at, where) + CChain::NestingHeight(chain) > CProgram::kMaxNesting;
}

CEditResult CFlowEditor::TooDeep()
{
    char text[128];
    std::snprintf(text, sizeof text, Msg::NestingTooDeep, CProgram::kMaxNesting);
    return CEditResult::Refuse(text);
}

CEditResult CFlowEditor::CreateFromPalette(int code, CPoint p, const std::string& newFunctionName)
{
    if (m_carried != nullptr)
        return {};
    int functions = static_cast<int>(m_program.m_functions.size());
    // The new chips (with a marker and a call's copied body) must fit, so that the program
    // never grows past the limit and always opens again.
    int adding = Kind::IsContainer(code) || code == Kind::Call ? 2 : 1;
    if (const int f = CPaletteCode{code}.FunctionIndex(functions); f >= 0)
        adding += BodySize(*m_program.m_functions[static_cast<size_t>(f)]);
    if (m_program.ChipCount() + adding > CProgram::kMaxChips)
        return TooMany();
    CChipFactory::CPair pair;
    if (Kind::IsPaletteChip(code)) {
        pair = CChipFactory::CreateWithMarker(code);
    } else if (code == Kind::Call) {
        if (newFunctionName.empty() || m_program.FindFunction(newFunctionName) != nullptr)
            return {};
        pair = CChipFactory::CreateWithMarker(Kind::Call);
        auto* call = static_cast<CCallChip*>(pair.chip.get());
        call->m_function = m_program.AddFunction(newFunctionName);
        call->m_functionCode = CPaletteCode::Function(functions).value;
    } else if (const int f = CPaletteCode{code}.FunctionIndex(functions); f >= 0) {
        pair = CChipFactory::CreateWithMarker(Kind::Call);
        auto* call = static_cast<CCallChip*>(pair.chip.get());
        call->m_function = m_program.m_functions[static_cast<size_t>(f)].get();
        m_program.ExpandTemplate(call);
        call->m_expanded = 0;
        call->m_functionCode = code;
    } else {
        return {};
    }
    m_newChip = std::move(pair.chip);
    m_newMarker = std::move(pair.marker);
    m_carried = m_newChip.get();
    m_carried->PlaceAt(p.x, p.y);
    return CEditResult::Ok();
}

CCanvasHit CFlowEditor::ClickCanvas(CPoint p)
{
    if (m_carried != nullptr)
        return {};
    CChip* hit = m_program.HitTestAll(p);
    if (hit == nullptr)
        return {};
    if (hit->PropertyHitArea().Contains(p))
        return {CCanvasHit::PropertyBox, hit};
    if (Kind::IsContainer(hit->m_kind)) {
        auto* container = static_cast<CContainerChip*>(hit);
        if (container->m_iconRect.Contains(p)) {
            container->m_expanded = container->m_expanded ? 0 : 1;
            container->Layout(CRect{}, true);
            m_program.RelayoutAll();
            return {CCanvasHit::ExpandIcon, hit};
        }
    }
    m_carried = hit;
    m_pickedFrom = hit->m_rect;
    return {CCanvasHit::Picked, hit};
}

void CFlowEditor::MoveCarried(CPoint p)
{
    if (m_carried != nullptr)
        m_carried->PlaceAt(p.x, p.y);
}

std::pair<CChip*, int> CFlowEditor::ChooseInsertion(CChip* target, CPoint p)
{
    int kind = target->m_kind;
    if (!Kind::IsContainer(kind) || target->m_next == nullptr)
        return {target, 0};
    if (!target->IsExpanded())
        return {target->m_next, 0}; // a folded container hands the drop to its marker
    if (kind != Kind::If)
        return {target, 1};
    int centre = (target->m_rect.left + target->m_rect.right) / 2;
    return {target, p.x < centre ? 1 : 2};
}

CEditResult CFlowEditor::CheckPlace(CChip* chip, CChip* at, int where) const
{
    if (CChain::OutermostHead(at) == chip)
        return CEditResult::Refuse(); // never into its own chain
    if (CCallChip* call = EnclosingCall(at)) {
        if (chip->m_kind == Kind::Call)
            return CEditResult::Refuse();
        if (!CarriesNewChip()) {
            if (CChain::CountKind(chip, Kind::Call) > 0)
                return CEditResult::Refuse();
            int copies = call->m_function != nullptr ? m_program.CountCalls(call->m_function->m_name) : 1;
            if (m_program.ChipCount() + CChain::CountKind(chip, Kind::Any) * copies > CProgram::kMaxChips - 1)
                return TooMany();
        }
    }
    if (TooDeepAt(at, where, chip))
        return TooDeep();
    return CEditResult::Ok();
}

CDropPlace CFlowEditor::SearchDrop(CChip* chip, CPoint p, const CChip* except) const
{
    CDropPlace place;
    place.target = m_program.DropTargetAll(chip->m_rect, except);
    if (place.target == nullptr)
        return place;
    std::tie(place.at, place.where) = ChooseInsertion(place.target, p);
    CEditResult check = CheckPlace(chip, place.at, place.where);
    place.refused = check.outcome == CEditResult::Refused;
    place.message = std::move(check.message);
    return place;
}

CDropPlace CFlowEditor::FindDrop(CPoint p)
{
    CChip* chip = m_carried;
    if (chip == nullptr)
        return {};
    if (CarriesNewChip())
        return SearchDrop(chip, p, nullptr);
    CChip* prev = chip->m_prev;
    if (prev == nullptr)
        return SearchDrop(chip, p, chip);
    // The drop cuts the chain off first and closes the gap it leaves in a body; look at
    // the program that way, then link it back and put everything where it stood.
    CChip* first = CChain::FirstOfChain(chip);
    CChip* owner = first->Owner();
    CChain::Detach(chip);
    if (owner != nullptr)
        owner->Layout(CRect{}, false);
    CDropPlace place = SearchDrop(chip, p, chip);
    prev->m_next = chip;
    chip->m_prev = prev;
    if (owner != nullptr) {
        owner->Layout(CRect{}, false);
        chip->PlaceAt(p.x, p.y);
    }
    return place;
}

CEditResult CFlowEditor::Drop(CPoint p)
{
    if (m_carried == nullptr)
        return {};
    CEditResult result = CarriesNewChip() ? DropNew(p) : DropMoved(p);
    if (result.outcome == CEditResult::Done) {
        m_carried = nullptr;
        m_program.RelayoutAll();
    }
    return result;
}

CEditResult CFlowEditor::DropNew(CPoint p)
{
    CChip* chip = m_carried;
    CChip* marker = m_newMarker.get();
    m_program.m_modified = true;
    chip->PlaceAt(p.x, p.y);
    if (marker != nullptr) {
        chip->m_next = nullptr;
        marker->m_prev = nullptr;
    }
    auto relinkMarker = [&] {
        if (marker != nullptr) {
            chip->m_next = marker;
            marker->m_prev = chip;
        }
    };
    CChip* target = m_program.DropTargetAll(chip->m_rect);
    if (target == nullptr) {
        relinkMarker();
        m_program.Adopt(std::move(m_newChip));
        m_program.Adopt(std::move(m_newMarker));
        return CEditResult::Ok();
    }
    auto [at, where] = ChooseInsertion(target, p);
    CCallChip* call = EnclosingCall(at);
    if (CEditResult check = CheckPlace(chip, at, where); check.outcome != CEditResult::Done) {
        relinkMarker();
        return check;
    }
    at->InsertChain(chip, where);
    m_program.Adopt(std::move(m_newChip));
    if (marker != nullptr) {
        chip->InsertChain(marker, 0);
        m_program.Adopt(std::move(m_newMarker));
    }
    CChip* first = CChain::FirstOfChain(chip);
    if (first->Owner() != nullptr)
        first->Owner()->Layout(CRect{}, true);
    if (call != nullptr)
        m_program.SyncFunction(call);
    return CEditResult::Ok();
}

CEditResult CFlowEditor::DropMoved(CPoint p)
{
    CChip* chip = m_carried;
    chip->PlaceAt(p.x, p.y);
    // A drop that would be refused changes nothing: the chain stays in its flow, carried.
    if (CDropPlace place = FindDrop(p); place.refused)
        return CEditResult::Refuse(place.message);
    m_program.m_modified = true;
    CCallChip* home = EnclosingCall(chip);
    if (home == chip)
        home = nullptr;
    CChip* first = CChain::FirstOfChain(chip);
    CChain::Detach(chip);
    if (home != nullptr)
        m_program.SyncFunction(home);
    if (first != chip && first->Owner() != nullptr)
        first->Owner()->Layout(CRect{}, true);
    chip->PlaceAt(p.x, p.y);

    CChip* target = m_program.DropTargetAll(chip->m_rect, chip);
    if (target == nullptr)
        return CEditResult::Ok();
    auto [at, where] = ChooseInsertion(target, p);
    CCallChip* call = EnclosingCall(at);
    if (CEditResult check = CheckPlace(chip, at, where); check.outcome != CEditResult::Done)
        return check;
    at->InsertChain(chip, where);
    first = CChain::FirstOfChain(chip);
    if (first->Owner() != nullptr)
        first->Owner()->Layout(CRect{}, true);
    else
        first->Layout(CRect{}, true);
    if (call != nullptr)
        m_program.SyncFunction(call);
    return CEditResult::Ok();
}

CEditResult CFlowEditor::Trash()
{
    if (m_carried == nullptr)
        return {};
    m_program.m_modified = true;
    bool wasCall = m_carried->m_kind == Kind::Call;
    std::string name;
    if (CarriesNewChip()) {
        if (CCallChip* call = AsCall(m_carried); call != nullptr && call->m_function != nullptr)
            name = call->m_function->m_name;
        DiscardNew();
    } else {
        name = m_program.DeleteChain(m_carried);
        m_carried = nullptr;
    }
    m_program.RelayoutAll();
    CEditResult result = CEditResult::Ok();
    if (wasCall && !name.empty() && m_program.CountCalls(name) == 0) {
        result.askDeleteFunction = true;
        result.functionName = name;
    }
    return result;
}

bool CFlowEditor::DeleteFunction(const std::string& name)
{
    if (m_program.CountCalls(name) > 0)
        return false;
    return m_program.RemoveFunction(name);
}

CEditResult CFlowEditor::PasteCopy(CChip* source, CPoint p)
{
    if (m_carried != nullptr || source == nullptr || !m_program.Contains(source))
        return {};
    int kind = source->m_kind;
    if (!Kind::IsPaletteChip(kind) && kind != Kind::Call)
        return {};
    CCallChip* sourceCall = AsCall(source);
    if (sourceCall != nullptr && sourceCall->m_function == nullptr)
        return {};
    int adding = Kind::IsContainer(kind) ? 2 : 1;
    if (sourceCall != nullptr)
        adding += BodySize(*sourceCall->m_function);
    if (m_program.ChipCount() + adding > CProgram::kMaxChips)
        return TooMany();
    auto pair = CChipFactory::CreateWithMarker(kind);
    pair.chip->CopyParamsFrom(*source);
    if (sourceCall != nullptr) {
        auto* call = static_cast<CCallChip*>(pair.chip.get());
        call->m_function = sourceCall->m_function;
        m_program.ExpandTemplate(call);
        call->m_expanded = 0;
        call->m_functionCode = sourceCall->m_functionCode;
    }
    m_newChip = std::move(pair.chip);
    m_newMarker = std::move(pair.marker);
    m_carried = m_newChip.get();
    m_carried->PlaceAt(p.x, p.y);
    CEditResult result = Drop(p);
    if (result.outcome != CEditResult::Done)
        DiscardNew(); // a refused paste leaves nothing behind
    return result;
}

void CFlowEditor::AfterPropertiesEdited(CChip* chip)
{
    if (chip == nullptr)
        return;
    m_program.m_modified = true;
    m_program.RelayoutAll();
    CCallChip* call = EnclosingCall(chip);
    if (call != nullptr && call != chip) {
        m_program.SyncFunction(call);
        m_program.RelayoutAll();
    }
}

void CFlowEditor::CancelCarry(CPoint scrolled)
{
    if (CarriesNewChip()) {
        DiscardNew();
    } else if (m_carried != nullptr && m_carried->m_prev == nullptr) {
        // The head of a floating chain: back to where it stood. A chip in a flow goes back
        // with the layout, since it never left its place in the flow.
        const CRect from = m_pickedFrom.Moved(scrolled.x, scrolled.y);
        m_carried->PlaceAt((from.left + from.right) / 2, (from.top + from.bottom) / 2);
    }
    m_carried = nullptr;
    m_program.RelayoutAll();
}

void CFlowEditor::DiscardNew()
{
    if (m_newChip == nullptr)
        return;
    if (CCallChip* call = AsCall(m_newChip.get())) {
        m_program.DestroyBodyOf(call); // ExpandTemplate put its body into the program
        call->m_function = nullptr;
    }
    if (m_carried == m_newChip.get())
        m_carried = nullptr;
    m_newChip.reset();
    m_newMarker.reset();
}

} // namespace tovik
