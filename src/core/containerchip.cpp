#include "containerchip.h"

namespace tovik {

CContainerChip::CContainerChip(int kind, int collapsedIcon, int expandedIcon, int iconWidth, int iconHeight)
    : CChip(kind),
      m_body(std::make_unique<CBranchHeadChip>(this)),
      m_collapsedIcon(collapsedIcon),
      m_expandedIcon(expandedIcon),
      m_iconWidth(iconWidth),
      m_iconHeight(iconHeight)
{}

CContainerChip::~CContainerChip() = default;

bool CContainerChip::InsertChain(CChip* chain, int where)
{
    if (where == 0)
        return CChip::InsertChain(chain, 0);
    CBranchHeadChip* head = HeadFor(where);
    if (chain == nullptr || head == nullptr)
        return false;
    CChip* last = chain;
    while (last->m_next != nullptr)
        last = last->m_next;
    CChip* next = head->m_next;
    if (next != nullptr)
        next->m_prev = last;
    chain->m_prev = head;
    last->m_next = next;
    head->m_next = chain;
    Layout(CRect{}, true);
    return true;
}

void CContainerChip::UpdateBoxes()
{
    CChip::UpdateBoxes();
    int z = m_zoom;
    int l = m_rect.left + 3;
    int t = m_rect.top + 3;
    m_iconRect = {l, t, l + m_iconWidth / z, t + m_iconHeight / z};
}

CRect CContainerChip::BelowBranch(const CChip* head) const
{
    CRect ref = m_rect;
    if (head->m_next != nullptr) {
        const CChip* last = head->m_next;
        while (last->m_next != nullptr)
            last = last->m_next;
        ref = last->m_rect;
    }
    ref.left = m_rect.left;
    return ref;
}

CRect CContainerChip::LayoutSelf(const CRect& under, bool saveHome)
{
    CChip::LayoutSelf(under, saveHome);
    if (!m_expanded)
        return m_rect;
    m_body->Layout(m_rect, saveHome);
    return BelowBranch(m_body.get());
}

void CContainerChip::MoveSelf(int dx, int dy)
{
    CChip::MoveSelf(dx, dy);
    m_iconRect.MoveBy(dx, dy);
    if (m_expanded && m_body->m_next != nullptr)
        m_body->m_next->MoveBy(dx, dy);
}

void CContainerChip::SetZoom(int z)
{
    CChip::SetZoom(z);
    m_body->SetZoom(z);
}

} // namespace tovik
