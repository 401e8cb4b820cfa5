#include "chip.h"

#include <algorithm>

namespace tovik {

CChip::CChip(int kind) : m_kind(kind) {}

CChip::~CChip() = default;

bool CChip::InsertChain(CChip* chain, int where)
{
    if (chain == nullptr || where != 0)
        return false;
    CChip* last = chain;
    while (last->m_next != nullptr)
        last = last->m_next;
    CChip* next = m_next;
    if (next != nullptr)
        next->m_prev = last;
    chain->m_prev = this;
    last->m_next = next;
    m_next = chain;
    Layout(CRect{}, true);
    return true;
}

void CChip::Layout(const CRect& under, bool saveHome)
{
    // Iterative along the chain so that long flows do not recurse deeply; bodies recurse.
    CRect ref = under;
    for (CChip* c = this; c != nullptr; c = c->m_next)
        ref = c->LayoutSelf(ref, saveHome);
}

CRect CChip::LayoutSelf(const CRect& under, bool saveHome)
{
    if (!under.IsNull())
        PlaceUnder(under, saveHome);
    return m_rect;
}

void CChip::PlaceUnder(const CRect& under, bool saveHome)
{
    int z = m_zoom;
    int top = under.bottom + 10 / z;
    m_rect = {under.left, top, under.left + m_width / z, top + m_height / z};
    UpdateBoxes();
    if (saveHome)
        m_homeRect = m_rect;
}

void CChip::UpdateBoxes()
{
    if (HasPropertyBox()) {
        int l = m_rect.left + m_propertyBoxX;
        int t = m_rect.top + m_propertyBoxY;
        m_propertyBox = {l, t, l + 13, t + 13};
    }
}

CRect CChip::PropertyHitArea() const
{
    if (!HasPropertyBox())
        return {};
    const CRect& b = m_propertyBox;
    return {std::max(b.left - kBoxSlack, m_rect.left), std::max(b.top - kBoxSlack, m_rect.top),
            std::min(b.right + kBoxSlack, m_rect.right), std::min(b.bottom + kBoxSlack, m_rect.bottom)};
}

void CChip::PlaceAt(int x, int y)
{
    int l = x - m_width / 2;
    int t = y - m_height / 2;
    m_rect = {l, t, l + m_width, t + m_height};
    UpdateBoxes();
    Layout(CRect{}, true);
    m_homeRect = m_rect;
}

void CChip::MoveBy(int dx, int dy)
{
    for (CChip* c = this; c != nullptr; c = c->m_next)
        c->MoveSelf(dx, dy);
}

void CChip::MoveSelf(int dx, int dy)
{
    m_rect.MoveBy(dx, dy);
    m_homeRect.MoveBy(dx, dy);
    m_propertyBox.MoveBy(dx, dy);
}

void CChip::SetZoom(int z)
{
    const CRect& h = m_homeRect;
    if (z == 2 || z == 4) {
        int l = h.left / z + (z == 2 ? 100 : 150);
        int t = h.top / z + (z == 2 ? 50 : 75);
        m_rect = {l, t, l + h.Width() / z, t + h.Height() / z};
    } else {
        z = 1;
        m_rect = h;
        UpdateBoxes();
    }
    m_zoom = z;
}

void CChip::CopyParams(const CChip&) {}

} // namespace tovik
