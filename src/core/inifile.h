#pragma once
// CIniFile: a small private-profile file: [SECTION] lines and KEY=VALUE lines, looked up
// without regard to case. Every line is kept as read (comments, unknown sections and keys,
// lines it cannot make sense of, their order and line ends) and written back as it was,
// in the encoding it was read in (UTF-8 with or without its mark, UTF-16 with its mark):
// Set changes only the line of its key, or adds one. Reading takes time in proportion to
// the file's length. Plain C++ so the link layer and the tests can use it too.

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tovik {

class CIniFile {
public:
    // A settings file is a few hundred bytes; a file larger than this is not one of ours.
    static constexpr size_t kMaxBytes = 64 * 1024;

    CIniFile() = default;
    // The lines are linked from the index: a copy would point into the original.
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;
    CIniFile(CIniFile&&) = default; // a moved list keeps its lines where the index finds them
    CIniFile& operator=(CIniFile&&) = default;

    // Reads the file; false when there is none or it cannot be used (the contents are then
    // empty). `problem`: why a file that is there cannot be used (a whole sentence, empty
    // for a missing file). Anything but a regular file is refused without waiting on it,
    // and no more than kMaxBytes + 1 bytes are read.
    bool Load(const std::string& path, std::string* problem = nullptr);
    // Takes the bytes a file holds; false (contents empty) when they are not settings text.
    bool Parse(std::string_view bytes, std::string* problem = nullptr);
    // The bytes of the file as it stands now.
    std::string Bytes() const;
    // Writes the file whole through a temporary file of its own (never one found in the
    // folder) renamed over it; false with `reason` on failure.
    bool Save(const std::string& path, std::string* reason = nullptr);
    // Whether a Set changed anything since the file was read or saved.
    bool Changed() const { return m_changed; }

    // The value, or `fallback` when the section or key is missing.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const;
    // The leading decimal number of the value, or `fallback` when it has none.
    int GetInt(const std::string& section, const std::string& key, int fallback) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);

private:
    enum class Encoding { Utf8, Utf8Mark, Utf16Le, Utf16Be };
    struct CLine {
        std::string text; // UTF-8, without its line end
        std::string end; // "\r\n", "\n", "\r", or empty for a last line without one
    };
    using LineIt = std::list<CLine>::iterator;
    struct CEntry {
        LineIt line;
        std::string key; // as the file spells it
        std::string value;
    };
    struct CSection {
        LineIt last; // the section's last KEY=VALUE line, or its head: new keys go after it
        std::unordered_map<std::string, CEntry> entries; // by lower-case key
    };

    void Clear();
    void ParseLines(std::string_view text);
    LineIt Insert(LineIt after, std::string text);

    std::list<CLine> m_lines;
    std::unordered_map<std::string, CSection> m_sections; // by lower-case name
    Encoding m_encoding = Encoding::Utf8;
    std::string m_newline = "\r\n"; // for lines added: the file's first line end
    bool m_changed = false;
};

} // namespace tovik
