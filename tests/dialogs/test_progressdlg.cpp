// The progress window: its two lines, the bar following a counter while shown, Cancel per
// mode, and the keys and close requests it ignores.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>

#include "dialogs/percentprogressctrl.h"
#include "dialogs/progressdlg.h"
#include "dialogs/skinbutton.h"

namespace tovik {
namespace {

TEST(ProgressDlg, LinesOneAndTwoOnly)
{
    CProgressDlg dialog;
    dialog.SetLine(1, QStringLiteral("Data Downloading..."));
    dialog.SetLine(2, QStringLiteral("Data Verifying..."));
    dialog.SetLine(3, QStringLiteral("ignored"));
    dialog.SetLine(0, QStringLiteral("ignored"));
    EXPECT_EQ(dialog.Line(1), QStringLiteral("Data Downloading..."));
    EXPECT_EQ(dialog.Line(2), QStringLiteral("Data Verifying..."));
    EXPECT_EQ(dialog.Line(3), QString());
}

TEST(ProgressDlg, BarFollowsTheCounterWhileShown)
{
    std::atomic<int> counter{0};
    CProgressDlg dialog;
    dialog.SetCounter([&] { return counter.load(); });
    dialog.SetRange(200);
    EXPECT_FALSE(dialog.isVisible());
    dialog.ShowProgress(true);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Polling());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    counter = 50;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Bar()->GetPos() == 50; }, 2000));
    EXPECT_EQ(dialog.Bar()->Text(), QStringLiteral("25%"));
    counter = 120;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Bar()->GetPos() == 120; }, 2000));

    dialog.ShowProgress(false);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Polling());
    EXPECT_EQ(dialog.Bar()->GetPos(), 0);
}

TEST(ProgressDlg, CancelNamesTheOperationOfItsMode)
{
    CProgressDlg dialog;
    QSignalSpy spy(&dialog, &CProgressDlg::cancelled);
    dialog.ShowProgress(true);
    for (int mode : {0, 1, 2}) {
        dialog.SetMode(mode);
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    }
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), CProgressDlg::ModeDownload);
    EXPECT_EQ(spy.at(1).at(0).toInt(), CProgressDlg::ModeSearch);
    // Cancel only asks; the owner hides the window.
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ProgressDlg, EscapeEnterAndCloseLeaveItOpen)
{
    CProgressDlg dialog;
    QSignalSpy spy(&dialog, &CProgressDlg::cancelled);
    dialog.ShowProgress(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(dialog.CancelButton(), Qt::Key_Enter);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(spy.count(), 0);
}

TEST(ProgressDlg, Picture)
{
    std::atomic<int> counter{37};
    CProgressDlg dialog;
    dialog.SetCounter([&] { return counter.load(); });
    dialog.SetRange(100);
    dialog.SetLine(1, QStringLiteral("Data Downloading..."));
    dialog.SetLine(2, QStringLiteral("Data Verifying..."));
    dialog.ShowProgress(true);
    QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(280, 180));
    shot.scaled(shot.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-dialog-progress-x2.png"));
}

} // namespace
} // namespace tovik
