#include "ifchip.h"

#include "bitmapid.h"
#include "chain.h"
#include "chipkind.h"

namespace tovik {

CIfChip::CIfChip()
    : CContainerChip(Kind::If, Bmp::BranchIconCollapsed, Bmp::BranchIconExpanded, Bmp::IconWidth,
                     Bmp::IconHeight),
      m_elseBody(std::make_unique<CElseHeadChip>(this))
{
    m_propertyBoxX = 159;
    m_propertyBoxY = 3;
    m_condition.m_compare = CCompare::Equal;
}

CIfChip::~CIfChip() = default;

CBranchHeadChip* CIfChip::HeadFor(int where) const
{
    if (where == 1)
        return m_body.get();
    if (where == 2)
        return m_elseBody.get();
    return nullptr;
}

CRect CIfChip::LayoutBranches(bool saveHome)
{
    int z = m_zoom;
    m_body->Layout(m_rect, saveHome);
    int n = m_body->m_next != nullptr ? CChain::CountKind(m_body->m_next, Kind::If) : 0;
    m_nestedIfCount = n;
    m_elseBody->Layout(m_rect.Moved(n * 92 / z, 0), saveHome);
    CRect yes = BelowBranch(m_body.get());
    CRect no = BelowBranch(m_elseBody.get());
    m_heightDiff = no.bottom - yes.bottom;
    return no.bottom >= yes.bottom ? no : yes;
}

CRect CIfChip::LayoutSelf(const CRect& under, bool saveHome)
{
    CChip::LayoutSelf(under, saveHome);
    if (!m_expanded)
        return m_rect;
    return LayoutBranches(saveHome);
}

void CIfChip::MoveSelf(int dx, int dy)
{
    CChip::MoveSelf(dx, dy);
    m_iconRect.MoveBy(dx, dy);
    if (!m_expanded)
        return;
    if (m_body->m_next != nullptr)
        m_body->m_next->MoveBy(dx, dy);
    if (m_elseBody->m_next != nullptr)
        m_elseBody->m_next->MoveBy(dx, dy);
    LayoutBranches(false);
}

void CIfChip::SetZoom(int z)
{
    CContainerChip::SetZoom(z);
    m_elseBody->SetZoom(z);
}

void CIfChip::CopyParams(const CChip& from)
{
    const auto& o = static_cast<const CIfChip&>(from);
    m_portMask = o.m_portMask;
    m_useVariable = o.m_useVariable;
    m_condition = o.m_condition;
}

} // namespace tovik
