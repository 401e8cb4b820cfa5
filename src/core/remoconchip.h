#pragma once
// CRemoconChip: REMOCON: runs its body when the tested remote-control keys (bit k-1 = key k) are pressed
// on the receiver at input port m_port.

#include "blockchip.h"
#include "chipkind.h"

namespace tovik {

class CRemoconChip : public CBlockChip {
public:
    CRemoconChip() : CBlockChip(Kind::Remocon) {}

    uint8_t m_port = 7;
    uint8_t m_keyMask = 0;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CRemoconChip&>(from);
        m_port = o.m_port;
        m_keyMask = o.m_keyMask;
    }
};

} // namespace tovik
