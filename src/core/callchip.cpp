#include "callchip.h"

#include "bitmapid.h"
#include "chipkind.h"

namespace tovik {

CCallChip::CCallChip()
    : CContainerChip(Kind::Call, Bmp::CallIconCollapsed, Bmp::CallIconExpanded, Bmp::IconWidth,
                     Bmp::IconHeight)
{}

} // namespace tovik
