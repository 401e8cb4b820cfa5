#pragma once
// CBytecodeCompiler: turns the program into the byte image the robot interprets from its
// EEPROM, and runs the checks that must pass before a program may be downloaded.
// It reads the program (chips, functions, variable list) and never changes it; it owns the
// image it builds (m_image), the function address table (m_labels) and the progress
// counter (m_compiledCount), which live from one compilation to the next.
//
// The image is built in one forward pass. A jump whose target is not known yet is written
// as a placeholder pair (label text, "XX"); the structure that owns it patches it by
// searching backwards once its own end is reached. A finished, checked image holds only
// two-digit upper-case hexadecimal entries.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "chip.h"
#include "condition.h"
#include "program.h"

namespace tovik {

// The outcome of a check: the text to show the user when it failed.
struct CCheckResult {
    std::string m_message; // empty when the check passed
    int m_chipCount = 0; // chips in the program when the structure check passed
    bool Ok() const { return m_message.empty(); }
};

class CBytecodeCompiler {
public:
    // Largest image, in entries, that fits the robot's program memory before padding,
    // and the page size the padded image is a whole multiple of.
    static constexpr int kMaxEntries = 511;
    static constexpr int kPageSize = 16;

    // Structure check: an empty program or a BREAK outside every WHILE is refused with
    // its message; otherwise the chip count is returned.
    CCheckResult CheckProgram(const CProgram& program) const;
    // Every variable operand of CALCULATE, and of WHILE and IF tests, names a variable of
    // the program's list. The caller shows the message on false.
    bool CheckVariableUse(const CProgram& program) const;
    // The same check; empty when it passes, otherwise which chip or name fails it, for the
    // line under "Undefined Variable Error !!!" (and the chip itself in `chip` when given).
    std::string VariableUseProblem(const CProgram& program, const CChip** chip = nullptr) const;
    // The download's checks in their order: structure, variable list rebuild (which is
    // why the program is not const), variable use. The first failure ends them.
    CCheckResult CheckForDownload(CProgram& program) const;
    // Fills m_image and m_labels from the program. Never fails: a name that cannot be
    // resolved leaves its bytes out. Does not reset m_compiledCount (the download does).
    void CompileImage(const CProgram& program);

    // The size rule and padding of a compiled image, shared by the download and the
    // command line: 512 entries or more are refused with "EEPROM OverFlow !" (image left
    // as it is); otherwise "00" entries are appended up to a multiple of 16 entries.
    // Returns the message, empty on success.
    static std::string FinishImage(std::vector<std::string>& image);
    // The entries on one line, separated by single spaces.
    static std::string ImageText(const std::vector<std::string>& image);
    // The byte values of the entries; false when an entry is not two hexadecimal digits
    // (a placeholder left open, which only an unchecked program can produce).
    static bool ImageBytes(const std::vector<std::string>& image, std::vector<uint8_t>& bytes);

    std::vector<std::string> m_image;
    std::vector<std::string> m_labels;
    // The chip each entry of m_image was emitted for (null for the end of the program), so
    // a robot that reports the address it runs can light the chip: the header, test and
    // jumps of a structure belong to the structure's chip; a function's return and the end
    // belong to none. Filled with m_image; padding has no entries here.
    std::vector<const CChip*> m_chipAt;
    // Counted up once per chip handed to the simple-chip encoder; the progress display
    // reads it from another thread while a compilation runs.
    std::atomic<int32_t> m_compiledCount{0};

private:
    // One row per chip kind naming its functions below; the table is in the .cpp.
    struct KindCode;
    static const KindCode* CodeOf(int kind);

    void EncodeChain(CChip* first);
    // The chip's own bytes through its kind's function; counts the chip as compiled.
    void EncodeSimple(CChip* chip);
    // A container's whole structure: its header, its body and the jumps around them.
    void EncodeIf(CChip* chip);
    void EncodeWhile(CChip* chip);
    void EncodeLoop(CChip* chip);
    void EncodeRemocon(CChip* chip);
    void EncodeSensor(CChip* chip);
    void EncodeRand(CChip* chip);

    // A chip's own bytes, one function per kind; see the .cpp for the byte layouts.
    void EncodeStart(const CChip& chip);
    void EncodeMotor(const CChip& chip);
    void EncodeServo(const CChip& chip);
    void EncodeVoice(const CChip& chip);
    void EncodeDotMatrix(const CChip& chip);
    void EncodePorts(const CChip& chip);
    void EncodeVariable(const CChip& chip);
    void EncodeCalculate(const CChip& chip);
    void EncodeDelay(const CChip& chip);
    void EncodeBreak(const CChip& chip);
    void EncodeCall(const CChip& chip);
    void EncodeIfTest(const CChip& chip);
    void EncodeWhileTest(const CChip& chip);
    void EncodeLoopTest(const CChip& chip);
    // The comparison shared by IF and WHILE: left variable, right side, comparison byte.
    void EncodeVariableTest(int leftIndex, const CCondition& condition);

    // Every entry emitted from now on belongs to `chip`.
    void SetCurrent(const CChip* chip);
    void Byte(unsigned value);
    void Address(int address);
    void Placeholder(const char* label);
    // Replaces the first `label` found from index `from` down to `lowest` (and the entry
    // after it) by `address`; nothing when there is none.
    void Patch(const char* label, int address, int from, int lowest);
    // Replaces every "WHILEBREAK" from `from` down to `lowest` by `address`.
    void PatchBreaks(int address, int from, int lowest);
    // Writes the address over entry i (high byte) and entry i + 1 (low byte).
    void SetAddressAt(size_t i, int address);
    int Count() const { return static_cast<int>(m_image.size()); }
    // Index of the name in the variable list, -1 when it is not there.
    int VariableIndex(const std::string& name) const;

    const CProgram* m_program = nullptr;
    const CChip* m_current = nullptr;
};

} // namespace tovik
