#pragma once
// CProjectWriter: the save walk. One walk over the user functions, the main flow and the
// floating chains produces the project file's lines and, beside them, the C file's lines
// (through CCExport). The writer only reads the program; where the texts go on disk is
// CProjectFiles' business.

#include <string>
#include <vector>

#include "cexport.h"
#include "functionrecord.h"
#include "program.h"

namespace tovik {

struct CProjectTexts {
    std::string project; // the .rpj file: CR LF between lines, none after the last
    std::string cSource; // the .c file: CR LF before every line
};

class CProjectWriter {
public:
    CProjectTexts Write(const CProgram& program);

    // Whether the walk also produces the C text (an undo step or a recovery copy needs only
    // the project text).
    bool m_cText = true;
    // Floating chains' positions as if START stood at its start place: scrolling moves every
    // chain, START too, so positions taken this way do not change with the scroll place.
    bool m_startRelative = false;

    std::vector<std::string> m_projectLines;
    std::vector<const CFunctionRecord*> m_savedFunctions;
    int m_partsPass = 0;
    std::string m_fileVersion = "004";

private:
    void WalkChain(const CChip* first, int depth);
    // Writes the chip's own lines; containers get their body walked by WalkChain.
    void WriteChip(const CChip& chip, int depth);
    void Line(int depth, const std::string& text);
    bool IsSaved(const std::string& function) const;

    CCExport m_c;
};

} // namespace tovik
