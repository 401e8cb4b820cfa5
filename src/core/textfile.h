#pragma once
// CTextFile: reading a whole file and replacing a file without ever losing the old copy.
// A write goes to a temporary file in the same folder, which is renamed over the old file
// only once every byte is on disk; a failed write leaves the old file as it was. Failures
// come back as the reason in words (the system's error text), never as exceptions.

#include <string>
#include <string_view>

namespace tovik {

class CTextFile {
public:
    // Reads the file, but never more than `limit` + 1 bytes, so the caller can tell a file
    // that is too long without reading all of it.
    static bool Read(const std::string& path, size_t limit, std::string& bytes, std::string& reason);
    static bool WriteReplacing(const std::string& path, std::string_view bytes, std::string& reason);
};

} // namespace tovik
