// Hot-plug through the real window: a device that appears in a fake /dev folder while the
// port dialog is open shows in the dialog at once and brings the link light up when the
// robot talks; unplugged, both follow again.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "dialogs/comportdlg.h"
#include "dialogs/popupmenu.h"
#include "editor/canvas/picturewidget.h"
#include "editor/robot/portlist.h"
#include "modalhelper.h"
#include "viewfixture.h"

namespace tovik {
namespace {

class HotPlugTest : public ViewFixture {};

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
    const QString plugged = QStringLiteral("A simulated robot (a pseudo-terminal)");
    const QString unplugged = QStringLiteral("Nothing is plugged in there");
    bool shown = false;
    WhenModal<CComPortDlg>([&](CComPortDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.BehindLine()->text(), unplugged);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(QFile::link(slave, robot));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.BehindLine()->text() == plugged; }, 10000));
        const qint64 listed = clock.elapsed();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return write(master, "\x55", 1) == 1 && m_view->LinkPicture(true)->isVisible(); }, 10000));
        RecordProperty("plugged_listed_ms", static_cast<int>(listed));
        RecordProperty("plugged_light_ms", static_cast<int>(clock.elapsed()));

        clock.restart();
        ASSERT_TRUE(QFile::remove(robot));
        close(master);
        master = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.BehindLine()->text() == unplugged; }, 10000));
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
