// What the editor starts outside itself: the help program (a stand-in script that notes
// each start, and a stand-in for the open help window) and the web site (through a
// recording opener), with their messages; and the pupil's ways to the help from the window,
// F1 and Help of the Help menu, which bring the one help window forward.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/inifile.h"
#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/skinbutton.h"
#include "editor/app/launcher.h"
#include "editor/canvas/picturewidget.h"
#include "editor/robot/robotcontroller.h"
#include "helpwindowstandin.h"
#include "modalhelper.h"
#include "viewfixture.h"

namespace tovik {
namespace {

// A tovik-help in `folder` that writes one line per start into `log`: its arguments.
void InstallHelp(const QTemporaryDir& folder, const QString& log)
{
    QFile script(folder.filePath(QStringLiteral("tovik-help")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

int Lines(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
}

QString Text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class LauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        CMessageBox::SetResponder([this](CMessageBox::Kind, const QString& text) {
            m_told.append(text);
            return false;
        });
    }
    void TearDown() override { CMessageBox::SetResponder({}); }

    QTemporaryDir m_dir;
    QStringList m_told;
};

// The first request starts the help program with the channel of its window and the page;
// while a window answers there, requests go to it; once it is gone, the next request starts
// the program again.
TEST_F(LauncherTest, HelpStartsOnceAndAsksTheOpenWindowAfterwards)
{
    const QString log = m_dir.filePath(QStringLiteral("starts.log"));
    const QString channel = m_dir.filePath(QStringLiteral("help.socket"));
    InstallHelp(m_dir, log);
    CLauncher launcher(m_dir.path(), {}, channel);
    EXPECT_EQ(launcher.HelpProgram(), m_dir.filePath(QStringLiteral("tovik-help")));
    EXPECT_TRUE(launcher.StartHelp(nullptr, QStringLiteral("110.htm")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines(log) == 1; }, 10000));
    EXPECT_EQ(Text(log), QStringLiteral("--channel %1 --page 110.htm\n").arg(channel));

    {
        CHelpWindowStandIn window(channel);
        ASSERT_TRUE(window.Listening());
        EXPECT_TRUE(launcher.StartHelp(nullptr));
        EXPECT_TRUE(launcher.StartHelp(nullptr, QStringLiteral("241.htm")));
        EXPECT_EQ(window.Asked(), QStringList({QStringLiteral("index.htm"), QStringLiteral("241.htm")}));
    }
    EXPECT_TRUE(launcher.StartHelp(nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(log) == 2; }, 10000));
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(LauncherTest, MissingHelpIsToldNotSilent)
{
    CLauncher launcher(m_dir.path());
    EXPECT_FALSE(launcher.StartHelp(nullptr));
    ASSERT_EQ(m_told.size(), 1);
    EXPECT_TRUE(m_told[0].startsWith(QStringLiteral("The help program is not installed")));
    EXPECT_TRUE(m_told[0].contains(launcher.HelpProgram()));
}

TEST_F(LauncherTest, WebSiteFromTheSettingsOrTheDefault)
{
    CIniFile settings;
    EXPECT_EQ(CRobotController::WebAddress(settings),
              QString::fromLatin1(CRobotController::kDefaultWebAddress));
    settings.Set("WWW", "URL", "https://school.example/tovik");
    EXPECT_EQ(CRobotController::WebAddress(settings), QStringLiteral("https://school.example/tovik"));

    QList<QUrl> opened;
    CLauncher launcher(m_dir.path(), [&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(launcher.OpenWebSite(nullptr, CRobotController::WebAddress(settings)));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://school.example/tovik")));
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(LauncherTest, AnAddressNothingOpensIsTold)
{
    int tries = 0;
    CLauncher launcher(m_dir.path(), [&](const QUrl&) {
        ++tries;
        return false;
    });
    EXPECT_FALSE(launcher.OpenWebSite(nullptr, QStringLiteral("https://www.example.org/")));
    EXPECT_EQ(tries, 1);
    // Addresses that are not web pages are never handed on.
    for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "mailto:a@b", ""})
        EXPECT_FALSE(launcher.OpenWebSite(nullptr, QString::fromLatin1(address))) << address;
    EXPECT_EQ(tries, 1);
    ASSERT_EQ(m_told.size(), 5);
    EXPECT_TRUE(m_told[0].startsWith(QStringLiteral("No web browser is set up to open")));
}

class HelpFromTheWindow : public ViewFixture {};

// F1 and Help of the Help menu bring the one help window forward: the first starts the
// viewer, the others ask it.
TEST_F(HelpFromTheWindow, F1AndTheHelpMenuBringTheOneHelpWindowForward)
{
    QTemporaryDir programs;
    const QString log = programs.filePath(QStringLiteral("starts.log"));
    const QString channel = programs.filePath(QStringLiteral("help.socket"));
    InstallHelp(programs, log);
    // A port chosen that has no device: no robot, not even the virtual one.
    WriteIni("[COMM]\r\nPORT=1\r\nDEVICE1=" + HomePath("no-such-tty").toUtf8() + "\r\n");
    CVKEView* view = StartEditor({1024, 768});
    m_editor->Launcher() = CLauncher(programs.path(), {}, channel);
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));

    QTest::keyClick(view, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines(log) == 1; }, 10000)) << Lines(log);
    // The viewer started listens on its channel.
    CHelpWindowStandIn window(channel);
    ASSERT_TRUE(window.Listening());
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_EQ(window.Asked(), QStringList{QStringLiteral("index.htm")});

    WhenModal<CPopupMenu>([](CPopupMenu& menu) {
        ASSERT_EQ(menu.MenuKind(), CPopupMenu::Kind::Help);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.Grown(); }));
        QTest::mouseClick(menu.Button(CPopupMenu::HelpHelp), Qt::LeftButton);
    });
    QTest::mouseClick(view->Word(CViewLayout::Help), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Asked().size() == 2; }, 10000));
    EXPECT_EQ(Lines(log), 1) << "a second viewer was started";
    EXPECT_TRUE(m_asked.empty());
}

} // namespace
} // namespace tovik
