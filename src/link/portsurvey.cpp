#include "portsurvey.h"

namespace tovik {

namespace {

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string CPortSurvey::ChipOf(const std::string& vendor, const std::string& product)
{
    static const struct {
        const char* vendor;
        const char* product;
        const char* chip;
    } kChips[] = {
        {"1a86", "7523", "CH340"},  {"1a86", "5523", "CH341"},  {"1a86", "55d4", "CH9102"},
        {"10c4", "ea60", "CP210x"}, {"0403", "6001", "FT232R"}, {"0403", "6015", "FT231X"},
        {"0403", "6010", "FT2232"}, {"067b", "2303", "PL2303"}, {"067b", "23a3", "PL2303GC"},
    };
    for (const auto& c : kChips)
        if (vendor == c.vendor && product == c.product)
            return c.chip;
    return {};
}

std::string CPortSurvey::Resolved(const std::string& device) const
{
    return CConnectionDoctor(m_view).Resolved(device);
}

std::vector<std::string> CPortSurvey::StableNames(const std::string& folder, const std::string& node) const
{
    std::vector<std::string> names;
    for (const std::string& name : m_view.listDir(At(folder)))
        if (Resolved(folder + "/" + name) == node)
            names.push_back(folder + "/" + name);
    return names;
}

CPortFacts CPortSurvey::Describe(const std::string& device) const
{
    CPortFacts facts;
    facts.device = device;
    if (device.empty() || !m_view.stat(At(device)))
        return facts;
    facts.node = Resolved(device);
    const std::string tty = BaseName(facts.node);
    facts.kind = facts.node.rfind("/dev/pts/", 0) == 0 ? PortKind::PseudoTerminal : PortKind::SerialPort;
    for (const CConnectionDoctor::Adapter& a : CConnectionDoctor(m_view).Adapters()) {
        if (a.tty.empty() || a.tty != tty)
            continue;
        facts.kind = PortKind::UsbAdapter;
        facts.usbId = a.vendor + ":" + a.product;
        facts.chip = ChipOf(a.vendor, a.product);
        if (facts.chip.empty())
            facts.chip = !a.name.empty() ? a.name : a.driver;
        break;
    }
    facts.byId = StableNames("/dev/serial/by-id", facts.node);
    facts.byPath = StableNames("/dev/serial/by-path", facts.node);
    return facts;
}

std::string CPortSurvey::Summary(const CPortFacts& facts)
{
    switch (facts.kind) {
    case PortKind::UsbAdapter: return "USB adapter " + facts.chip + " (" + facts.usbId + ")";
    case PortKind::PseudoTerminal: return "pseudo-terminal (a simulated robot)";
    case PortKind::SerialPort: return "serial port";
    case PortKind::Nothing: break;
    }
    return "nothing";
}

} // namespace tovik
