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
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", static_cast<unsigned>(rng()));
        temp = target.parent_path() / (CTextFile::TemporaryPrefix(target.filename().string()) + suffix);
        errno = 0;
        if (std::FILE* f = std::fopen(temp.c_str(), "wbx"))
            return f;
        error = errno;
        if (error != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool IsHex(std::string_view text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// One try: the temporary file, its bytes, the rename. `vanished`: the temporary file was
// gone when it was to be renamed.
bool WriteOnce(const fs::path& target, std::string_view bytes, std::string& reason, bool& vanished)
{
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
        std::error_code gone;
        vanished = ec == std::errc::no_such_file_or_directory && !fs::exists(temp, gone);
        reason = ec.message();
        fs::remove(temp, gone);
        return false;
    }
    return true;
}

} // namespace

std::string CTextFile::TemporaryPrefix(const std::string& fileName)
{
    return "." + fileName.substr(0, kTemporaryNameBytes) + ".";
}

void CTextFile::RemoveLeftovers(const std::string& path)
{
    fs::path target(path);
    std::string prefix = TemporaryPrefix(target.filename().string());
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // the prefix, 8 hex digits, ".tmp"
        if (name.size() != prefix.size() + 12 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(prefix.size() + 8, 4, ".tmp") != 0 ||
            !IsHex(std::string_view(name).substr(prefix.size(), 8)))
            continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError))
            fs::remove(it->path(), removeError);
    }
}

bool CTextFile::Read(const std::string& path, size_t limit, std::string& bytes, std::string& reason)
{
    bytes.clear();
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        reason = "not a regular file";
        return false;
    }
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
    // A save of the same file in another process may clear our temporary file away as a
    // leftover just before the rename; the write is then done again.
    for (int attempt = 0;; ++attempt) {
        bool vanished = false;
        reason.clear();
        if (WriteOnce(fs::path(path), bytes, reason, vanished))
            return true;
        if (!vanished || attempt == 2)
            return false;
    }
}

} // namespace tovik
