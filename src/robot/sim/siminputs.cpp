/*
 * Parses the input script into a time-ordered list of on/off changes, then answers queries by
 * replaying that list up to the asked time. Load reads the whole file and hands it to Parse.
 * PortsAt and KeysAt share StateAt, which starts with everything off and applies each change of
 * the asked kind whose time is not later than the query.
 */
#include "siminputs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tovik {

namespace {

// Seconds with up to six decimals, read without a floating-point round trip
// so that "1.2" is exactly 1 200 000 us.
bool ParseSeconds(const std::string& text, uint64_t& us)
{
    // scale is the microsecond weight of the next decimal: "1.25" gives 1 and 2*100000 + 5*10000,
    // which is 1250000 us. After six decimals scale is 1, and further digits are read but ignored.
    uint64_t whole = 0, frac = 0, scale = 1000000;
    size_t i = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        whole = whole * 10 + static_cast<uint64_t>(text[i] - '0');
        digits = true;
        // The cap keeps whole * 1000000 well inside 64 bits.
        if (whole > 1000000000)
            return false;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            digits = true;
            if (scale > 1) {
                scale /= 10;
                frac += static_cast<uint64_t>(text[i] - '0') * scale;
            }
        }
    }
    // A bare "." or trailing text such as "1.5s" is refused, while ".5" and "5." are accepted.
    if (!digits || i != text.size())
        return false;
    us = whole * 1000000 + frac;
    return true;
}

} // namespace

bool CSimInputs::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the inputs file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

bool CSimInputs::Parse(const std::string& text, std::string& error)
{
    // The list is cleared at the start and again on any error, so a failed parse leaves no inputs.
    m_changes.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string time, name, value, extra;
        // Blank lines and lines holding only a comment are skipped.
        if (!(words >> time))
            continue;
        Change change{};
        // A line needs exactly three words; a fourth word fails it.
        bool ok = (words >> name >> value) && !(words >> extra) && ParseSeconds(time, change.timeUs) &&
            (value == "0" || value == "1");
        int index = 0;
        if (ok && name.size() == 2 && (name[0] == 'P' || name[0] == 'p') && name[1] >= '1' &&
            name[1] <= '7') {
            index = name[1] - '0';
        } else if (ok && name.size() == 4 &&
                   (name.compare(0, 3, "KEY") == 0 || name.compare(0, 3, "key") == 0) && name[3] >= '1' &&
                   name[3] <= '8') {
            index = name[3] - '0';
            change.key = true;
        } else {
            ok = false;
        }
        if (!ok) {
            error =
                "inputs line " + std::to_string(number) + ": expected \"<seconds> P1..P7|KEY1..KEY8 0|1\"";
            m_changes.clear();
            return false;
        }
        // P3 gives the bit 0x04, and KEY8 gives 0x80.
        change.bit = static_cast<uint8_t>(1u << (index - 1));
        change.on = value == "1";
        m_changes.push_back(change);
    }
    // A stable sort keeps lines with the same time in script order, so the later line wins.
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const Change& a, const Change& b) { return a.timeUs < b.timeUs; });
    return true;
}

uint8_t CSimInputs::StateAt(uint64_t timeUs, bool key) const
{
    uint8_t state = 0;
    // This relies on time order: the first change later than timeUs ends the scan.
    for (const Change& change : m_changes) {
        if (change.timeUs > timeUs)
            break;
        if (change.key != key)
            continue;
        state =
            change.on ? static_cast<uint8_t>(state | change.bit) : static_cast<uint8_t>(state & ~change.bit);
    }
    return state;
}

uint8_t CSimInputs::PortsAt(uint64_t timeUs) const { return StateAt(timeUs, false); }
uint8_t CSimInputs::KeysAt(uint64_t timeUs) const { return StateAt(timeUs, true); }

} // namespace tovik
