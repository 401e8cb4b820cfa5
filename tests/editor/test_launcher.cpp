// What the editor starts outside itself: the help program (a stand-in script that notes
// each start) and the web site (through a recording opener), with their messages.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/inifile.h"
#include "dialogs/messagebox.h"
#include "editor/launcher.h"

namespace tovik {
namespace {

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
    // A tovik-help that writes one line per start into `log`.
    void InstallHelp(const QString& log)
    {
        QFile script(m_dir.filePath(QStringLiteral("tovik-help")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    int Lines(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    }

    QTemporaryDir m_dir;
    QStringList m_told;
};

TEST_F(LauncherTest, HelpStartsANewProgramEachTime)
{
    const QString log = m_dir.filePath(QStringLiteral("starts.log"));
    InstallHelp(log);
    CLauncher launcher(m_dir.path());
    EXPECT_EQ(launcher.HelpProgram(), m_dir.filePath(QStringLiteral("tovik-help")));
    EXPECT_TRUE(launcher.StartHelp(nullptr));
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
    EXPECT_EQ(CLauncher::WebAddress(settings), QString::fromLatin1(CLauncher::kDefaultWebAddress));
    settings.Set("WWW", "URL", "https://school.example/tovik");
    EXPECT_EQ(CLauncher::WebAddress(settings), QStringLiteral("https://school.example/tovik"));

    QList<QUrl> opened;
    CLauncher launcher(m_dir.path(), [&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(launcher.OpenWebSite(nullptr, CLauncher::WebAddress(settings)));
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

} // namespace
} // namespace tovik
