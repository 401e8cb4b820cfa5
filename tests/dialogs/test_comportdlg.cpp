// The port settings dialog through real clicks and keys: the ten ports with their devices,
// the port in force chosen at opening, the search box, OK and Cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/comportdlg.h"
#include "dialogs/skinbutton.h"

namespace tovik {
namespace {

QStringList Devices()
{
    QStringList d(10);
    d[0] = QStringLiteral("/dev/ttyUSB0");
    d[2] = QStringLiteral("/tmp/a-very-long-folder-name-for-a-test/robot");
    return d;
}

const QString kById = QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
const QString kByPath = QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0");

TEST(ComPortDlg, TenPortsEachWithItsDeviceAndTheVirtualRobot)
{
    CComPortDlg dialog(3, Devices());
    ASSERT_EQ(dialog.PortList()->count(), 11);
    EXPECT_EQ(dialog.PortList()->itemText(10), QStringLiteral("Virtual robot"));
    EXPECT_EQ(dialog.PortList()->itemData(10).toInt(), CComPortDlg::kVirtualRobotPort);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(dialog.PortList()->itemText(i).startsWith(CComPortDlg::PortName(i + 1)));
        EXPECT_EQ(dialog.PortList()->itemData(i).toInt(), i + 1);
    }
    EXPECT_EQ(CComPortDlg::PortName(1), QStringLiteral("Com 1"));
    EXPECT_EQ(CComPortDlg::PortName(10), QStringLiteral("Com10"));
    EXPECT_TRUE(dialog.PortList()->itemText(0).endsWith(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_TRUE(dialog.PortList()->itemText(1).endsWith(QStringLiteral("no device")));
    // A long device is shortened in the list and whole in its tip.
    EXPECT_TRUE(dialog.PortList()->itemText(2).contains(QChar(0x2026)));
    EXPECT_EQ(dialog.PortList()->itemData(2, Qt::ToolTipRole).toString(), Devices()[2]);
    // Opens on the port in force, the box clear.
    EXPECT_EQ(dialog.PortList()->currentIndex(), 2);
    EXPECT_FALSE(dialog.AutoSearchBox()->isChecked());
    EXPECT_FALSE(dialog.AutoSearch());
}

TEST(ComPortDlg, OkTakesTheChosenPortAndTheBox)
{
    CComPortDlg dialog(1, Devices());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.PortList()->setFocus();
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(dialog.PortList(), Qt::Key_Down);
    // A click on the box, off and on again by its words.
    QTest::mouseClick(dialog.AutoSearchBox(), Qt::LeftButton, {}, QPoint(10, 11));
    EXPECT_TRUE(dialog.AutoSearch());
    QTest::mouseClick(dialog.AutoSearchBox(), Qt::LeftButton, {}, QPoint(120, 11));
    EXPECT_FALSE(dialog.AutoSearch());
    QTest::mouseClick(dialog.AutoSearchBox(), Qt::LeftButton, {}, QPoint(120, 11));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ComPort(), 10);
    EXPECT_TRUE(dialog.AutoSearch());
}

TEST(ComPortDlg, CancelKeepsThePortInForce)
{
    CComPortDlg dialog(4, Devices());
    dialog.show();
    dialog.PortList()->setCurrentIndex(7);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.ComPort(), 4);
}

TEST(ComPortDlg, OutOfRangePortOpensOnTheNearest)
{
    EXPECT_EQ(CComPortDlg(-3, {}).PortList()->currentIndex(), 0);
    EXPECT_EQ(CComPortDlg(42, {}).PortList()->currentIndex(), 9);
}

TEST(ComPortDlg, TheVirtualRobotIsPortZero)
{
    CComPortDlg dialog(CComPortDlg::kVirtualRobotPort, Devices());
    EXPECT_EQ(dialog.PortList()->currentIndex(), 10) << "opens on the virtual robot in force";
    dialog.show();
    dialog.PortList()->setCurrentIndex(4);
    dialog.PortList()->setCurrentIndex(10);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ComPort(), CComPortDlg::kVirtualRobotPort);
}

// Why? asks the caller about the port chosen in the list, not the one in force.
TEST(ComPortDlg, WhyAsksAboutTheChosenPort)
{
    CComPortDlg plain(3, Devices());
    EXPECT_TRUE(plain.WhyButton()->isHidden()) << "no Why? without someone to answer it";

    std::vector<int> asked;
    CComPortDlg dialog(3, Devices());
    dialog.SetWhy([&](int port) { asked.push_back(port); });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.WhyButton()->isVisible());
    dialog.PortList()->setCurrentIndex(0);
    QTest::mouseClick(dialog.WhyButton(), Qt::LeftButton);
    dialog.PortList()->setCurrentIndex(10);
    QTest::mouseClick(dialog.WhyButton(), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<int>{1, 0}));
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for the choice";
}

