// The link's reports from a worker thread reach the progress window and the owner on the
// GUI thread, in order.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <thread>

#include "dialogs/percentprogressctrl.h"
#include "dialogs/progressdlg.h"
#include "editor/robot/linkprogress.h"
#include "link/linkevents.h"

namespace tovik {
namespace {

// The worker is joined before any waiting, so every report is already queued and none may touch
// the dialog until the GUI thread's event loop runs.
TEST(LinkProgress, WorkerReportsArriveOnTheGuiThreadInOrder)
{
    CProgressDlg dialog;
    // Shared with the progress: the worker stores 10 with no report carrying it, and the bar is
    // still expected to reach position 10.
    std::atomic<int32_t> counter{0};
    CLinkProgress progress(dialog, counter);
    CLinkEvents events;
    progress.Install(events);
    QSignalSpy done(&progress, &CLinkProgress::downloadFinished);
    QSignalSpy found(&progress, &CLinkProgress::searchFinished);
    QThread* gui = QThread::currentThread();
    // Starts true and is only overwritten by the connected lambda, so it proves something only
    // because the wait below requires downloadFinished to have fired.
    bool onGui = true;
    QObject::connect(&progress, &CLinkProgress::downloadFinished,
                     [&] { onGui = QThread::currentThread() == gui; });

    std::thread worker([&] {
        events.progressShow(true, 1);
        events.progressLine(1, "Data Downloading...");
        events.progressRange(40);
        counter = 10;
        events.progressLine(2, "Data Verifying...");
        events.downloadFinished(true);
        events.searchFinished(false);
    });
    worker.join();
    // Nothing has touched the window yet: it all waits for the GUI thread.
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 2000));
    EXPECT_TRUE(onGui);
    EXPECT_TRUE(done.at(0).at(0).toBool());
    ASSERT_EQ(found.count(), 1);
    EXPECT_FALSE(found.at(0).at(0).toBool());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetMode(), CProgressDlg::ModeSearch);
    EXPECT_EQ(dialog.Line(1), QStringLiteral("Data Downloading..."));
    EXPECT_EQ(dialog.Line(2), QStringLiteral("Data Verifying..."));
    EXPECT_EQ(dialog.Bar()->Upper(), 40);
    // The bar's position is waited for on its own rather than checked with the other reports.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Bar()->GetPos() == 10; }, 2000));

    // Raised on the test thread, yet the hide is still waited for; hiding also returns the bar to
    // 0.
    events.progressShow(false, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
    EXPECT_EQ(dialog.Bar()->GetPos(), 0);
}

TEST(LinkProgress, ReportsQueuedForAGoneOwnerAreDropped)
{
    CProgressDlg dialog;
    std::atomic<int32_t> counter{0};
    CLinkEvents events;
    {
        CLinkProgress progress(dialog, counter);
        progress.Install(events);
        events.progressShow(true, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace tovik
