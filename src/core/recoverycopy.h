#pragma once
// CRecoveryCopy: unsaved work as the editor keeps it for the next start after a crash or a
// power loss: the project's name and folder, when it was written, and the program as an
// undo snapshot (its project text with the chips' order and folds).
//
// The file is text. Its first line, "TovikRecovery 1 <bytes> <check>", gives the length and
// an FNV-1a check of everything after it, so a copy cut short or changed on the disk is told
// from a whole one; then NAME, FOLDER, TIME, ORDER and FOLDS lines, an empty line and the
// project text. Decode accepts a copy only when all of it is there, the check matches and
// the program loads, so a damaged copy is never loaded in part.

#include <cstdint>
#include <string>
#include <string_view>

#include "programsnapshot.h"

namespace tovik {

struct CRecoveryCopy {
    static constexpr const char* kSignature = "TovikRecovery";
    static constexpr int kVersion = 1;

    std::string m_projectName; // empty for a program never saved
    std::string m_projectFolder;
    int64_t m_time = 0; // when the copy was taken, seconds since 1970
    CProgramSnapshot m_snapshot;

    std::string Encode() const;
    // False with the reason (one sentence) when the bytes are no whole, readable copy.
    static bool Decode(std::string_view bytes, CRecoveryCopy& copy, std::string& reason);

    // The check of the file's first line: FNV-1a, 64 bits.
    static uint64_t Check(std::string_view bytes);
};

} // namespace tovik
