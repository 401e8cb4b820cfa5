// What stands behind a port, read from fake system trees: a USB adapter with its chip, USB
// id and stable names (also when the port is named by a stable name), an adapter of an
// unknown kind, a pseudo-terminal, an on-board port, and nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "link/portsurvey.h"
#include "support/linktesthelpers.h"

namespace {

namespace fs = std::filesystem;
using tovik::CPortFacts;
using tovik::CPortSurvey;
using tovik::CSystemView;
using tovik::PortKind;

// Stable names of the adapter on ttyUSB0, which MakeAdapter links to ../../ttyUSB0.
const std::string kById = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";
const std::string kByPath = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0";

struct CSurveyCase {
    const char* name;
    const char* vendor; // the adapter on ttyUSB0, nullptr for none
    const char* product;
    // The name handed to Describe, which may be a stable name or a link rather than the node
    // itself.
    std::string device; // what the port names
    std::map<std::string, std::string> links; // more symbolic links of the tree
    std::vector<std::string> nodes; // more device nodes
    PortKind kind;
    // The device node the name resolves to; empty when nothing is found.
    std::string node;
    std::string chip, usbId;
    std::vector<std::string> byId, byPath;
    std::string summary;
};

class PortSurvey : public testing::TestWithParam<CSurveyCase> {
protected:
    void Write(const std::string& path, const std::string& text) { m_root.Write(path, text); }
    void Link(const std::string& path, const std::string& target) { m_root.Link(path, target); }
    // An adapter on USB socket 2 whose port is ttyUSB0, as sysfs lays it out.
    void MakeAdapter(const std::string& vendor, const std::string& product)
    {
        // The USB device directory for socket 2, holding the id and product files that the survey
        // reads.
        const std::string usb = "/sys/devices/pci0000:00/usb1/1-2";
        Write(usb + "/idVendor", vendor + "\n");
        Write(usb + "/idProduct", product + "\n");
        // The product name reported as the chip when the id is not a known one.
        Write(usb + "/product", "USB2.0-Serial\n");
        fs::create_directories(m_root.Path() + usb + "/1-2:1.0/ttyUSB0");
        // The driver link is the same in every adapter case; since 1234:5678 gets the product name
        // instead of CH340, the chip name follows from the USB id.
        Link(usb + "/1-2:1.0/ttyUSB0/driver", "../../../../../../bus/usb-serial/drivers/ch341-uart");
        // The class entry links back to the interface directory, through which the survey reaches
        // the USB device two levels up.
        Link("/sys/class/tty/ttyUSB0/device", "../../../devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0");
        Write("/dev/ttyUSB0", "");
        // Both links are relative to /dev/serial/by-id or by-path, so ../../ttyUSB0 resolves to
        // /dev/ttyUSB0.
        Link(kById, "../../ttyUSB0");
        Link(kByPath, "../../ttyUSB0");
    }
    linktest::TempDir m_root;
};

TEST_P(PortSurvey, TellsWhatIsBehindThePort)
{
    const CSurveyCase& c = GetParam();
    // With no vendor, no adapter is built and no stable names exist.
    if (c.vendor)
        MakeAdapter(c.vendor, c.product);
    for (const std::string& node : c.nodes)
        Write(node, "");
    for (const auto& [path, target] : c.links)
        Link(path, target);
    // The rooted view resolves the absolute paths of the case inside the temporary tree.
    const CPortFacts facts = CPortSurvey(CSystemView::Rooted(m_root.Path())).Describe(c.device);
    // The device is reported as it was named, while node carries the resolved path.
    EXPECT_EQ(facts.device, c.device);
    EXPECT_EQ(facts.kind, c.kind);
    EXPECT_EQ(facts.node, c.node);
    EXPECT_EQ(facts.chip, c.chip);
    EXPECT_EQ(facts.usbId, c.usbId);
    EXPECT_EQ(facts.byId, c.byId);
    EXPECT_EQ(facts.byPath, c.byPath);
    EXPECT_EQ(CPortSurvey::Summary(facts), c.summary);
}

// Several cases vary the input. NamedBySocket names the by-path link yet gets the same facts as
// the node. OnBoardPort has an adapter present, but ttyS0 shows no USB facts.
// StableNameOfAnUnpluggedAdapter names a link that does not exist and gets nothing. The
// pseudo-terminal is reached through a link from outside /dev.
INSTANTIATE_TEST_SUITE_P(
    Trees, PortSurvey,
    testing::Values(
        CSurveyCase{"Ch340",
                    "1a86",
                    "7523",
                    "/dev/ttyUSB0",
                    {},
                    {},
                    PortKind::UsbAdapter,
                    "/dev/ttyUSB0",
                    "CH340",
                    "1a86:7523",
                    {kById},
                    {kByPath},
                    "USB adapter CH340 (1a86:7523)"},
        CSurveyCase{"NamedBySocket",
                    "1a86",
                    "7523",
                    kByPath,
                    {},
                    {},
                    PortKind::UsbAdapter,
                    "/dev/ttyUSB0",
                    "CH340",
                    "1a86:7523",
                    {kById},
                    {kByPath},
                    "USB adapter CH340 (1a86:7523)"},
        CSurveyCase{"UnknownChipTakesSysfsName",
                    "1234",
                    "5678",
                    "/dev/ttyUSB0",
                    {},
                    {},
                    PortKind::UsbAdapter,
                    "/dev/ttyUSB0",
                    "USB2.0-Serial",
                    "1234:5678",
                    {kById},
                    {kByPath},
                    "USB adapter USB2.0-Serial (1234:5678)"},
        CSurveyCase{"PseudoTerminal",
                    nullptr,
                    nullptr,
                    "/home/pupil/robot",
                    {{"/home/pupil/robot", "../../dev/pts/7"}},
                    {"/dev/pts/7"},
                    PortKind::PseudoTerminal,
                    "/dev/pts/7",
                    "",
                    "",
                    {},
                    {},
                    "pseudo-terminal (a simulated robot)"},
        CSurveyCase{"OnBoardPort",
                    "1a86",
                    "7523",
                    "/dev/ttyS0",
                    {},
                    {"/dev/ttyS0"},
                    PortKind::SerialPort,
                    "/dev/ttyS0",
                    "",
                    "",
                    {},
                    {},
                    "serial port"},
        CSurveyCase{"StableNameOfAnUnpluggedAdapter",
                    nullptr,
                    nullptr,
                    kByPath,
                    {},
                    {},
                    PortKind::Nothing,
                    "",
                    "",
                    "",
                    {},
                    {},
                    "nothing"},
        CSurveyCase{
            "NoDevice", nullptr, nullptr, "", {}, {}, PortKind::Nothing, "", "", "", {}, {}, "nothing"}),
    [](const testing::TestParamInfo<CSurveyCase>& info) { return std::string(info.param.name); });

} // namespace
