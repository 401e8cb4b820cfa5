#pragma once
// CProjectReader: rebuilds a program from the text of a project file. Two passes over the
// upper-cased, trimmed lines: the function sections first (their chips become function
// templates), then the main section and the floating chains (their chips enter the
// program; CALL lines expand their function's template). An insertion point and a stack
// of open blocks place every chip; each keyword reads its own property lines.
//
// A failed load leaves the program as after New. The reader owns nothing after Load
// returns: template chips belong to their function records, the rest to the program.
//
// What a save writes, the reader reads back to the same program: variable names stay
// names whether a VAR chip declares them or not (the download's check names the ones
// none declares), conditions and calculations are read whole or the load fails naming
// the line, and blocks nest at most CProgram::kMaxNesting deep. Function and variable
// names must be letters and digits; a file with any other name is refused, as it is
// outside input on its way to C. Every failure says why in CProjectResult::reason.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "functionrecord.h"
#include "program.h"
#include "projectresult.h"

namespace tovik {

class CProjectReader {
public:
    // Large enough for every program the editor can build: 2,500 chips of the longest kind
    // (a dot matrix pattern, thirteen lines) inside the deepest nesting of blocks take less
    // than half of it. The writer never writes more.
    static constexpr size_t kMaxFileSize = 4000000;
    // Floating chains stand within this distance of the canvas origin, far beyond what the
    // scroll bars reach, so their rectangles never overflow.
    static constexpr int kPositionLimit = 10000;
    static constexpr int kFileVersion = 4;
    // Everything the editor can build must open again: the editor never lets a program
    // grow past kMaxChips, so neither does the reader.
    static constexpr int kMaxLoadedChips = CProgram::kMaxChips;

    // Replaces the program by the one in `bytes`, the whole file. The messages are the
    // reader's own; the caller adds "File Loading Error !!!" to a failure.
    CProjectResult Load(std::string_view bytes, CProgram& program);

    // Empties the program as New does: START alone, where it stands now, no functions.
    static void ClearAsNew(CProgram& program);

    // The C library's string-to-integer rule (blanks, sign, leading digits; 0 when none),
    // wrapping like a 32-bit int instead of overflowing.
    static int32_t ToInt(std::string_view text);
    // The same rule, but held within -limit..limit instead of wrapping.
    static int32_t ToIntWithin(std::string_view text, int32_t limit);

private:
    bool Prepare(std::string_view bytes, CProjectResult& result);
    bool PassOne(CProjectResult& result);
    bool PassTwo(CProjectResult& result);
    void FinishProgram();

    // One line of either pass; false fails the load.
    bool ReadChipLine(std::string_view first, std::string_view line);
    // The chip's properties from its line and the lines after it, through its kind's reader.
    bool ReadProperties(CChip& chip, std::string_view line);
    // One reader per chip kind, in the .cpp.
    struct Kinds;
    bool ReadCondition(CChip& chip, std::string_view rest);
    void CloseBrace();
    // Goes on in the else branch of the IF open on top; false (and nothing) without one.
    bool ElseLine();
    bool CallLine(std::string_view line);
    void PartsLine();

    // Fails the load: `reason` is a LoadReason format with the line number and an optional
    // word. Always returns false.
    bool Refuse(const char* reason, std::string_view word = {});
    bool Refuse(const char* reason, int a, int b);
    // Blocks open around the insertion point of the present section.
    int BlocksOpen() const;
    CChip* Make(int kind);
    void LinkAfterInsertion(CChip* chip);
    std::string_view NextLine();
    std::string_view PeekLine() const;

    void StartFunction(std::string name);
    void FinishFunction();
    void DropFloatingMarker();
    void Clear();

    CProgram* m_program = nullptr;
    bool m_passOne = true;
    std::vector<std::string> m_lines;
    std::vector<int> m_lineNumbers; // of m_lines in the file, from 1
    std::string m_reason;
    bool m_sawMain = false;
    // Per function of m_program->m_functions: the deepest nesting of blocks in it.
    std::vector<int> m_functionHeights;
    int m_functionHeight = 0;
    int m_templateChips = 0; // chips of every function template read so far
    std::vector<char> m_consumed; // lines a PARTS line has taken over
    size_t m_pos = 0;
    std::vector<CChip*> m_stack;
    CChip* m_insert = nullptr;
    std::string m_badName;

    // Pass 1: the function being read, the head its first chip hangs from, and closing
    // markers that their "}" has not reached yet.
    std::unique_ptr<CFunctionRecord> m_function;
    std::unique_ptr<CChip> m_functionHead;
    std::vector<std::unique_ptr<CChip>> m_pendingMarkers;
    // Pass 2: the start marker of the floating chain being read.
    std::unique_ptr<CChip> m_floatingMarker;
};

} // namespace tovik
