#include "blockchip.h"

#include "bitmapid.h"
#include "chipkind.h"

namespace tovik {

namespace {
bool IsLoopKind(int kind) { return kind == Kind::While || kind == Kind::Loop; }
} // namespace

CBlockChip::CBlockChip(int kind)
    : CContainerChip(kind, IsLoopKind(kind) ? Bmp::LoopIconCollapsed : Bmp::BranchIconCollapsed,
                     IsLoopKind(kind) ? Bmp::LoopIconExpanded : Bmp::BranchIconExpanded,
                     IsLoopKind(kind) ? Bmp::LoopIconWidth : Bmp::IconWidth,
                     IsLoopKind(kind) ? Bmp::LoopIconHeight : Bmp::IconHeight)
{
    m_propertyBoxX = 67;
    m_propertyBoxY = 3;
}

} // namespace tovik
