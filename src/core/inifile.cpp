#include "inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "messages.h"
#include "textfile.h"

namespace tovik {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Where the text stops being UTF-8 (NUL counts as binary, not text), or npos.
size_t FirstNonText(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0)
            return i;
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        char32_t c = 0, least = 0;
        if ((b & 0xE0) == 0xC0)
            n = 1, c = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0)
            n = 2, c = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0)
            n = 3, c = b & 0x07, least = 0x10000;
        else
            return i;
        if (i + n >= s.size())
            return i;
        for (size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return i;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return i;
        i += n + 1;
    }
    return std::string_view::npos;
}

// UTF-16 text into UTF-8; false at the first unit that is no character, with `bad` the
// number of UTF-8 bytes made before it.
bool FromUtf16(std::string_view bytes, bool bigEndian, std::string& out, size_t& bad)
{
    out.clear();
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) {
            bad = out.size();
            return false;
        }
        AppendUtf8(out, c);
    }
    // An odd byte at the end is half a character.
    bad = out.size();
    return bytes.size() % 2 == 0;
}

void AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian)
{
    auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k <= n && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n + 1;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
}

// The line (from 1) that holds byte `at` of `text`.
size_t LineOf(std::string_view text, size_t at)
{
    size_t line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

std::string NotText(std::string_view text, size_t at)
{
    return Msg::Fill(Msg::SettingsReason::NotText, {std::to_string(LineOf(text, at))});
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

} // namespace

void CIniFile::Clear()
{
    m_sections.clear();
    m_lines.clear();
    m_encoding = Encoding::Utf8;
    m_newline = "\r\n";
    m_changed = false;
}

bool CIniFile::Load(const std::string& path, std::string* problem)
{
    Clear();
    if (problem != nullptr)
        problem->clear();
    std::string bytes;
    auto fail = [&](std::string why) {
        if (problem != nullptr)
            *problem = std::move(why);
        return false;
    };
    // A FIFO, a folder or a device is refused before it is opened; whatever takes its
    // place meanwhile is opened without waiting and looked at again.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(Msg::SettingsReason::NotRegular);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return fail({});
        return fail(Msg::Fill(Msg::SettingsReason::Unreadable, {std::strerror(error)}));
    }
    const std::string tooBig = Msg::Fill(Msg::SettingsReason::TooBig, {std::to_string(kMaxBytes)});
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Msg::SettingsReason::NotRegular);
    }
    if (st.st_size > static_cast<off_t>(kMaxBytes)) {
        ::close(fd);
        return fail(tooBig);
    }
    // One byte more than allowed tells a file that grew meanwhile.
    bytes.resize(kMaxBytes + 1);
    size_t got = 0;
    int error = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (error != 0)
        return fail(Msg::Fill(Msg::SettingsReason::Unreadable, {std::strerror(error)}));
    if (got > kMaxBytes)
        return fail(tooBig);
    bytes.resize(got);
    return Parse(bytes, problem);
}

bool CIniFile::Parse(std::string_view bytes, std::string* problem)
{
    Clear();
    if (problem != nullptr)
        problem->clear();
    std::string decoded;
    std::string_view text;
    auto refuse = [&](std::string why) {
        Clear();
        if (problem != nullptr)
            *problem = std::move(why);
        return false;
    };
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        const bool big = bytes[0] == '\xFE';
        m_encoding = big ? Encoding::Utf16Be : Encoding::Utf16Le;
        size_t bad = 0;
        if (!FromUtf16(bytes.substr(2), big, decoded, bad))
            return refuse(NotText(decoded, bad));
        text = decoded;
    } else {
        if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
            m_encoding = Encoding::Utf8Mark;
            bytes.remove_prefix(kUtf8Mark.size());
        }
        const size_t bad = FirstNonText(bytes);
        if (bad != std::string_view::npos)
            return refuse(NotText(bytes, bad));
        text = bytes;
    }
    ParseLines(text);
    return true;
}

