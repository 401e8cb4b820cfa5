// The robot from a whole editor window, against tovik-robot-sim on a pseudo-terminal that
// the settings file names for port 1 (the other ports name devices that do not exist):
// DOWN clicked stores what tovik-cli compiles while the menus, WWW, EXIT and the canvas
// wait; RUN and STOP reach the robot, and a robot that falls silent after the version
// query is reported; Cancel in the progress window fails the download and
// leaves the link usable; closing the window during a download or a port search ends it
// without a word.

#include <QCheckBox>
#include <QProcess>
#include <QTest>

#include <csignal>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "dialogs/comportdlg.h"
#include "dialogs/popupmenu.h"
#include "dialogs/progressdlg.h"
#include "editor/app/launcher.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/canvas/problemmark.h"
#include "editor/robot/linkwatcher.h"
#include "link/robotlink.h"
#include "modalhelper.h"
#include "support/linktesthelpers.h"
#include "trayview/traygeometry.h"
#include "urlrecorder.h"
#include "viewfixture.h"

namespace tovik {
namespace {

using linktest::Entries;
using linktest::SimProcess;

const QString kExample = QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj");

class WindowRobotTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        QByteArray ini = "[COMM]\r\nPORT=1\r\nDEVICE1=" + HomePath("robot").toUtf8() + "\r\n";
        for (int n = 2; n <= 10; ++n)
            ini += "DEVICE" + QByteArray::number(n) + "=" + HomePath("missing").toUtf8() + "\r\n";
        WriteIni(ini);
        std::vector<std::string> options{"--eeprom-out", Eeprom()};
        options.insert(options.end(), m_simOptions.begin(), m_simOptions.end());
        m_sim = std::make_unique<SimProcess>(HomePath("robot").toStdString(),
                                             HomePath("robot.log").toStdString(), options);
        ASSERT_TRUE(m_sim->Ready());
        StartEditor({1024, 768});
        // No help program: one started by mistake would be told, not shown.
        m_editor->Launcher() = CLauncher(m_home.path());
        ASSERT_TRUE(m_editor->OpenProjectFile(kExample));
        // DOWN is enabled once the robot is heard.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->Button(CViewLayout::Down)->isEnabled(); }, 10000));
    }
    void TearDown() override
    {
        ViewFixture::TearDown();
        m_sim.reset();
    }
    std::string Eeprom() const { return HomePath("eeprom.txt").toStdString(); }
    bool Told(const QString& start) const
    {
        return std::any_of(m_asked.begin(), m_asked.end(),
                           [&](const QString& t) { return t.startsWith(start); });
    }
    void ClickButton(CViewLayout::Button b) { QTest::mouseClick(m_view->Button(b), Qt::LeftButton); }

    std::vector<std::string> m_simOptions; // more options for the simulator
    std::unique_ptr<SimProcess> m_sim;
    CUrlRecorder m_urls;
};

// A robot that answers the version query (three bytes) and then hears nothing more.
class WindowRobotGoneTest : public WindowRobotTest {
protected:
    WindowRobotGoneTest() { m_simOptions = {"--drop-after", "3"}; }
};

TEST_F(WindowRobotGoneTest, RunToARobotThatFellSilentSaysItMayNotHaveArrived)
{
    ClickButton(CViewLayout::Run);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].startsWith(QStringLiteral("Robot Not Heard !!!"))) << m_asked[0].toStdString();
    EXPECT_TRUE(
        m_asked[0].contains(QStringLiteral("RUN was sent, but nothing has been heard from the robot since: "
                                           "the command may not have arrived.")));
    EXPECT_FALSE(m_sim->LogHas("LINK RUN"));
}

TEST_F(WindowRobotTest, DownStoresTheCompiledImageWhileTheMenusWait)
{
    // The robot is held (stopped) in the middle of the download while the window is tried;
    // the link waits for it longer than the checks take.
    m_editor->Link().SetAnswerTimeout(std::chrono::seconds(20));
    ClickButton(CViewLayout::Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK PAGE"); }, 30000));
    m_sim->Signal(SIGSTOP);
    EXPECT_TRUE(m_editor->Progress().isVisible());
    EXPECT_EQ(m_editor->Progress().Line(1), QStringLiteral("Data Downloading..."));
    EXPECT_TRUE(m_editor->Links().Downloading());
    // While it runs, the words, WWW, EXIT and the palette do nothing; painting goes on.
    for (auto word : {CViewLayout::File, CViewLayout::Rs232, CViewLayout::Mode, CViewLayout::Help})
        EXPECT_FALSE(ChooseInPopup(m_view->Word(word), 0, nullptr, 300)) << word;
    ClickButton(CViewLayout::Www);
    ClickButton(CViewLayout::Exit);
    const int page = m_view->Palette().OpenPage();
    const QPoint firstChip(60, CTrayGeometry::SlotHitRect(page, 1).top + 20);
    QTest::mouseClick(m_view, Qt::LeftButton, {}, m_view->Layout().ToWindow(firstChip));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    m_view->grab();
    EXPECT_TRUE(m_urls.m_opened.isEmpty());
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(m_frame->isVisible());
    m_sim->Signal(SIGCONT);

    ASSERT_TRUE(QTest::qWaitFor([&] { return Told(QStringLiteral("DownLoad")); }, 60000));
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("DownLoad Successfully Finished!!!")});
    EXPECT_FALSE(m_editor->Progress().isVisible());
    EXPECT_FALSE(m_editor->Links().Downloading());

    QProcess cli;
    cli.start(QStringLiteral(TOVIK_CLI), {QStringLiteral("compile"), kExample});
    ASSERT_TRUE(cli.waitForFinished(30000));
    const std::vector<std::string> image = Entries(cli.readAllStandardOutput().toStdString());
    ASSERT_FALSE(image.empty());
    ASSERT_TRUE(linktest::WaitFor([&] { return Entries(linktest::ReadFile(Eeprom())).size() == 512; }));
    const std::vector<std::string> eeprom = Entries(linktest::ReadFile(Eeprom()));
    EXPECT_EQ(std::vector<std::string>(eeprom.begin(), eeprom.begin() + static_cast<long>(image.size())),
              image);

    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->Button(CViewLayout::Run)->isEnabled(); }, 10000));
    ClickButton(CViewLayout::Run);
    EXPECT_TRUE(m_sim->WaitLog("LINK RUN"));
    ClickButton(CViewLayout::Stop);
    EXPECT_TRUE(m_sim->WaitLog("LINK STOP"));
    EXPECT_EQ(m_asked.size(), 1u);
}

