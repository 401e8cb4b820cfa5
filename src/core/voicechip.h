#pragma once
// CVoiceChip: VOICE: triggers the voice module on an output port.

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CVoiceChip : public CChip {
public:
    CVoiceChip() : CChip(Kind::Voice)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    uint8_t m_voicePort = 1;

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CVoiceChip&>(from);
        m_voicePort = o.m_voicePort;
    }
};

} // namespace tovik
