#pragma once
// CBlockChip: a container with one body (WHILE, LOOP, REMOCON, IR_SENSOR, CONTACT_SW, RAND).
// Its closing marker is its m_next; the body hangs from m_body between the two.

#include "containerchip.h"

namespace tovik {

class CBlockChip : public CContainerChip {
public:
    // WHILE and LOOP show the loop icons; the sensor, remote and random kinds the branch icons.
    explicit CBlockChip(int kind);
};

} // namespace tovik
