#pragma once
// CCExport: the C side of the save walk. The project writer walks the functions and the
// main flow once and calls this class for every chip, so each chip's C lines come out
// beside its project lines, at the same depth. The C file includes main.h and builds with
// the generated makefile.
//
// Variables live on the robot as one shared table, so the C file gives them one home:
// a variable that a function uses, or that is used before or outside the block of its
// first VAR chip, is declared once at file scope ("int X = 0;", the robot's start value)
// and all its VAR chips become assignments; a variable whose first VAR chip stands at the
// top level of main before every use is declared by that chip ("int X = 5;"). Every later
// VAR chip of a name is an assignment. Names go through CCIdentifier.
//
// Choices for chips whose C text would not build: RAND is a fair coin, "(rand() & 1)",
// compared with 1 for ON and 0 for OFF (the time value has no meaning in C); a REMOCON
// without keys never runs its body ("if(0)"), as on the robot; an IF, IR_SENSOR or
// CONTACT_SW on a port without an IN macro tests its mask on INPUT; a VOICE on a port
// without an OUT macro writes nothing; a BREAK that no WHILE or LOOP encloses in the C
// text (it can only stand in a function nobody calls) writes nothing.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chip.h"
#include "functionrecord.h"

namespace tovik {

class CCExport {
public:
    // Starts the C file for a walk over `functions` (each written once, in order) and the
    // main flow from `start`. Loop counters start again at 0.
    void Begin(const std::vector<const CFunctionRecord*>& functions, const CChip* start);

    void FunctionHead(const std::string& name);
    void FunctionTail();
    void MainHead();
    void MainTail();
    // A chip's lines at `depth`: a container's header line and its "{", after which its
    // body (for IF the yes branch) follows.
    void Chip(const CChip& chip, int depth);
    // IF between its branches: "}", "else", "{".
    void ElseLines(int depth);
    void BlockTail(int depth);

    // The C file: every line preceded by CR LF.
    std::string Text() const;

    std::vector<std::string> m_cLines;
    int m_loopCounter = 0;

private:
    // One function per chip kind, in the .cpp.
    struct Kinds;

    void Add(int depth, const std::string& text);
    // C identifiers: a variable that shares its name with a function (only a hand-made
    // file can do that) gets "v_" in front.
    std::string Name(const std::string& variable) const;
    std::string FunctionName(const std::string& function) const;

    // The VAR chip that declares each locally declared variable.
    std::unordered_map<std::string, const CChip*> m_declarer;
    // For each open C block: whether it is a loop that "break;" may leave.
    std::vector<bool> m_blocks;
    // C identifiers of the names seen, so each name is turned into one only once.
    mutable std::unordered_map<std::string, std::string> m_identifiers;
    std::unordered_set<std::string> m_functionNames;
};

} // namespace tovik
