#pragma once
// CBranchHeadChip: the invisible first element of a container's body (the IF's yes branch).
// The container owns it; the body's chips hang from its m_next. It is never in the
// program's chip list, never drawn and never hit.

#include "chip.h"

namespace tovik {

class CBranchHeadChip : public CChip {
public:
    explicit CBranchHeadChip(CChip* owner, int kind = 5997);
    CChip* Owner() const override { return m_owner; }

    CChip* m_owner;

protected:
    // The head takes its owner's rectangle narrowed to one chip's width, so the first body
    // chip sits under the container at its left edge.
    CRect LayoutSelf(const CRect& under, bool saveHome) override;
    void MoveSelf(int dx, int dy) override;
    // Left edge of the branch relative to the rectangle it is given.
    virtual int ColumnOffset() const { return 0; }
};

} // namespace tovik
