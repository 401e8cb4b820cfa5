#include "chain.h"

#include <algorithm>

#include "chipkind.h"

namespace tovik {

CChip* CChain::LastOfChain(CChip* chip)
{
    if (chip == nullptr)
        return nullptr;
    while (chip->m_next != nullptr)
        chip = chip->m_next;
    return chip;
}

CChip* CChain::FirstOfChain(CChip* chip)
{
    if (chip == nullptr)
        return nullptr;
    while (chip->m_prev != nullptr)
        chip = chip->m_prev;
    return chip;
}

CChip* CChain::FindEnclosing(CChip* chip, int kind, int stopKind)
{
    while (chip != nullptr) {
        if (chip->m_kind == kind)
            return chip;
        if (chip->m_kind == stopKind)
            return nullptr;
        if (Kind::IsBranchHead(chip->m_kind))
            chip = chip->Owner();
        else
            chip = chip->m_prev;
    }
    return nullptr;
}

CChip* CChain::FindEnclosingWhile(CChip* chip)
{
    while (chip != nullptr) {
        CChip* head = FirstOfChain(chip);
        if (!Kind::IsBranchHead(head->m_kind))
            return nullptr;
        CChip* owner = head->Owner();
        if (owner == nullptr)
            return nullptr;
        switch (owner->m_kind) {
        case Kind::While: return owner;
        case Kind::If:
        case Kind::Remocon:
        case Kind::IrSensor:
        case Kind::ContactSw:
        case Kind::Rand: chip = owner; break;
        default: return nullptr;
        }
    }
    return nullptr;
}

bool CChain::IsStrayBreak(const CChip* chip)
{
    return chip != nullptr && chip->m_kind == Kind::Break &&
        (chip->m_prev == nullptr || FindEnclosingWhile(const_cast<CChip*>(chip)) == nullptr);
}

int CChain::CountKind(const CChip* chip, int kind, int count)
{
    for (const CChip* c = chip; c != nullptr; c = c->m_next) {
        if (kind == Kind::Any || c->m_kind == kind)
            ++count;
        if (const CChip* body = c->Body(); body != nullptr)
            count = CountKind(body->m_next, kind, count);
        if (const CChip* other = c->ElseBody(); other != nullptr)
            count = CountKind(other->m_next, kind, count);
    }
    return count;
}

CChip* CChain::HitTest(CChip* head, CPoint p)
{
    for (CChip* c = head; c != nullptr; c = c->m_next) {
        if (c->m_rect.Contains(p)) {
            if (c->m_kind == Kind::Start || Kind::IsClosingMarker(c->m_kind))
                return nullptr;
            return c;
        }
        if (c->IsExpanded() && c->Body() != nullptr) {
            if (CChip* hit = HitTest(c->Body()->m_next, p))
                return hit;
            if (c->ElseBody() != nullptr)
                if (CChip* hit = HitTest(c->ElseBody()->m_next, p))
                    return hit;
        }
    }
    return nullptr;
}

CRect CChain::ShownExtent(const CChip* head, const CChip* stopAt)
{
    CRect extent;
    auto add = [&extent](const CRect& r) {
        if (extent.IsNull()) {
            extent = r;
            return;
        }
        extent = {std::min(extent.left, r.left), std::min(extent.top, r.top), std::max(extent.right, r.right),
                  std::max(extent.bottom, r.bottom)};
    };
    for (const CChip* c = head; c != nullptr && c != stopAt; c = c->m_next) {
        if (!Kind::IsBranchHead(c->m_kind))
            add(c->m_rect);
        if (c->IsExpanded() && c->Body() != nullptr) {
            for (const CChip* branch : {c->Body(), c->ElseBody()}) {
                if (branch == nullptr)
                    continue;
                const CRect inside = ShownExtent(branch->m_next, stopAt);
                if (!inside.IsNull())
                    add(inside);
            }
        }
    }
    return extent;
}

CChip* CChain::DropTarget(CChip* head, const CRect& r)
{
    for (CChip* c = head; c != nullptr; c = c->m_next) {
        if (c->m_rect.Moved(0, 15).Intersects(r))
            return c;
        if (c->IsExpanded() && c->Body() != nullptr) {
            if (CChip* hit = DropTarget(c->Body()->m_next, r))
                return hit;
            if (c->ElseBody() != nullptr)
                if (CChip* hit = DropTarget(c->ElseBody()->m_next, r))
                    return hit;
        }
    }
    return nullptr;
}

void CChain::Detach(CChip* chip)
{
    if (chip == nullptr || chip->m_prev == nullptr)
        return;
    chip->m_prev->m_next = nullptr;
    chip->m_prev = nullptr;
}

CChip* CChain::OutermostHead(CChip* chip)
{
    CChip* first = FirstOfChain(chip);
    while (first != nullptr && Kind::IsBranchHead(first->m_kind) && first->Owner() != nullptr)
        first = FirstOfChain(first->Owner());
    return first;
}

int CChain::NestingOf(const CChip* chip)
{
    int blocks = 0;
    while (chip != nullptr) {
        while (chip->m_prev != nullptr)
            chip = chip->m_prev;
        if (!Kind::IsBranchHead(chip->m_kind))
            break;
        chip = chip->Owner();
        if (chip != nullptr && Kind::IsNestingBlock(chip->m_kind))
            ++blocks;
    }
    return blocks;
}

int CChain::NestingHeight(const CChip* chip)
{
    int height = 0;
    for (const CChip* c = chip; c != nullptr; c = c->m_next) {
        int inside = 0;
        if (const CChip* body = c->Body(); body != nullptr)
            inside = NestingHeight(body->m_next);
        if (const CChip* other = c->ElseBody(); other != nullptr)
            inside = std::max(inside, NestingHeight(other->m_next));
        height = std::max(height, inside + (Kind::IsNestingBlock(c->m_kind) ? 1 : 0));
    }
    return height;
}

} // namespace tovik
