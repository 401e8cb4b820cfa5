#pragma once
// CFileSet: the files of one save, put in place all at once or not at all. Every file is
// written to a temporary file in the same folder and synced to the disk first; only when
// all are written are they swapped in, one by one, each old file kept under the temporary
// name until the last is in place. A failure at any step swaps back what was swapped, so
// every old file is as it was and no temporary file is left. Where the file system cannot
// swap two names (FAT on a USB stick), the files are renamed over the old ones instead;
// a failure among those renames, after the first, is reported as a partial save.
//
// The set holds copies of the bytes; the CDisk it is given must outlive it.

#include <string>
#include <vector>

#include "disk.h"

namespace tovik {

struct CSaveFailure {
    std::string path; // the file or folder that failed
    std::string reason; // in words
    bool partly = false; // some old files were replaced all the same
};

class CFileSet {
public:
    explicit CFileSet(std::string folder, CDisk& disk = CDisk::Real());

    // A file of the set, by its name in the folder.
    void Add(std::string name, std::string bytes);
    // All or nothing; false with m_failure filled in.
    bool Save();

    // The folder is made when missing, and taken away again when the save fails.
    bool m_makeFolder = false;
    // A symbolic link in the folder's place or a file's place is refused, never followed
    // nor replaced: it could lead into someone else's project.
    bool m_refuseLinks = true;
    CSaveFailure m_failure;

private:
    struct File {
        std::string name;
        std::string bytes;
        std::string temporary;
        bool existed = false;
        mode_t mode = 0;
        bool swapped = false; // the old file sits under `temporary`
        bool placed = false;
    };
    enum class Outcome { Saved, Failed, Vanished };
    Outcome SaveOnce(int folder);
    bool LookAtTargets(int folder);
    bool WriteTemporary(int folder, File& file);
    // Puts every temporary file in place; on a failure undoes what was placed.
    Outcome Place(int folder);
    void Undo(int folder);
    bool Fail(const std::string& name, std::string reason);
    std::string PathOf(const std::string& name) const;

    std::string m_folder;
    CDisk& m_disk;
    std::vector<File> m_files;
};

} // namespace tovik
