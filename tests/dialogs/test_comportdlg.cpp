// The port settings dialog through real clicks and keys: the ten ports with their devices,
// the port in force chosen at opening, the search box, OK and Cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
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

TEST(ComPortDlg, Picture)
{
    CComPortDlg dialog(3, Devices());
    dialog.show();
    QTest::mouseClick(dialog.AutoSearchBox(), Qt::LeftButton);
    QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(240, 196));
    shot.scaled(shot.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-dialog-comport-x2.png"));
}

} // namespace
} // namespace tovik
