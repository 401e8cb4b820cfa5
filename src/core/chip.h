#pragma once
// CChip: one element of a robot program. It knows its kind, where it is, the chips before
// and after it in its chain, and the numbers of the pictures the editor draws it with.
// Chips never own their neighbours: the program (CProgram::m_chips) or a function record
// owns every chip, and a container owns its branch heads. Links are plain pointers.

#include <cstdint>

#include "rect.h"

namespace tovik {

class CChip {
public:
    explicit CChip(int kind = -1);
    virtual ~CChip();
    CChip(const CChip&) = delete;
    CChip& operator=(const CChip&) = delete;

    // 1 for every chip that is no container.
    virtual uint8_t IsExpanded() const { return 1; }
    // Links the chain that starts at `chain` into this chip's flow: `where` 0 after this chip,
    // 1 at the start of the body (yes branch of IF), 2 at the start of the IF's else branch.
    // Returns false (and changes nothing) for a place this chip does not have.
    virtual bool InsertChain(CChip* chain, int where);
    // Lays out this chip under `under` (or leaves it in place when `under` is all zero) and
    // then every chip after it in its chain.
    void Layout(const CRect& under, bool saveHome);
    // Centres the chip at (x, y) and lays out what hangs from it.
    void PlaceAt(int x, int y);
    // Moves this chip and every chip after it in its chain.
    void MoveBy(int dx, int dy);
    // Maps the home rectangle to the zoom divisor z (1, 2 or 4).
    virtual void SetZoom(int z);
    // Copies the parameter fields of a chip of the same kind; links and geometry stay.
    // Refuses (false) a chip of another kind.
    bool CopyParamsFrom(const CChip& from)
    {
        if (&from == this || from.m_kind != m_kind)
            return false;
        CopyParams(from);
        return true;
    }

    // Branch heads of a container (null for other chips) and the owner of a branch head.
    virtual CChip* Body() const { return nullptr; }
    virtual CChip* ElseBody() const { return nullptr; }
    virtual CChip* Owner() const { return nullptr; }

    bool HasPropertyBox() const { return m_propertyBoxX != 0 || m_propertyBoxY != 0; }
    // Where a click opens the chip's properties: the 13 x 13 box with a margin of
    // kBoxSlack around it, within the chip (the box alone is a small target for a child's
    // hand). Empty for a chip without a property box.
    static constexpr int kBoxSlack = 5;
    CRect PropertyHitArea() const;

    int m_zoom = 1;
    CRect m_homeRect;
    CRect m_rect;
    CRect m_propertyBox;
    int m_propertyBoxX = 0;
    int m_propertyBoxY = 0;
    CChip* m_prev = nullptr;
    CChip* m_next = nullptr;
    int m_picture = 0;
    int m_width = 0;
    int m_height = 0;
    int m_mask = 0;
    int m_connector = 0;
    int m_connectorWidth = 0;
    int m_connectorHeight = 0;
    int m_kind;

protected:
    // Kind classes copy their own fields; `from` is always of the same kind.
    virtual void CopyParams(const CChip& from);
    // Places this chip (and its bodies) and returns the rectangle the next chip goes under.
    virtual CRect LayoutSelf(const CRect& under, bool saveHome);
    // Moves this chip and whatever hangs in its bodies, not the chips after it.
    virtual void MoveSelf(int dx, int dy);
    // The placement every family shares: under `under`, left-aligned with it.
    void PlaceUnder(const CRect& under, bool saveHome);
    // Recomputes the property box (and, for containers, the icon) from m_rect.
    virtual void UpdateBoxes();
};

} // namespace tovik
