#pragma once
// Helpers for the project-file and C-export tests: project texts from lines, loading and
// saving in memory, golden files, and a scratch folder that cleans up after itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/projectreader.h"
#include "core/projectwriter.h"

namespace tovik::test {

// "TovikCode", the version and the body lines joined with CR LF, as the writer does it.
inline std::string ProjectText(const std::vector<std::string>& body, const std::string& version = "004")
{
    std::string text = "TovikCode\r\n" + version;
    for (const std::string& line : body)
        text += "\r\n" + line;
    return text;
}

inline CProjectResult LoadText(const std::string& text, CProgram& program)
{
    CProjectReader reader;
    return reader.Load(text, program);
}

inline CProjectTexts SaveTexts(const CProgram& program)
{
    CProjectWriter writer;
    return writer.Write(program);
}

// The pieces of a text between CR LF pairs.
inline std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        size_t at = text.find("\r\n", from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return lines;
        from = at + 2;
    }
}

// The body lines of the project file a save writes (everything after the version line).
inline std::vector<std::string> SavedBody(const CProgram& program)
{
    std::vector<std::string> lines = CrLfLines(SaveTexts(program).project);
    lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string Golden(const std::string& relative)
{
    return ReadBytes(std::filesystem::path(TOVIK_GOLDEN_DIR) / relative);
}

// The C file's lines (it puts CR LF before each line, so the first piece is empty).
inline std::vector<std::string> CLines(const std::string& c)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        size_t at = c.find("\r\n", from);
        lines.push_back(c.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 2;
    }
    lines.erase(lines.begin());
    return lines;
}

class CScratchFolder {
public:
    CScratchFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
            ("tovik-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace tovik::test
