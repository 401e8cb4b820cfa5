// CPortMap over a fake sysfs and /dev: USB adapters first, then on-board
// ports that really exist, numeric order, and devices named in the settings.
#include <gtest/gtest.h>

#include "link/portmap.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;
namespace fs = std::filesystem;

class PortMapTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "sys");
        fs::create_directories(dir / "dev");
        // name, has a device link, UART type (-1: no type file), has a /dev node
        Add("ttyUSB10", true, -1, true);
        Add("ttyUSB1", true, -1, true);
        Add("ttyUSB2", true, -1, false); // unplugged: no device node
        Add("ttyACM0", true, -1, true);
        Add("ttyS1", true, 0, true); // listed by the kernel, no UART behind it
        Add("ttyS0", true, 4, true);
        Add("ttyS12", true, 4, true);
        Add("tty3", false, -1, true); // a virtual terminal
        Add("ttyUSBx", true, -1, true); // not a numbered device
    }

    void Add(const std::string& name, bool device, int type, bool node)
    {
        fs::create_directories(fs::path(dir / "sys") / name);
        if (device)
            fs::create_directories(fs::path(dir / "sys") / name / "device");
        if (type >= 0)
            std::ofstream(fs::path(dir / "sys") / name / "type") << type << "\n";
        if (node)
            std::ofstream(fs::path(dir / "dev") / name) << "";
    }

    std::string Dev(const std::string& name) const { return (fs::path(dir / "dev") / name).string(); }

    linktest::TempDir dir;
};

TEST_F(PortMapTree, NumbersUsbAdaptersFirstThenRealOnBoardPorts)
{
    CPortMap map(dir / "sys", dir / "dev");
    EXPECT_EQ(map.SystemDevices(),
              (std::vector<std::string>{Dev("ttyUSB1"), Dev("ttyUSB10"), Dev("ttyACM0"), Dev("ttyS0"),
                                        Dev("ttyS12")}));
    EXPECT_EQ(map.DeviceOf(1), Dev("ttyUSB1"));
    EXPECT_EQ(map.DeviceOf(5), Dev("ttyS12"));
    EXPECT_EQ(map.DeviceOf(6), "");
    EXPECT_EQ(map.DeviceOf(0), "");
    EXPECT_EQ(map.Describe(3), "3 (" + Dev("ttyACM0") + ")");
    EXPECT_EQ(map.Describe(7), "7");
}

TEST_F(PortMapTree, SettingsNameTheDeviceOfAPort)
{
    CPortMap map(dir / "sys", dir / "dev");
    map.SetDevice(3, "/dev/ttyUSB7");
    map.SetDevice(10, "/tmp/robot");
    EXPECT_EQ(map.DeviceOf(3), "/dev/ttyUSB7");
    EXPECT_EQ(map.DeviceOf(10), "/tmp/robot");
    EXPECT_EQ(map.DeviceOf(2), Dev("ttyUSB10")); // the others keep the system order
    map.SetDevice(3, "");
    EXPECT_EQ(map.DeviceOf(3), Dev("ttyACM0"));
    EXPECT_EQ(CPortMap::SettingsKey(3), "DEVICE3");
}

TEST(PortMap, NoSysfsMeansNoSystemDevices)
{
    CPortMap map("/nonexistent/sys", "/nonexistent/dev");
    EXPECT_TRUE(map.SystemDevices().empty());
    EXPECT_EQ(map.DeviceOf(1), "");
}

} // namespace
