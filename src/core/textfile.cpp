#include "textfile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace tovik {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// "x" (C11) makes fopen fail when the name is taken, so two saves never share a file.
std::FILE* CreateTemporary(const fs::path& target, fs::path& temp, int& error)
{
    thread_local std::mt19937 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rng()));
        std::string name(1, '.');
        name += target.filename().string();
        name += suffix;
        temp = target.parent_path() / name;
        errno = 0;
        if (std::FILE* f = std::fopen(temp.c_str(), "wbx"))
            return f;
        error = errno;
        if (error != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // namespace

bool CTextFile::Read(const std::string& path, size_t limit, std::string& bytes, std::string& reason)
{
    bytes.clear();
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        reason = ErrnoText(errno);
        return false;
    }
    bytes.resize(limit + 1);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    int error = std::ferror(f) ? errno : 0;
    std::fclose(f);
    bytes.resize(got);
    if (error != 0) {
        reason = ErrnoText(error);
        return false;
    }
    return true;
}

bool CTextFile::WriteReplacing(const std::string& path, std::string_view bytes, std::string& reason)
{
    fs::path target(path);
    fs::path temp;
    int error = 0;
    std::FILE* f = CreateTemporary(target, temp, error);
    if (f == nullptr) {
        reason = ErrnoText(error);
        return false;
    }
    errno = 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && std::fflush(f) == 0;
    error = errno;
    // Closing is where a full disk often shows itself.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    std::error_code ec;
    if (!ok) {
        reason = ErrnoText(error != 0 ? error : EIO);
        fs::remove(temp, ec);
        return false;
    }
    // The new copy keeps the old one's permissions.
    auto old = fs::status(target, ec);
    if (!ec && fs::exists(old))
        fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        reason = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace tovik
