#include "branchheadchip.h"

namespace tovik {

CBranchHeadChip::CBranchHeadChip(CChip* owner, int kind) : CChip(kind), m_owner(owner) {}

CRect CBranchHeadChip::LayoutSelf(const CRect& under, bool saveHome)
{
    int z = m_zoom;
    int l = under.left + ColumnOffset();
    m_rect = {l, under.top, l + 82 / z, under.bottom};
    if (saveHome)
        m_homeRect = m_rect;
    return m_rect;
}

void CBranchHeadChip::MoveSelf(int dx, int dy)
{
    m_rect.MoveBy(dx, dy);
    m_homeRect.MoveBy(dx, dy);
}

} // namespace tovik
