#pragma once
// CPortMap: which serial device a port number ("COM n") stands for.
//
// The settings file may name the device of port n (section COMM, key
// DEVICE<n>); the owner passes those entries in with SetDevice. Any other
// port n is the n-th serial device of the system in a stable order: USB
// adapters (/dev/ttyUSB*, then /dev/ttyACM*) first, then the on-board
// /dev/ttyS* ports that really exist, each group in numeric order, found
// through sysfs. The roots are parameters so tests can use a fake tree.

#include <map>
#include <string>
#include <vector>

namespace tovik {

class CPortMap {
public:
    static constexpr int kSearchPorts = 10; // ports 1..10 are searched and offered

    explicit CPortMap(std::string sysClassTty = "/sys/class/tty", std::string devDir = "/dev");

    // A device named in the settings for port n (empty path: forget it).
    void SetDevice(int port, const std::string& path);
    void ClearDevices() { m_devices.clear(); }
    // The settings key of port n: "DEVICE<n>" in section "COMM".
    static std::string SettingsKey(int port) { return "DEVICE" + std::to_string(port); }

    // The device of port n; empty when the port stands for none.
    std::string DeviceOf(int port) const;
    // "3 (/dev/ttyUSB0)", or "3" when the port stands for no device.
    std::string Describe(int port) const;
    // Serial devices of the system, in port order (port 1 first).
    std::vector<std::string> SystemDevices() const;

private:
    std::string m_sysClassTty;
    std::string m_devDir;
    std::map<int, std::string> m_devices;
};

} // namespace tovik