// A download the checks refuse says why in plain words under the refusal, and the canvas
// scrolls to the chip it is about and outlines it until the program changes.
TEST_F(WindowRobotTest, ARefusedDownloadPointsAtItsChip)
{
    CVKEDoc& doc = m_editor->Document();
    CProgram& program = doc.Program();
    CChip* stray = program.Adopt(CChipFactory::Create(Kind::Break));
    program.m_startChip->InsertChain(stray, 0);
    for (int i = 0; i < 30; ++i)
        program.m_startChip->InsertChain(program.Adopt(CChipFactory::Create(Kind::Delay)), 0);
    program.RelayoutAll();
    doc.Edited();
    ASSERT_FALSE(QRect(stray->m_rect.left, stray->m_rect.top, stray->m_rect.Width(), stray->m_rect.Height())
                     .intersects(CViewLayout::kCanvas));

    ClickButton(CViewLayout::Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Told(QStringLiteral("'Break'")); }, 10000));
    EXPECT_EQ(m_asked,
              std::vector<QString>{QStringLiteral("'Break' Chip Position Error !!!\r\n\r\n"
                                                  "A BREAK only works inside a WHILE.")});
    EXPECT_EQ(m_editor->ProblemMark().Chip(), stray);
    const QRect shown(stray->m_rect.left, stray->m_rect.top, stray->m_rect.Width(), stray->m_rect.Height());
    EXPECT_TRUE(CViewLayout::kCanvas.contains(shown)) << shown.y();
    EXPECT_FALSE(m_editor->Links().Downloading());

    doc.Edited();
    EXPECT_EQ(m_editor->ProblemMark().Chip(), nullptr);
}

TEST_F(WindowRobotTest, CancelInTheProgressWindowFailsTheDownloadAndDownWorksAgain)
{
    m_editor->Link().SetAnswerTimeout(std::chrono::seconds(20));
    ClickButton(CViewLayout::Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK PAGE"); }, 30000));
    m_sim->Signal(SIGSTOP);
    QTest::mouseClick(m_editor->Progress().CancelButton(), Qt::LeftButton);
    m_sim->Signal(SIGCONT);
    ASSERT_FALSE(m_asked.empty());
    EXPECT_TRUE(m_asked.back().startsWith(QStringLiteral("DownLoad Fail !!!")))
        << m_asked.back().toStdString();
    EXPECT_FALSE(m_editor->Progress().isVisible());
    EXPECT_FALSE(m_editor->Links().Downloading());
    // The menus open again at once.
    EXPECT_TRUE(ChooseInPopup(m_view->Word(CViewLayout::Help), 0, m_view));

    // The robot gives the broken exchange up after a quiet spell; then DOWN works again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK TIMEOUT"); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->Button(CViewLayout::Down)->isEnabled(); }, 10000));
    m_asked.clear();
    ClickButton(CViewLayout::Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Told(QStringLiteral("DownLoad")); }, 60000));
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("DownLoad Successfully Finished!!!")});
}

TEST_F(WindowRobotTest, ClosingTheWindowDuringADownloadEndsItQuietly)
{
    ClickButton(CViewLayout::Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim->LogHas("LINK PAGE"); }, 30000));
    QElapsedTimer t;
    t.start();
    m_frame->close();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_FALSE(m_editor->Link().IsDownloading());
    EXPECT_FALSE(m_editor->Link().HasDownloadWorker());
    EXPECT_FALSE(m_editor->Progress().isVisible());
    QTest::qWait(100);
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
}

TEST_F(WindowRobotTest, ClosingTheWindowDuringAPortSearchEndsItQuietly)
{
    // The robot is held, so port 1 stays silent and the search waits on it.
    m_sim->Signal(SIGSTOP);
    WhenModal<CComPortDlg>([](CComPortDlg& dialog) {
        dialog.AutoSearchBox()->setChecked(true);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(m_view->Word(CViewLayout::Rs232), CPopupMenu::Rs232Setting));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_editor->Progress().isVisible(); }, 5000));
    EXPECT_EQ(m_editor->Progress().Line(1), QStringLiteral("ComPort Auto Searching..."));
    EXPECT_TRUE(m_editor->Link().IsSearching());
    QElapsedTimer t;
    t.start();
    m_frame->close();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_FALSE(m_editor->Link().IsSearching());
    EXPECT_FALSE(m_editor->Progress().isVisible());
    QTest::qWait(100);
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
}

} // namespace
} // namespace tovik
