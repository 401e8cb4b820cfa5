#pragma once
// CContainerChip: what every chip with a body shares (one-branch containers, IF, CALL):
// the owned body head, the expanded flag and the expand icon. The chips inside the body
// are owned by the program like any other chip; only the head belongs to the container.

#include <memory>

#include "branchheadchip.h"

namespace tovik {

class CContainerChip : public CChip {
public:
    CContainerChip(int kind, int collapsedIcon, int expandedIcon, int iconWidth, int iconHeight);
    ~CContainerChip() override;

    uint8_t IsExpanded() const override { return m_expanded; }
    bool InsertChain(CChip* chain, int where) override;
    void SetZoom(int z) override;
    CChip* Body() const override { return m_body.get(); }

    std::unique_ptr<CBranchHeadChip> m_body;
    int m_collapsedIcon;
    int m_expandedIcon;
    int m_iconWidth;
    int m_iconHeight;
    uint8_t m_expanded = 1;
    CRect m_iconRect;

protected:
    // The head that receives a chain inserted at place `where` (1 body, 2 else branch).
    virtual CBranchHeadChip* HeadFor(int where) const { return where == 1 ? m_body.get() : nullptr; }
    CRect LayoutSelf(const CRect& under, bool saveHome) override;
    void MoveSelf(int dx, int dy) override;
    void UpdateBoxes() override;
    // The rectangle the closing marker goes under: the last body chip's, moved to our left.
    CRect BelowBranch(const CChip* head) const;
};

} // namespace tovik
