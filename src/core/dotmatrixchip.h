#pragma once
// CDotMatrixChip: LED_MATRIX: a font character (m_dataType 1) or a drawn pattern (0) on the dot matrix.

#include <array>

#include "chip.h"
#include "chipkind.h"

namespace tovik {

class CDotMatrixChip : public CChip {
public:
    CDotMatrixChip() : CChip(Kind::LedMatrix)
    {
        m_propertyBoxX = 67;
        m_propertyBoxY = 3;
    }

    uint8_t m_dataType = 1;
    uint8_t m_port = 1;
    uint8_t m_fontColor = 0;
    uint8_t m_fontRotate = 0;
    uint8_t m_rotate = 0;
    uint8_t m_fontIndex = 0;
    uint8_t m_fontKind = 0;
    std::array<uint8_t, 10> m_fontData{};

protected:
    void CopyParams(const CChip& from) override
    {
        const auto& o = static_cast<const CDotMatrixChip&>(from);
        m_dataType = o.m_dataType;
        m_port = o.m_port;
        m_fontColor = o.m_fontColor;
        m_fontRotate = o.m_fontRotate;
        m_rotate = o.m_rotate;
        m_fontIndex = o.m_fontIndex;
        m_fontKind = o.m_fontKind;
        m_fontData = o.m_fontData;
    }
};

} // namespace tovik
