#pragma once
// CChain: the read-only questions asked of chains of linked chips (ends of a chain,
// enclosing containers, counting, hit and drop tests) and cutting a chain in two.
// Nothing here creates or destroys chips; CProgram does that.

#include "chip.h"

namespace tovik {

class CChain {
public:
    static CChip* LastOfChain(CChip* chip);
    static CChip* FirstOfChain(CChip* chip);
    // Walks backward from the chip itself, climbing out of bodies through their heads'
    // owners: a chip of `kind` is the answer, one of `stopKind` ends the search with none.
    static CChip* FindEnclosing(CChip* chip, int kind, int stopKind);
    // The WHILE that a BREAK at this chip would leave, or none (LOOP and CALL bodies stop it).
    static CChip* FindEnclosingWhile(CChip* chip);
    // A BREAK the robot cannot run: it heads a chain of its own or no WHILE encloses it.
    static bool IsStrayBreak(const CChip* chip);
    // Chips of `kind` (9999: any) from the chip to the end of its chain, bodies at any depth
    // included whether shown or not, closing markers included, branch heads excluded.
    static int CountKind(const CChip* chip, int kind, int count = 0);
    // The chip under the point, looking into shown bodies; START and closing markers hide
    // whatever lies under them in this chain.
    static CChip* HitTest(CChip* head, CPoint p);
    // The rectangle that covers every chip the chain shows (bodies of folded containers
    // are not shown); all zero for no chain. `stopAt` and what follows it are left out.
    static CRect ShownExtent(const CChip* head, const CChip* stopAt = nullptr);
    // The first chip whose rectangle, moved down by 15, overlaps `r`.
    static CChip* DropTarget(CChip* head, const CRect& r);
    // Cuts the chain in front of the chip.
    static void Detach(CChip* chip);
    // The chip at the top of the branch structure: follows chain starts and head owners.
    static CChip* OutermostHead(CChip* chip);

    // Nesting of blocks (WHILE, LOOP, IF, REMOCON, IR_SENSOR, CONTACT_SW, RAND). A CALL is no
    // block: the blocks of its body count where the call stands, as the robot runs them.
    // NestingOf: the blocks around the chip. NestingHeight: the deepest nesting within the
    // chain from the chip on (0 for simple chips only, 1 for a block with none inside, ...).
    static int NestingOf(const CChip* chip);
    static int NestingHeight(const CChip* chip);
};

} // namespace tovik
