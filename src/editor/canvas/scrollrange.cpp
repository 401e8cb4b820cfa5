#include "scrollrange.h"

#include <algorithm>
#include <cmath>

namespace tovik {

void CScrollRange::SetContent(int contentEnd, int canvasEnd, int thumbLength)
{
    // Where the far edge would stand unscrolled, and how far the chips must go for it to
    // come `margin` inside the canvas, in whole steps.
    const int needed = contentEnd + m_offset - canvasEnd + m_axis.margin;
    const int steps = needed <= 0 ? 0 : (needed + m_axis.step - 1) / m_axis.step;
    const int reach = steps * m_axis.step;
    m_limit = std::max(DefaultLimit(), reach);
    // A longer thumb is dragged over fewer positions; the drag must still reach the end.
    const int thumbExtra = std::max(0, thumbLength - 64);
    const int positions = std::max(1, m_axis.farLimit - m_axis.nearLimit - thumbExtra);
    m_perPosition = std::max(double(m_axis.perPosition), double(reach) / positions);
}

int CScrollRange::StepToward(int direction) const
{
    if (direction < 0)
        return std::min(m_axis.step, std::max(0, m_offset));
    return -std::min(m_axis.step, std::max(0, m_limit - m_offset));
}

int CScrollRange::Thumb() const
{
    const int position = int(std::lround(m_offset / m_perPosition));
    return std::clamp(m_axis.nearLimit + position, m_axis.nearLimit, m_axis.farLimit);
}

int CScrollRange::OffsetForThumb(int thumb) const
{
    const int offset = int(std::lround((thumb - m_axis.nearLimit) * m_perPosition));
    return std::clamp(offset, 0, m_limit);
}

} // namespace tovik
