#pragma once
// CIfChip: the two-branch container. The yes branch hangs under it; the else branch stands
// in a column to its right, one column further for every IF nested in the yes branch.
// Its closing marker (CIfEndChip) is its m_next and sits under the longer branch.

#include "condition.h"
#include "containerchip.h"
#include "elseheadchip.h"

namespace tovik {

class CIfChip : public CContainerChip {
public:
    CIfChip();
    ~CIfChip() override;

    CChip* ElseBody() const override { return m_elseBody.get(); }
    void SetZoom(int z) override;

    std::unique_ptr<CElseHeadChip> m_elseBody;
    int m_nestedIfCount = 0;
    int m_heightDiff = 0;

    // The test: input port n (the one bit n - 1 of m_portMask set, ports 1 to 7) while
    // m_useVariable is 0, else the variable comparison.
    uint8_t m_portMask = 1;
    uint8_t m_useVariable = 0;
    CCondition m_condition; // never Forever: an IF compares with one of the six

protected:
    void CopyParams(const CChip& from) override;
    CBranchHeadChip* HeadFor(int where) const override;
    CRect LayoutSelf(const CRect& under, bool saveHome) override;
    void MoveSelf(int dx, int dy) override;

private:
    // Lays out both branches from where the IF stands; returns the rectangle its closing
    // marker goes under.
    CRect LayoutBranches(bool saveHome);
};

} // namespace tovik
