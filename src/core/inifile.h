#pragma once
// CIniFile: a small private-profile file: [SECTION] lines and KEY=VALUE lines, looked up
// without regard to case, written back in the order read with CR LF line ends. Anything
// it cannot read (a missing file, binary junk, lines without '=') is skipped, never fatal.
// Plain C++ so the link layer and the tests can use it too.

#include <string>
#include <utility>
#include <vector>

namespace tovik {

class CIniFile {
public:
    // Reads the file; false when it could not be read (the contents are then empty).
    bool Load(const std::string& path);
    // Writes the file whole (through a temporary file renamed over it); false on failure.
    bool Save(const std::string& path) const;

    // The value, or `fallback` when the section or key is missing.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const;
    // The leading decimal number of the value, or `fallback` when it has none.
    int GetInt(const std::string& section, const std::string& key, int fallback) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);

private:
    struct CSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    CSection* Find(const std::string& section);
    const CSection* Find(const std::string& section) const;

    std::vector<CSection> m_sections;
};

} // namespace tovik