void CIniFile::ParseLines(std::string_view text)
{
    bool newlineSeen = false;
    CSection* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t stop = pos;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        size_t next = stop;
        if (next < text.size())
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
        m_lines.push_back(
            {std::string(text.substr(pos, stop - pos)), std::string(text.substr(stop, next - stop))});
        if (!newlineSeen && next > stop) {
            m_newline = m_lines.back().end;
            newlineSeen = true;
        }
        pos = next;

        const LineIt line = std::prev(m_lines.end());
        const std::string_view trimmed = Trim(line->text);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')
            continue;
        if (trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            if (close == std::string_view::npos)
                continue;
            // A section named twice is one section: its keys are looked up together.
            auto [it, added] = m_sections.try_emplace(Lower(Trim(trimmed.substr(1, close - 1))));
            if (added)
                it->second.last = line;
            current = &it->second;
            continue;
        }
        const size_t eq = trimmed.find('=');
        if (eq == std::string_view::npos || current == nullptr)
            continue;
        const std::string_view key = Trim(trimmed.substr(0, eq));
        if (key.empty())
            continue;
        // The first of a repeated key wins, as a lookup from the top would find it.
        current->entries.try_emplace(
            Lower(key), CEntry{line, std::string(key), std::string(Trim(trimmed.substr(eq + 1)))});
        current->last = line;
    }
}

std::string CIniFile::Bytes() const
{
    std::string text;
    for (const CLine& line : m_lines) {
        text += line.text;
        text += line.end;
    }
    switch (m_encoding) {
    case Encoding::Utf8: return text;
    case Encoding::Utf8Mark: return std::string(kUtf8Mark) + text;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool big = m_encoding == Encoding::Utf16Be;
        std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
        AppendUtf16(out, text, big);
        return out;
    }
    }
    return text;
}

bool CIniFile::Save(const std::string& path, std::string* reason)
{
    std::string why;
    CTextFile::RemoveLeftovers(path);
    if (!CTextFile::WriteReplacing(path, Bytes(), why)) {
        if (reason != nullptr)
            *reason = why;
        return false;
    }
    m_changed = false;
    return true;
}

std::string CIniFile::Get(const std::string& section, const std::string& key,
                          const std::string& fallback) const
{
    const auto s = m_sections.find(Lower(section));
    if (s == m_sections.end())
        return fallback;
    const auto e = s->second.entries.find(Lower(key));
    return e == s->second.entries.end() ? fallback : e->second.value;
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int fallback) const
{
    std::string v = Get(section, key);
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    if (i >= v.size() || v[i] < '0' || v[i] > '9')
        return fallback;
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > 1000000000)
            return fallback;
    }
    return static_cast<int>(negative ? -n : n);
}

CIniFile::LineIt CIniFile::Insert(LineIt after, std::string text)
{
    // The line before gets a line end if it was the file's last one without.
    if (after != m_lines.end() && after->end.empty())
        after->end = m_newline;
    const LineIt before = after == m_lines.end() ? m_lines.end() : std::next(after);
    return m_lines.insert(before, CLine{std::move(text), m_newline});
}

void CIniFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    // A value is one line: a line break would make the rest of it a line of its own.
    const std::string line = value.substr(0, value.find_first_of("\r\n"));
    auto [s, newSection] = m_sections.try_emplace(Lower(section));
    if (newSection) {
        const LineIt last = m_lines.empty() ? m_lines.end() : std::prev(m_lines.end());
        s->second.last = Insert(last, "[" + section + "]");
    }
    CSection& sec = s->second;
    const auto e = sec.entries.find(Lower(key));
    if (e == sec.entries.end()) {
        sec.last = Insert(sec.last, key + "=" + line);
        sec.entries.emplace(Lower(key), CEntry{sec.last, key, line});
        m_changed = true;
        return;
    }
    CEntry& entry = e->second;
    if (entry.value == line)
        return;
    // What stands before the value (the key as written, its spacing) stays as it was.
    std::string& text = entry.line->text;
    size_t start = text.find('=') + 1;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    text = text.substr(0, start) + line;
    entry.value = line;
    m_changed = true;
}

} // namespace tovik
