// The link after the robot went away and came back (here the simulator ended and started
// again on the same device name): the dead device is closed, the link timer opens the
// port again by itself, and a click on the link picture does it at once.
#include <QTest>

#include "editor/canvas/picturewidget.h"
#include "editor/robot/linkwatcher.h"
#include "support/linktesthelpers.h"
#include "viewfixture.h"

namespace tovik {
namespace {

using linktest::SimProcess;

class LinkRecoveryTest : public ViewFixture {
protected:
    std::string Robot() const { return HomePath("robot").toStdString(); }
    void StartRobot() { m_sim = std::make_unique<SimProcess>(Robot(), HomePath("robot.log").toStdString()); }
    bool WaitLink(bool up, int limitMs)
    {
        return QTest::qWaitFor(
            [&] { return m_view->LinkPicture(up)->isVisible() && m_editor->Links().Up() == up; }, limitMs);
    }
    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(LinkRecoveryTest, TheLinkComesBackWhenTheRobotDoes)
{
    StartRobot();
    ASSERT_TRUE(m_sim->Ready());
    WriteIni("[COMM]\r\nPORT=1\r\nDEVICE1=" + QByteArray::fromStdString(Robot()) + "\r\n");
    StartEditor({1024, 768});
    ASSERT_TRUE(WaitLink(true, 5000));

    // The simulator ends: the link goes down and its device is closed.
    m_sim->Stop(SIGTERM);
    ASSERT_TRUE(WaitLink(false, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_editor->Link().IsPortOpen(); }, 1000));
    // It starts again: the link timer finds it within a few seconds, with no click.
    StartRobot();
    ASSERT_TRUE(m_sim->Ready());
    EXPECT_TRUE(WaitLink(true, 6000));

    // Gone and back once more: a click on the link picture opens the port at once.
    m_sim->Stop(SIGTERM);
    ASSERT_TRUE(WaitLink(false, 3000));
    StartRobot();
    ASSERT_TRUE(m_sim->Ready());
    QTest::mouseClick(m_view->LinkPicture(false), Qt::LeftButton);
    EXPECT_TRUE(m_editor->Link().IsPortOpen());
    EXPECT_TRUE(WaitLink(true, 1500));
    EXPECT_TRUE(m_asked.empty());

    // Closed by the user, the port stays closed.
    m_editor->Link().ClosePort();
    m_editor->Links().Sync();
    QTest::qWait(2500);
    EXPECT_FALSE(m_editor->Link().IsPortOpen());
    m_frame->close();
}

} // namespace
} // namespace tovik
