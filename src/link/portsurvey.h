#pragma once
// CPortSurvey: what stands behind a port's device: a USB serial adapter (its chip and USB
// id, from sysfs), a pseudo-terminal (a simulated robot), another serial port, or nothing;
// and the device's stable names under /dev/serial/by-id and /dev/serial/by-path. A by-path
// name follows the USB socket, so a robot plugged into the same socket keeps its port
// after a reboot. Reads through CSystemView below its root, as the connection doctor does,
// so tests hand it a fake tree. Owns nothing but that view.

#include <string>
#include <vector>

#include "connectiondoctor.h"

namespace tovik {

enum class PortKind {
    Nothing, // no device, or its node is not there
    UsbAdapter, // a USB serial adapter
    PseudoTerminal, // a pseudo-terminal: the robot simulator, or another program's
    SerialPort, // any other serial device (an on-board port)
};

struct CPortFacts {
    std::string device; // as the port names it (may be a stable name)
    std::string node; // the device node it stands for (/dev/ttyUSB0); empty for Nothing
    PortKind kind = PortKind::Nothing;
    std::string chip; // the adapter's chip ("CH340"), or its product name from sysfs
    std::string usbId; // "1a86:7523"
    std::vector<std::string> byId, byPath; // the node's stable names
};

class CPortSurvey {
public:
    explicit CPortSurvey(CSystemView view) : m_view(std::move(view)) {}

    CPortFacts Describe(const std::string& device) const;
    // The chip of a known adapter's USB id ("CH340" for 1a86 7523), "" for others.
    static std::string ChipOf(const std::string& vendor, const std::string& product);
    // One line of what stands behind the port, in English for the command line.
    static std::string Summary(const CPortFacts& facts);

private:
    std::string At(const std::string& path) const { return m_view.root + path; }
    // The node a name stands for, its symbolic links followed (paths below the root).
    std::string Resolved(const std::string& device) const;
    std::vector<std::string> StableNames(const std::string& folder, const std::string& node) const;

    CSystemView m_view;
};

} // namespace tovik