// What stands behind each port: the line under the list follows the chosen port, the tip
// names the device, what is behind it and its stable names; ports given afresh keep the
// choice.
TEST(ComPortDlg, TellsWhatStandsBehindTheChosenPort)
{
    CComPortDlg dialog(1, Devices());
    QList<CPortEntry> ports(10, CPortEntry{{}, QStringLiteral("No device"), {}, {}});
    ports[0] = CPortEntry{QStringLiteral("/dev/ttyUSB0"),
                          QStringLiteral("USB adapter CH340 (1a86:7523)"),
                          {kById, kByPath},
                          kByPath};
    dialog.SetPorts(ports);
    EXPECT_EQ(dialog.BehindLine()->text(), QStringLiteral("USB adapter CH340 (1a86:7523)"));
    EXPECT_EQ(dialog.PortList()->itemData(0, Qt::ToolTipRole).toString(),
              QStringLiteral("/dev/ttyUSB0\nUSB adapter CH340 (1a86:7523)\n") + kById + QLatin1Char('\n') +
                  kByPath);
    EXPECT_TRUE(dialog.SocketBox()->isEnabled());
    EXPECT_FALSE(dialog.SocketBox()->isChecked());
    dialog.PortList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.BehindLine()->text(), QStringLiteral("No device"));
    EXPECT_FALSE(dialog.SocketBox()->isEnabled()) << "no socket to keep";
    dialog.PortList()->setCurrentIndex(10);
    EXPECT_FALSE(dialog.BehindLine()->text().isEmpty()) << "the virtual robot";

    // The adapter is unplugged while the dialog is open.
    dialog.PortList()->setCurrentIndex(0);
    ports[0] =
        CPortEntry{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Nothing is plugged in there"), {}, {}};
    dialog.SetPorts(ports);
    EXPECT_EQ(dialog.PortList()->currentIndex(), 0);
    EXPECT_EQ(dialog.BehindLine()->text(), QStringLiteral("Nothing is plugged in there"));
    EXPECT_FALSE(dialog.SocketBox()->isEnabled());
}

struct CSocketCase {
    const char* name;
    QString device; // what port 1 stands for now
    QString byPath; // its socket's name ("" none)
    bool tick; // the box ticked (true) or cleared (false) before OK
    SocketChoice choice;
};

class ComPortSocket : public testing::TestWithParam<CSocketCase> {};

// The socket box names the port by its socket, takes that name back, or leaves it.
TEST_P(ComPortSocket, OkSaysWhatBecomesOfThePortsName)
{
    const CSocketCase& c = GetParam();
    CComPortDlg dialog(1, Devices());
    QList<CPortEntry> ports(10);
    ports[0] = CPortEntry{c.device, QStringLiteral("USB adapter CH340 (1a86:7523)"), {}, c.byPath};
    dialog.SetPorts(ports);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    if (dialog.SocketBox()->isChecked() != c.tick)
        QTest::mouseClick(dialog.SocketBox(), Qt::LeftButton, {}, QPoint(10, 11));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ComPort(), 1);
    EXPECT_EQ(dialog.Socket(), c.choice);
    if (c.choice == SocketChoice::Keep) {
        EXPECT_EQ(dialog.SocketName(), kByPath);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ComPortSocket,
    testing::Values(CSocketCase{"Keep", QStringLiteral("/dev/ttyUSB0"), kByPath, true, SocketChoice::Keep},
                    CSocketCase{"LeftClear", QStringLiteral("/dev/ttyUSB0"), kByPath, false,
                                SocketChoice::Leave},
                    CSocketCase{"KeptAlready", kByPath, kByPath, true, SocketChoice::Leave},
                    CSocketCase{"Forget", kByPath, kByPath, false, SocketChoice::Forget},
                    CSocketCase{"NoSocket", QStringLiteral("/dev/ttyS0"), {}, true, SocketChoice::Leave}),
    [](const testing::TestParamInfo<CSocketCase>& info) { return std::string(info.param.name); });

TEST(ComPortDlg, Picture)
{
    CComPortDlg dialog(3, Devices());
    dialog.show();
    QTest::mouseClick(dialog.AutoSearchBox(), Qt::LeftButton);
    QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(240, 222));
    shot.scaled(shot.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-dialog-comport-x2.png"));
}

} // namespace
} // namespace tovik
