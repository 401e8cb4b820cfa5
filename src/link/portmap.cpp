#include "portmap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace tovik {

namespace fs = std::filesystem;

namespace {

// Group and number of a serial device name: ttyUSB3 is (0, 3), ttyACM0 is
// (1, 0), ttyS1 is (2, 1); any other name is no serial port of ours.
bool Classify(const std::string& name, int& group, long& number)
{
    static const char* const kPrefixes[] = {"ttyUSB", "ttyACM", "ttyS"};
    for (int g = 0; g < 3; ++g) {
        const std::string prefix = kPrefixes[g];
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        group = g;
        number = std::stol(digits);
        return true;
    }
    return false;
}

// An on-board port exists when the kernel found a UART behind it: its
// "type" attribute is not 0 (unknown). The kernel lists ttyS0..3 always.
bool UartPresent(const fs::path& entry)
{
    std::ifstream type(entry / "type");
    int value = 0;
    return type >> value && value != 0;
}

} // namespace

CPortMap::CPortMap(std::string sysClassTty, std::string devDir)
    : m_sysClassTty(std::move(sysClassTty)), m_devDir(std::move(devDir))
{}

void CPortMap::SetDevice(int port, const std::string& path)
{
    if (path.empty())
        m_devices.erase(port);
    else
        m_devices[port] = path;
}

std::vector<std::string> CPortMap::SystemDevices() const
{
    std::vector<std::tuple<int, long, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_sysClassTty, ec)) {
        const std::string name = entry.path().filename().string();
        int group = 0;
        long number = 0;
        if (!Classify(name, group, number))
            continue;
        if (!fs::exists(entry.path() / "device", ec))
            continue; // virtual terminals have none
        if (group == 2 && !UartPresent(entry.path()))
            continue;
        const fs::path device = fs::path(m_devDir) / name;
        if (!fs::exists(device, ec))
            continue;
        found.emplace_back(group, number, device.string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> devices;
    for (auto& item : found)
        devices.push_back(std::get<2>(item));
    return devices;
}

std::string CPortMap::DeviceOf(int port) const
{
    if (auto it = m_devices.find(port); it != m_devices.end())
        return it->second;
    if (port < 1)
        return {};
    const std::vector<std::string> devices = SystemDevices();
    return static_cast<size_t>(port) <= devices.size() ? devices[static_cast<size_t>(port) - 1]
                                                       : std::string();
}

std::string CPortMap::Describe(int port) const
{
    const std::string device = DeviceOf(port);
    return device.empty() ? std::to_string(port) : std::to_string(port) + " (" + device + ")";
}

} // namespace tovik
