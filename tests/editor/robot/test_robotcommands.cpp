// The robot controller's commands with the real dialogs over a plain widget, against
// tovik-robot-sim on a pseudo-terminal, the ports of the settings file mapped to missing
// devices but for the robot's: DOWN stores what tovik-cli
// compiles, RUN and STOP reach the robot, a corrupted read-back and Cancel fail the
// download and leave the link usable (RUN after them says the robot holds no valid
// program until a download succeeds), the port search finds the robot on port 3, the About
// box shows the robot's version, and a download ends quietly when the window closes.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/apppaths.h"
#include "core/projectfiles.h"
#include "core/settings.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/comportdlg.h"
#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/progressdlg.h"
#include "dialogs/skinbutton.h"
#include "dialogs/skincontrols.h"
#include "editor/document/userdialogs.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/robotcontroller.h"
#include "homefolder.h"
#include "link/linkevents.h"
#include "link/robotlink.h"
#include "modalhelper.h"
#include "render/sampleprograms.h"
#include "support/linktesthelpers.h"

namespace tovik {
namespace {

using linktest::Entries;
using linktest::SimProcess;

const QString kDownloadOk = QStringLiteral("DownLoad Successfully Finished!!!");

class RobotCommandsTest : public testing::Test {
protected:
    static constexpr int kRobotPort = 3;

    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        CAppPaths::Fix();
        CAppPaths::CreateFolders();
        CMessageBox::SetResponder([this](CMessageBox::Kind, const QString& text) {
            m_told.push_back(text);
            return false;
        });
        CLinkEvents events;
        m_watcher.Install(events);
        m_commands.InstallEvents(events);
        m_link.SetEvents(std::move(events));
        CSamplePrograms::Example(m_program);
    }
    void TearDown() override { CMessageBox::SetResponder({}); }
    // The settings file names a missing device for every port but the robot's; the
    // controller starts on port `port`.
    void Start(int port = kRobotPort)
    {
        std::string text = "[COMM]\r\nPORT=" + std::to_string(port) + "\r\n";
        for (int n = 1; n <= 10; ++n)
            text += "DEVICE" + std::to_string(n) + "=" +
                (n == kRobotPort ? Robot() : Path("missing" + std::to_string(n))) + "\r\n";
        QFile f(QString::fromStdString(CAppPaths::SettingsFile()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(text));
        f.close();
        m_commands.Start();
    }
    int StoredPort() const { return CSettings(CAppPaths::SettingsFile()).Load(); }

    std::string Path(const std::string& name) const { return (m_scratch.path() + "/").toStdString() + name; }
    std::string Robot() const { return Path("robot"); }
    SimProcess& StartRobot(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {"--eeprom-out", Path("eeprom.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        m_sim = std::make_unique<SimProcess>(Robot(), Path("robot.log"), args);
        return *m_sim;
    }
    // The controller started on the robot's port, the robot heard, as the link status
    // shows it before DOWN is enabled.
    bool Connect()
    {
        Start();
        return m_link.IsPortOpen() && m_link.WaitRobotHeard(std::chrono::seconds(5));
    }
    bool WaitTold(const QString& start, int limitMs = 60000)
    {
        return QTest::qWaitFor(
            [&] {
                return std::any_of(m_told.begin(), m_told.end(),
                                   [&](const QString& t) { return t.startsWith(start); });
            },
            limitMs);
    }
    std::vector<std::string> Compiled()
    {
        CProjectFiles files(m_scratch.path().toStdString());
        EXPECT_TRUE(files.SaveProjectAs(m_program, m_scratch.path().toStdString(), "SENT").Ok());
        QProcess cli;
        cli.start(QStringLiteral(TOVIK_CLI),
                  {QStringLiteral("compile"), m_scratch.path() + "/SENT/SENT.rpj"});
        EXPECT_TRUE(cli.waitForFinished(30000));
        return Entries(cli.readAllStandardOutput().toStdString());
    }

    CHomeFolder m_home;
    QTemporaryDir m_scratch;
    QWidget m_window;
    CWindowDialogs m_user{&m_window};
    CProgram m_program;
    CProgressDlg m_progress;
    // The watcher outlives the link, whose threads report to it.
    CLinkWatcher m_watcher{m_link};
    CRobotLink m_link;
    CRobotController m_commands{m_link, m_watcher, m_user, m_program, m_progress};
    std::unique_ptr<SimProcess> m_sim;
    std::vector<QString> m_told;
};

TEST_F(RobotCommandsTest, DownStoresWhatTheCompilerMakesAndRunStopReachTheRobot)
{
    ASSERT_TRUE(StartRobot().Ready());
    ASSERT_TRUE(Connect());
    m_commands.OnDown();
    EXPECT_TRUE(m_commands.Busy());
    // The progress window shows while the window stays live.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_progress.isVisible(); }, 5000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_progress.Line(1) == QStringLiteral("Data Downloading..."); }, 20000));
    // A second DOWN meanwhile is refused.
    m_commands.OnDown();
    ASSERT_FALSE(m_told.empty());
    EXPECT_EQ(m_told.front(), QStringLiteral("Current Download..."));
    ASSERT_TRUE(WaitTold(kDownloadOk)) << (m_told.empty() ? "" : m_told.back().toStdString());
    EXPECT_FALSE(m_commands.Busy());
    EXPECT_FALSE(m_progress.isVisible());

    const std::vector<std::string> image = Compiled();
    ASSERT_FALSE(image.empty());
    ASSERT_TRUE(
        linktest::WaitFor([&] { return Entries(linktest::ReadFile(Path("eeprom.txt"))).size() == 512; }));
    const std::vector<std::string> eeprom = Entries(linktest::ReadFile(Path("eeprom.txt")));
    EXPECT_EQ(std::vector<std::string>(eeprom.begin(), eeprom.begin() + static_cast<long>(image.size())),
              image);

    m_told.clear();
    m_commands.OnRun();
    EXPECT_TRUE(m_sim->WaitLog("LINK RUN"));
    m_commands.OnStop();
    EXPECT_TRUE(m_sim->WaitLog("LINK STOP"));
    EXPECT_TRUE(m_told.empty());
}

TEST_F(RobotCommandsTest, CorruptedReadBackFailsTheDownload)
{
    ASSERT_TRUE(StartRobot({"--corrupt-readback"}).Ready());
    ASSERT_TRUE(Connect());
    m_commands.OnDown();
    ASSERT_TRUE(WaitTold(QStringLiteral("DownLoad Fail !!!")));
    EXPECT_TRUE(m_told.back().contains(QStringLiteral("differs"))) << m_told.back().toStdString();
    EXPECT_FALSE(m_commands.Busy());

    // The robot dropped its program: RUN says so instead of doing nothing in silence.
    m_told.clear();
    m_commands.OnRun();
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_TRUE(m_told.front().startsWith(QStringLiteral("There is no valid program on the robot")))
        << m_told.front().toStdString();
    m_commands.OnStop();
    EXPECT_TRUE(m_sim->WaitLog("LINK STOP")) << "STOP still reaches the robot";
    EXPECT_FALSE(m_sim->LogHas("LINK RUN"));
}

TEST_F(RobotCommandsTest, CancelMidwayLeavesTheLinkUsable)
{
    ASSERT_TRUE(StartRobot().Ready());
    ASSERT_TRUE(Connect());
    m_commands.OnDown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK PAGE 1"); }, 30000));
    QTest::mouseClick(m_progress.CancelButton(), Qt::LeftButton);
    ASSERT_FALSE(m_told.empty());
    EXPECT_EQ(m_told.back(), QStringLiteral("DownLoad Fail !!!\r\n\r\nCancelled."));
    EXPECT_FALSE(m_commands.Busy());
    EXPECT_FALSE(m_progress.isVisible());
    EXPECT_FALSE(m_sim->LogHas("LINK STORED"));

    // The robot gives the broken exchange up after a quiet spell; then DOWN works again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK TIMEOUT"); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_link.IsRobotHeard(); }, 5000));
    m_told.clear();
    m_commands.OnRun();
    EXPECT_TRUE(WaitTold(QStringLiteral("There is no valid program on the robot")));
    m_told.clear();
    m_commands.OnDown();
    ASSERT_TRUE(WaitTold(kDownloadOk)) << (m_told.empty() ? "" : m_told.back().toStdString());
    // A download that succeeds gives RUN its program back.
    m_told.clear();
    m_commands.OnRun();
    EXPECT_TRUE(m_sim->WaitLog("LINK RUN"));
    EXPECT_TRUE(m_told.empty()) << m_told.front().toStdString();
}

TEST_F(RobotCommandsTest, PortSearchFindsTheRobotOnPortThreeAndStoresIt)
{
    ASSERT_TRUE(StartRobot().Ready());
    Start(1);
    WhenModal<CComPortDlg>([](CComPortDlg& dialog) {
        EXPECT_EQ(dialog.PortList()->currentIndex(), 0);
        EXPECT_TRUE(dialog.PortList()->itemText(2).contains(QStringLiteral("robot")));
        QTest::mouseClick(dialog.AutoSearchBox(), Qt::LeftButton, {}, QPoint(10, 11));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    m_commands.OnRs232Menu(CPopupMenu::Rs232Setting);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_progress.isVisible(); }, 5000));
    EXPECT_EQ(m_progress.Line(1), QStringLiteral("ComPort Auto Searching..."));
    ASSERT_TRUE(WaitTold(QStringLiteral("Comport Successfully Find!!!")));
    EXPECT_EQ(m_link.ComPort(), kRobotPort);
    EXPECT_TRUE(m_link.IsPortOpen());
    EXPECT_FALSE(m_progress.isVisible());
    EXPECT_EQ(StoredPort(), kRobotPort);
}

TEST_F(RobotCommandsTest, SearchWithoutARobotFailsAndCancelEndsIt)
{
    Start();
    WhenModal<CComPortDlg>([](CComPortDlg& dialog) {
        dialog.AutoSearchBox()->setChecked(true);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    m_commands.OnRs232Menu(CPopupMenu::Rs232Setting);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_progress.isVisible(); }, 5000));
    QTest::mouseClick(m_progress.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitTold(QStringLiteral("Comport Search Fail !!!"), 15000));
    EXPECT_EQ(m_told.size(), 1u);
    EXPECT_FALSE(m_commands.Busy());
    EXPECT_FALSE(m_link.IsPortOpen());
}

TEST_F(RobotCommandsTest, PortChosenInTheDialogIsOpenedAndStored)
{
    ASSERT_TRUE(StartRobot().Ready());
    Start(1);
    WhenModal<CComPortDlg>([](CComPortDlg& dialog) {
        dialog.PortList()->setCurrentIndex(kRobotPort - 1);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    m_commands.OnRs232Menu(CPopupMenu::Rs232Setting);
    EXPECT_TRUE(m_link.IsPortOpen());
    EXPECT_EQ(StoredPort(), kRobotPort);
    EXPECT_TRUE(m_told.empty());
    // Close lets go of it; Open takes it again, an open port first closed without a word.
    m_commands.OnRs232Menu(CPopupMenu::Rs232Close);
    EXPECT_FALSE(m_link.IsPortOpen());
    m_commands.OnRs232Menu(CPopupMenu::Rs232Open);
    EXPECT_TRUE(m_link.IsPortOpen());
    m_commands.OnRs232Menu(CPopupMenu::Rs232Open);
    EXPECT_TRUE(m_link.IsPortOpen());
    EXPECT_TRUE(m_told.empty());
}

TEST_F(RobotCommandsTest, AboutShowsTheRobotsVersionOrUnknown)
{
    ASSERT_TRUE(StartRobot({"--version", "1A"}).Ready());
    Start();
    m_link.ClosePort();
    EXPECT_EQ(m_commands.RobotVersion(), QStringLiteral("026")); // opens the port itself
    WhenModal<CAboutDialog>([](CAboutDialog& about) {
        EXPECT_EQ(about.ProgramVersionText(), QStringLiteral("3.0"));
        EXPECT_EQ(about.RobotVersionText(), QStringLiteral("026"));
        QTest::mouseClick(&about, Qt::LeftButton);
    });
    m_commands.ShowAbout();

    m_sim.reset();
    m_link.ClosePort();
    EXPECT_EQ(m_commands.RobotVersion(), QStringLiteral("Unknown"));
}

TEST_F(RobotCommandsTest, ClosingDuringADownloadEndsItQuietly)
{
    ASSERT_TRUE(StartRobot().Ready());
    ASSERT_TRUE(Connect());
    m_commands.OnDown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK PAGE"); }, 30000));
    m_commands.Closing();
    EXPECT_FALSE(m_link.IsDownloading());
    EXPECT_FALSE(m_link.HasDownloadWorker());
    EXPECT_FALSE(m_progress.isVisible());
    QTest::qWait(100);
    EXPECT_TRUE(m_told.empty());
}

} // namespace
} // namespace tovik
