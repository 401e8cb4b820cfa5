// One help window: the viewer started with a channel serves every later request (the page
// asked for, the window in front), a second viewer started meanwhile hands its page over and
// ends, and a socket file left by a viewer that was killed is taken over by the next one.
// The real tovik-help runs, offscreen, as the editor starts it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "help/helpchannel.h"

namespace tovik {
namespace {

class HelpChannelTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        for (auto& viewer : m_viewers) {
            viewer->kill();
            viewer->waitForFinished(10000);
        }
    }
    QString Channel() const { return m_dir.filePath(QStringLiteral("help.socket")); }
    QProcess& StartViewer(const QString& page)
    {
        auto viewer = std::make_unique<QProcess>();
        viewer->setProcessChannelMode(QProcess::ForwardedChannels);
        viewer->start(QStringLiteral(TOVIK_HELP_PROGRAM),
                      {QStringLiteral("--help-dir"), QStringLiteral(TOVIK_HELP_PAGES_DIR),
                       QStringLiteral("--channel"), Channel(), QStringLiteral("--page"), page});
        EXPECT_TRUE(viewer->waitForStarted(10000));
        m_viewers.push_back(std::move(viewer));
        return *m_viewers.back();
    }
    // Asks until a viewer answers (one just started needs a moment to listen).
    QString AskUntilAnswered(const QString& page)
    {
        QString shown;
        const bool answered = QTest::qWaitFor(
            [&] {
                shown = CHelpChannel::HandOver(Channel(), page);
                return !shown.isEmpty();
            },
            20000);
        return answered ? shown : QString();
    }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_viewers;
};

TEST_F(HelpChannelTest, OneViewerServesEveryRequest)
{
    QProcess& first = StartViewer(QStringLiteral("11.htm"));
    EXPECT_EQ(AskUntilAnswered(QStringLiteral("110.htm")), QStringLiteral("110.htm"));
    // A page that is no file of the help folder, or lies outside it, shows the start page.
    for (const char* page : {"no-such-page.htm", "../index.htm", "/etc/passwd", ""})
        EXPECT_EQ(CHelpChannel::HandOver(Channel(), QString::fromLatin1(page)), QStringLiteral("index.htm"))
            << page;

    // A second viewer hands its page to the first and ends without a window.
    QProcess& second = StartViewer(QStringLiteral("12.htm"));
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(CHelpChannel::HandOver(Channel(), QStringLiteral("13.htm")), QStringLiteral("13.htm"));
}

TEST_F(HelpChannelTest, AViewerThatIsGoneIsNoLongerAskedAndItsSocketIsTakenOver)
{
    QProcess& first = StartViewer(QStringLiteral("index.htm"));
    ASSERT_FALSE(AskUntilAnswered(QStringLiteral("index.htm")).isEmpty());
    // Killed: its socket file stays behind with nobody listening.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_TRUE(CHelpChannel::HandOver(Channel(), QStringLiteral("11.htm")).isEmpty());

    QProcess& next = StartViewer(QStringLiteral("11.htm"));
    EXPECT_EQ(AskUntilAnswered(QStringLiteral("241.htm")), QStringLiteral("241.htm"));
    EXPECT_EQ(next.state(), QProcess::Running);
}

} // namespace
} // namespace tovik
