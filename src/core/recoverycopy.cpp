#include "recoverycopy.h"

#include <charconv>
#include <cstdio>

#include "hex.h"
#include "messages.h"

namespace tovik {

namespace {

// Names and folders stay on one line: control bytes and '%' are written as %XX.
std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && Hex::DigitValue(text[i + 1]) >= 0 &&
            Hex::DigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex::DigitValue(text[i + 1]) * 16 + Hex::DigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

template <typename T> bool Number(std::string_view text, T& value, int base = 10)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Cuts the next line (without its LF) off the front of `text`; false when there is no LF.
bool NextLine(std::string_view& text, std::string_view& line)
{
    size_t lf = text.find('\n');
    if (lf == std::string_view::npos)
        return false;
    line = text.substr(0, lf);
    text.remove_prefix(lf + 1);
    return true;
}

std::string Format(const char* format, long long a, long long b)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

uint64_t CRecoveryCopy::Check(std::string_view bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string CRecoveryCopy::Encode() const
{
    std::string rest;
    rest.reserve(m_snapshot.m_text.size() + m_snapshot.m_order.size() * 5 + m_snapshot.m_expanded.size() +
                 512);
    rest += "NAME " + Escape(m_projectName) + "\n";
    rest += "FOLDER " + Escape(m_projectFolder) + "\n";
    rest += "TIME " + std::to_string(m_time) + "\n";
    rest += "ORDER";
    for (uint16_t i : m_snapshot.m_order) {
        rest += ' ';
        rest += std::to_string(i);
    }
    rest += "\nFOLDS ";
    for (uint8_t e : m_snapshot.m_expanded)
        rest += e != 0 ? '1' : '0';
    rest += "\n\n";
    rest += m_snapshot.m_text;

    char head[96];
    std::snprintf(head, sizeof head, "%s %d %zu %016llx\n", kSignature, kVersion, rest.size(),
                  static_cast<unsigned long long>(Check(rest)));
    return head + rest;
}

bool CRecoveryCopy::Decode(std::string_view bytes, CRecoveryCopy& copy, std::string& reason)
{
    copy = CRecoveryCopy();
    std::string_view rest = bytes, line;
    if (!NextLine(rest, line)) {
        reason = Msg::RecoveryReason::NotRecovery;
        return false;
    }
    // "TovikRecovery <version> <bytes> <check>"
    std::string_view words[4];
    for (std::string_view& w : words) {
        size_t space = line.find(' ');
        w = line.substr(0, space);
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    }
    int version = 0;
    size_t size = 0;
    uint64_t check = 0;
    if (words[0] != kSignature || !Number(words[1], version) || !Number(words[2], size) ||
        !Number(words[3], check, 16) || !line.empty()) {
        reason = Msg::RecoveryReason::NotRecovery;
        return false;
    }
    if (version > kVersion) {
        reason = Format(Msg::RecoveryReason::Version, version, kVersion);
        return false;
    }
    if (rest.size() != size) {
        reason = Format(Msg::RecoveryReason::Length, static_cast<long long>(rest.size()),
                        static_cast<long long>(size));
        return false;
    }
    if (Check(rest) != check) {
        reason = Msg::RecoveryReason::Changed;
        return false;
    }

    CProgramSnapshot& s = copy.m_snapshot;
    while (NextLine(rest, line) && !line.empty()) {
        size_t space = line.find(' ');
        std::string_view key = line.substr(0, space);
        std::string_view value =
            space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        bool ok = true;
        if (key == "NAME") {
            copy.m_projectName = Unescape(value);
        } else if (key == "FOLDER") {
            copy.m_projectFolder = Unescape(value);
        } else if (key == "TIME") {
            ok = Number(value, copy.m_time);
        } else if (key == "ORDER") {
            while (ok && !value.empty()) {
                size_t next = value.find(' ');
                uint16_t index = 0;
                ok = Number(value.substr(0, next), index);
                s.m_order.push_back(index);
                value = next == std::string_view::npos ? std::string_view{} : value.substr(next + 1);
            }
        } else if (key == "FOLDS") {
            for (char c : value) {
                ok = ok && (c == '0' || c == '1');
                s.m_expanded.push_back(c == '1' ? 1 : 0);
            }
        }
        if (!ok) {
            reason = Msg::RecoveryReason::NotRecovery;
            return false;
        }
    }
    s.m_text = rest;

    // The program must load as a whole before anything of it is shown.
    CProgram trial;
    CProjectResult loaded = s.Restore(trial);
    if (!loaded.Ok()) {
        reason = loaded.reason.empty() ? Msg::RecoveryReason::Unreadable : loaded.reason;
        return false;
    }
    return true;
}

} // namespace tovik
