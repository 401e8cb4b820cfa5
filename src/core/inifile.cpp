#include "inifile.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tovik {

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A settings file is a few lines; anything far larger is not one of ours.
constexpr std::streamsize kMaxSize = 1 << 20;

} // namespace

bool CIniFile::Load(const std::string& path)
{
    m_sections.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text(kMaxSize, '\0');
    in.read(text.data(), kMaxSize);
    text.resize(static_cast<size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string line;
    CSection* current = nullptr;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos)
                continue;
            std::string name = Trim(line.substr(1, close - 1));
            current = Find(name);
            if (current == nullptr) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || current == nullptr)
            continue;
        std::string key = Trim(line.substr(0, eq));
        if (key.empty())
            continue;
        std::string value = Trim(line.substr(eq + 1));
        bool known = false;
        for (auto& e : current->entries)
            if (SameText(e.first, key)) {
                known = true; // the first of a repeated key wins, as lookups would find it
                break;
            }
        if (!known)
            current->entries.emplace_back(key, value);
    }
    return true;
}

bool CIniFile::Save(const std::string& path) const
{
    std::string text;
    for (const CSection& s : m_sections) {
        text += "[" + s.name + "]\r\n";
        for (const auto& e : s.entries)
            text += e.first + "=" + e.second + "\r\n";
    }
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        out.flush();
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

const CIniFile::CSection* CIniFile::Find(const std::string& section) const
{
    for (const CSection& s : m_sections)
        if (SameText(s.name, section))
            return &s;
    return nullptr;
}

CIniFile::CSection* CIniFile::Find(const std::string& section)
{
    return const_cast<CSection*>(static_cast<const CIniFile*>(this)->Find(section));
}

std::string CIniFile::Get(const std::string& section, const std::string& key,
                          const std::string& fallback) const
{
    const CSection* s = Find(section);
    if (s != nullptr)
        for (const auto& e : s->entries)
            if (SameText(e.first, key))
                return e.second;
    return fallback;
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int fallback) const
{
    std::string v = Get(section, key);
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    if (i >= v.size() || !std::isdigit(static_cast<unsigned char>(v[i])))
        return fallback;
    long long n = 0;
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > 1000000000)
            return fallback;
    }
    return static_cast<int>(negative ? -n : n);
}

void CIniFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    CSection* s = Find(section);
    if (s == nullptr) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (auto& e : s->entries)
        if (SameText(e.first, key)) {
            e.second = value;
            return;
        }
    s->entries.emplace_back(key, value);
}

} // namespace tovik
