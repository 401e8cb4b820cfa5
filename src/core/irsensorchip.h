#pragma once
// CIrSensorChip: IR_SENSOR: runs its body when the sensor at m_port is ON (m_on 1) or OFF (0).

#include "blockchip.h"
#include "chipkind.h"

namespace tovik {

class CIrSensorChip : public CBlockChip {
public:
    CIrSensorChip() : CBlockChip(Kind::IrSensor) {}

    uint8_t m_port = 1;
    uint8_t m_on = 1;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CIrSensorChip&>(from);
        m_port = o.m_port;
        m_on = o.m_on;
    }
};

} // namespace tovik
