#include "textfile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "fileset.h"

namespace tovik {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

bool IsHex(std::string_view text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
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
    fs::path target(path);
    CFileSet set(target.parent_path().string());
    // A link in the file's place is replaced, not written through.
    set.m_refuseLinks = false;
    set.Add(target.filename().string(), std::string(bytes));
    if (set.Save())
        return true;
    reason = set.m_failure.reason;
    return false;
}

} // namespace tovik
