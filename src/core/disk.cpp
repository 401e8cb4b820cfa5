#include "disk.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tovik {

namespace {

int Result(int status) { return status == 0 ? 0 : (errno != 0 ? errno : EIO); }

} // namespace

CDisk& CDisk::Real()
{
    static CDisk disk;
    return disk;
}

std::string CDisk::ErrorText(int error) { return std::generic_category().message(error); }

int CDisk::MakeFolder(const std::string& path) { return Result(::mkdir(path.c_str(), 0777)); }

int CDisk::RemoveFolder(const std::string& path) { return Result(::rmdir(path.c_str())); }

int CDisk::OpenFolder(const std::string& path, bool noFollow, int& fd)
{
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    return fd >= 0 ? 0 : Result(-1);
}

int CDisk::Look(int folder, const std::string& name, CDiskEntry& entry)
{
    entry = {};
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : Result(-1);
    entry.exists = true;
    entry.regular = S_ISREG(st.st_mode);
    entry.folder = S_ISDIR(st.st_mode);
    entry.link = S_ISLNK(st.st_mode);
    entry.mode = st.st_mode & 07777;
    return 0;
}

int CDisk::Create(int folder, const std::string& name, int& fd)
{
    fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd >= 0 ? 0 : Result(-1);
}

int CDisk::SetMode(int fd, mode_t mode) { return Result(::fchmod(fd, mode)); }

int CDisk::Write(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? ENOSPC : Result(-1);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int CDisk::Sync(int fd) { return Result(::fsync(fd)); }

int CDisk::Close(int fd) { return Result(::close(fd)); }

int CDisk::Exchange(int folder, const std::string& a, const std::string& b)
{
    return Result(::renameat2(folder, a.c_str(), folder, b.c_str(), RENAME_EXCHANGE));
}

int CDisk::Rename(int folder, const std::string& from, const std::string& to)
{
    return Result(::renameat(folder, from.c_str(), folder, to.c_str()));
}

int CDisk::Remove(int folder, const std::string& name) { return Result(::unlinkat(folder, name.c_str(), 0)); }

} // namespace tovik
