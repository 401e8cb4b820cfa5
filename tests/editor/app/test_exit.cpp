// EXIT as a pupil ends the editor with a robot on the line: the question comes in the
// dialogs' look, No keeps the editor, Yes closes the window, and with it the link's port,
// its reader thread and its timer end at once, so the program can leave.
#include <QElapsedTimer>

#include "dialogs/messagedialog.h"
#include "dialogs/skinbutton.h"
#include "editor/canvas/imagebutton.h"
#include "editor/robot/linkwatcher.h"
#include "modalhelper.h"
#include "support/linktesthelpers.h"
#include "viewfixture.h"

namespace tovik {
namespace {

using linktest::SimProcess;

class ExitTest : public ViewFixture {};

TEST_F(ExitTest, YesEndsTheWindowAndTheLinkAtOnce)
{
    const std::string robot = HomePath("robot").toStdString();
    SimProcess sim(robot, HomePath("robot.log").toStdString());
    ASSERT_TRUE(sim.Ready());
    WriteIni("[COMM]\r\nPORT=1\r\nDEVICE1=" + QByteArray::fromStdString(robot) + "\r\n");
    StartEditor({1024, 768});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_editor->Links().Up(); }, 5000));
    bool closed = false;
    QObject::connect(m_frame.get(), &CMainFrame::closed, [&] { closed = true; });
    // The real boxes, not the recorder.
    CMessageBox::SetResponder({});
    CImageButton* exit = m_view->Button(CViewLayout::Exit);

    // No: the editor stays, the robot with it.
    QString asked;
    WhenModal<CMessageDialog>([&](CMessageDialog& box) {
        asked = box.Text();
        QTest::mouseClick(box.NoButton(), Qt::LeftButton);
    });
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("Exit program ?"));
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_TRUE(m_editor->Link().IsPortOpen());

    // Yes (Enter): the window closes and the link has ended by the time the click returns.
    const int threadsBefore = linktest::ThreadCount();
    QElapsedTimer clock;
    WhenModal<CMessageDialog>([&](CMessageDialog& box) {
        clock.start();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::mouseClick(exit, Qt::LeftButton);
    const qint64 closedAfter = clock.elapsed();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_FALSE(m_editor->Link().IsPortOpen());
    EXPECT_FALSE(m_editor->Links().Ticking());
    EXPECT_LT(linktest::ThreadCount(), threadsBefore) << "the port's reader thread has ended";
    // Nothing is waited for: a generous bound, far below the seconds a lingering thread
    // or timer would take, holds on a loaded machine.
    EXPECT_LT(closedAfter, 1000);
    // What is left to tear down is quick too.
    clock.restart();
    m_frame.reset();
    EXPECT_LT(clock.elapsed(), 1000);
}

} // namespace
} // namespace tovik
