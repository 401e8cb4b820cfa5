#pragma once
// CProgramSnapshot: the whole program as it stands, kept as the project file's text plus
// what the file does not hold: the order in which the chips joined the program (it decides
// the order in which chains are searched for a click or a drop) and which containers are
// folded. Taking one is a save walk without the C text; restoring one is a
// load of that text, after which the order and the folds are put back.
//
// Floating chains are placed relative to START (the writer's start-relative positions), so
// a snapshot does not change when the canvas scrolls and a restore puts every chain back
// where it belongs at the scroll place in force. A snapshot owns only its texts.

#include <cstdint>
#include <string>
#include <vector>

#include "program.h"
#include "projectresult.h"

namespace tovik {

struct CProgramSnapshot {
    // The project file's text, floating positions relative to START's start place.
    std::string m_text;
    // For each chip in walk order (CProgram::WalkOrder), its index in m_chips.
    std::vector<uint16_t> m_order;
    // For each chip in walk order, its expanded flag (1 for chips that are no container).
    std::vector<uint8_t> m_expanded;

    static CProgramSnapshot Take(const CProgram& program);
    // Replaces the program by the snapshot's. A text that does not load leaves the program
    // as after New (the reader's rule); the result says why.
    CProjectResult Restore(CProgram& program) const;

    // The same program, folds and order included.
    bool operator==(const CProgramSnapshot&) const = default;
    size_t Bytes() const { return m_text.size() + m_order.size() * 2 + m_expanded.size(); }
};

} // namespace tovik
