#pragma once
// CTextFile: reading a whole file and replacing a file without ever losing the old copy.
// A write goes through CFileSet as a set of one file: a temporary file in the same folder,
// synced, then swapped in; a failed write leaves the old file as it was. Failures
// come back as the reason in words (the system's error text), never as exceptions.
//
// A temporary file is named "." + the first 32 bytes of the file's name + "." + 8 hex
// digits + ".tmp", short enough beside any name the folder takes. One left by a save that
// was killed is removed by the next save of that file (RemoveLeftovers).

#include <string>
#include <string_view>

namespace tovik {

class CTextFile {
public:
    // Reads the file, but never more than `limit` + 1 bytes, so the caller can tell a file
    // that is too long without reading all of it. Anything but a regular file (a folder, a
    // FIFO, a device) is refused before it is opened, so reading never waits for a writer.
    static bool Read(const std::string& path, size_t limit, std::string& bytes, std::string& reason);
    static bool WriteReplacing(const std::string& path, std::string_view bytes, std::string& reason);
    // Removes the temporary files of `path` that earlier saves left behind.
    static void RemoveLeftovers(const std::string& path);
    // The start of the temporary names of `path`'s file ("." + up to 32 bytes + ".").
    static std::string TemporaryPrefix(const std::string& fileName);
    static constexpr size_t kTemporaryNameBytes = 32;
};

} // namespace tovik
