#pragma once
// CElseHeadChip: the invisible head of an IF's else branch, which stands one column
// (92 pixels at zoom 1) to the right of the rectangle it is laid out from.

#include "branchheadchip.h"

namespace tovik {

class CElseHeadChip : public CBranchHeadChip {
public:
    explicit CElseHeadChip(CChip* owner) : CBranchHeadChip(owner, 5998) {}

protected:
    int ColumnOffset() const override { return 92 / m_zoom; }
};

} // namespace tovik
