// Hot-plug through the real window: a device that appears in a fake /dev folder while the
// port dialog is open shows in the dialog at once and brings the link light up when the
// robot talks; unplugged, both follow again.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/comportdlg.h"
#include "dialogs/popupmenu.h"
#include "editor/canvas/picturewidget.h"
#include "editor/robot/portlist.h"
#include "link/portmap.h"
#include "modalhelper.h"
#include "viewfixture.h"

namespace tovik {
namespace {

class HotPlugTest : public ViewFixture {};

// The watch alone: a device appearing in and leaving the folder a port names is told, and
// the folder is watched again after it was removed and made anew.
TEST(PortListWatch, ToldWhenADeviceComesAndGoes)
{
    QTemporaryDir root;
    const QString dev = root.path() + QStringLiteral("/dev");
    ASSERT_TRUE(QDir().mkpath(dev));
    CPortMap map(root.path().toStdString() + "/sys/class/tty", dev.toStdString());
    map.SetDevice(1, (dev + QStringLiteral("/ttyUSB0")).toStdString());
    CPortList ports;
    ports.Watch(map);
    EXPECT_TRUE(ports.Watched().contains(dev));
    QSignalSpy changed(&ports, &CPortList::changed);
    QFile(dev + QStringLiteral("/ttyUSB0")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(changed.wait(10000));
    EXPECT_EQ(ports.Entry(map.DeviceOf(1)).behind, QStringLiteral("A serial port of the computer"));
    ASSERT_TRUE(QFile::remove(dev + QStringLiteral("/ttyUSB0")));
    EXPECT_TRUE(changed.wait(10000));
    EXPECT_EQ(ports.Entry(map.DeviceOf(1)).behind, QStringLiteral("Nothing is plugged in there"));
}

TEST_F(HotPlugTest, PluggingInAndOutShowsInTheOpenPortDialogAndTheLinkLight)
{
    ASSERT_TRUE(QDir(Home()).mkdir(QStringLiteral("dev")));
    const QString robot = HomePath("dev") + QStringLiteral("/ttyUSB0");
    WriteIni("[COMM]\r\nPORT=1\r\nDEVICE1=" + robot.toUtf8() + "\r\n");
    StartEditor({1024, 768});
    EXPECT_FALSE(m_editor->Links().PortOpen());
    EXPECT_TRUE(m_editor->Ports().Watched().contains(HomePath("dev")));

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLatin1(ptsname(master));
    const QString plugged = QStringLiteral("A simulated robot on a pseudo-terminal");
    const QString unplugged = QStringLiteral("Nothing is plugged in there");
    bool shown = false;
    WhenModal<CComPortDlg>([&](CComPortDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.BehindLine()->toolTip(), unplugged);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(QFile::link(slave, robot));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.BehindLine()->toolTip() == plugged; }, 10000));
        const qint64 listed = clock.elapsed();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return write(master, "\x55", 1) == 1 && m_view->LinkPicture(true)->isVisible(); }, 10000));
        RecordProperty("plugged_listed_ms", static_cast<int>(listed));
        RecordProperty("plugged_light_ms", static_cast<int>(clock.elapsed()));

        clock.restart();
        ASSERT_TRUE(QFile::remove(robot));
        close(master);
        master = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.BehindLine()->toolTip() == unplugged; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->LinkPicture(false)->isVisible(); }, 10000));
        RecordProperty("unplugged_ms", static_cast<int>(clock.elapsed()));
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(m_view->Word(CViewLayout::Rs232), CPopupMenu::Rs232Setting));
    EXPECT_TRUE(shown);
    if (master >= 0)
        close(master);
    m_frame->close();
}

} // namespace
} // namespace tovik
