#pragma once
// CDisk: the file-system calls a save makes, one virtual function each. The real one calls
// the system; a test hands a save its own CDisk to make any one call fail (a full disk at
// the third file, a folder that turned read-only) without a special file system. Every
// call answers 0 or the system's error number, never throws. Names are relative to a
// folder opened with OpenFolder; the caller owns the descriptors it gets.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace tovik {

struct CDiskEntry {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    bool link = false; // a symbolic link, never followed
    mode_t mode = 0; // the permission bits
};

class CDisk {
public:
    virtual ~CDisk() = default;

    // The process's own file system.
    static CDisk& Real();

    // mkdir; EEXIST when something is there already.
    virtual int MakeFolder(const std::string& path);
    virtual int RemoveFolder(const std::string& path);
    // Opens a folder; with `noFollow` a symbolic link in its place fails with ELOOP.
    virtual int OpenFolder(const std::string& path, bool noFollow, int& fd);
    // What is at `name` in the folder, a link taken as itself.
    virtual int Look(int folder, const std::string& name, CDiskEntry& entry);
    // A new file for writing: fails with EEXIST when the name is taken, never follows a link.
    virtual int Create(int folder, const std::string& name, int& fd);
    virtual int SetMode(int fd, mode_t mode);
    // All of `bytes`, however many calls the system needs.
    virtual int Write(int fd, std::string_view bytes);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    // Swaps two names atomically (both must exist); EINVAL where the file system cannot.
    virtual int Exchange(int folder, const std::string& a, const std::string& b);
    virtual int Rename(int folder, const std::string& from, const std::string& to);
    virtual int Remove(int folder, const std::string& name);

    // The system's words for an error number.
    static std::string ErrorText(int error);
};

} // namespace tovik
