// The view's controllers without a window: the project commands (the command-line project,
// the save and exit questions), the link watcher (its flags, ticks and reports from the
// link's threads) and the robot commands' start-up on a pseudo-terminal. The user is a
// script that records what is told and answers questions from a queue.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "core/apppaths.h"
#include "core/chipkind.h"
#include "core/inifile.h"
#include "core/program.h"
#include "core/settings.h"
#include "dialogs/progressdlg.h"
#include "editor/document/projectcontroller.h"
#include "editor/document/userdialogs.h"
#include "editor/document/vkedoc.h"
#include "editor/robot/linkdoctor.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/robotcontroller.h"
#include "homefolder.h"
#include "link/linkevents.h"
#include "link/linkmessages.h"
#include "link/robotlink.h"
#include "scripteduser.h"

namespace tovik {
namespace {

// A pseudo-terminal: the editor's side is the device path, the test writes at the other end.
class CPty {
public:
    CPty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_device = ptsname(m_master);
    }
    ~CPty()
    {
        if (m_master >= 0)
            close(m_master);
    }
    const std::string& Device() const { return m_device; }
    bool Idle() const { return write(m_master, "\x55", 1) == 1; }

private:
    int m_master = -1;
    std::string m_device;
};

// --- project commands ---

class ProjectControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        m_project.Start(m_home.path().toStdString());
        m_program.RelayoutAll();
    }
    std::string Write(const char* name, const QByteArray& bytes)
    {
        const QString path = m_home.path() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toStdString();
    }
    // A program with one chip after START, changed since it was opened.
    void ModifiedProgram()
    {
        bool opened = false;
        m_project.OpenProjectFile(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj"), opened);
        ASSERT_TRUE(opened);
        m_program.m_modified = true;
        m_replaced = 0; // the tests count from here
    }

    // How often the document said a whole new program stands.
    int Replaced() const { return m_replaced; }

    CHomeFolder m_home;
    CVKEDoc m_doc;
    CProgram& m_program = m_doc.Program();
    CScriptedUser m_user;
    bool m_busy = false;
    int m_saves = 0;
    int m_replaced = 0;
    QMetaObject::Connection m_counting =
        QObject::connect(&m_doc, &CVKEDoc::changed, &m_doc,
                         [this](const CDocChange& c) { m_replaced += c.what == CDocChange::Replaced; });
    CProjectController m_project{m_doc, m_user, [this] { return m_busy; }};
};

TEST_F(ProjectControllerTest, StartMakesThePerUserFolderWithItsSaveFolder)
{
    EXPECT_EQ(CAppPaths::Home(), m_home.path().toStdString());
    EXPECT_TRUE(std::filesystem::is_directory(m_home.path().toStdString() + "/Save"));
    EXPECT_TRUE(m_project.ProjectName().isEmpty());
    EXPECT_EQ(m_project.ProjectFolder(), m_home.path());
}

TEST_F(ProjectControllerTest, ACommandLineProjectReplacesTheProgram)
{
    bool opened = false;
    const CViewUpdate update =
        m_project.OpenProjectFile(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj"), opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Replaced(), 1);
    EXPECT_FALSE(update.close);
    EXPECT_TRUE(m_user.m_told.empty());
    EXPECT_EQ(m_project.ProjectName(), QStringLiteral("EXAMPLE"));
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_FALSE(m_program.m_modified);
}

// A file that is no project: the reader says why, and the program that was open stays as it
// was, changed and named.
TEST_F(ProjectControllerTest, AProjectThatCannotBeReadKeepsTheProgram)
{
    ModifiedProgram();
    bool opened = true;
    const CViewUpdate update = m_project.OpenProjectFile(
        QString::fromStdString(Write("BROKEN.rpj", "NotTovik\r\n004\r\nMAIN\r\n{\r\n}\r\n")), opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(Replaced(), 0);
    EXPECT_FALSE(update.close);
    ASSERT_FALSE(m_user.m_told.empty());
    EXPECT_TRUE(m_user.m_told.back().startsWith(QStringLiteral("File Loading Error !!!")))
        << m_user.m_told.back().toStdString();
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_EQ(m_program.m_functions.size(), 1u);
    EXPECT_TRUE(m_program.m_modified);
    EXPECT_EQ(m_project.ProjectName(), QStringLiteral("EXAMPLE"));
    EXPECT_TRUE(m_user.m_asked.empty());
}

struct SaveQuestionCase {
    const char* name;
    bool modified, onlyStart, yes;
    bool asked, saved;
};

void PrintTo(const SaveQuestionCase& c, std::ostream* os) { *os << c.name; }

class ProjectSaveQuestion : public ProjectControllerTest,
                            public testing::WithParamInterface<SaveQuestionCase> {};

TEST_P(ProjectSaveQuestion, IsAskedOnlyWhenThereIsWorkToLose)
{
    const SaveQuestionCase& c = GetParam();
    if (!c.onlyStart)
        ModifiedProgram();
    m_program.m_modified = c.modified;
    m_project.SetSaver([this] { return ++m_saves > 0; });
    m_user.m_answers = {c.yes};
    m_project.QuerySave(QStringLiteral("Save?"));
    EXPECT_EQ(m_user.m_asked.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(m_saves, c.saved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSaveQuestion,
    testing::Values(SaveQuestionCase{"ModifiedYesSaves", true, false, true, true, true},
                    SaveQuestionCase{"ModifiedNoKeeps", true, false, false, true, false},
                    SaveQuestionCase{"UnchangedAsksNothing", false, false, true, false, false},
                    SaveQuestionCase{"OnlyStartAsksNothing", true, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectControllerTest, ExitAsksToSaveThenToExit)
{
    ModifiedProgram();
    m_project.SetSaver([this] { return ++m_saves > 0; });
    m_user.m_answers = {true, false};
    EXPECT_FALSE(m_project.ExitCommand().close);
    EXPECT_EQ(m_user.m_asked,
              (std::vector<QString>{QStringLiteral("Save changes to program before closing ?"),
                                    QStringLiteral("Exit program ?")}));
    EXPECT_EQ(m_saves, 1);
    EXPECT_TRUE(m_project.ExitAsked());

    m_program.m_modified = true;
    m_user.m_asked.clear();
    m_user.m_answers = {false, true};
    EXPECT_TRUE(m_project.ExitCommand().close);
    EXPECT_EQ(m_user.m_asked.size(), 2u);
    EXPECT_EQ(m_saves, 1);
    // The window closing after EXIT asks nothing more.
    m_project.Closing();
    EXPECT_EQ(m_user.m_asked.size(), 2u);
}

TEST_F(ProjectControllerTest, ExitDoesNothingWhileADownloadRuns)
{
    m_busy = true;
    EXPECT_FALSE(m_project.ExitCommand().close);
    EXPECT_TRUE(m_user.m_asked.empty());
    EXPECT_FALSE(m_project.ExitAsked());

    // A download that starts while the question is open keeps the window.
    m_busy = false;
    m_user.m_answers = {true};
    m_user.m_onAsk = [this] { m_busy = true; };
    EXPECT_FALSE(m_project.ExitCommand().close);
    EXPECT_EQ(m_user.m_asked, std::vector<QString>{QStringLiteral("Exit program ?")});
}

TEST_F(ProjectControllerTest, ClosingWithoutExitAsksTheSaveQuestionOnce)
{
    ModifiedProgram();
    m_project.SetSaver([this] { return ++m_saves > 0; });
    m_user.m_answers = {true};
    m_project.Closing();
    m_project.Closing();
    EXPECT_EQ(m_user.m_asked,
              std::vector<QString>{QStringLiteral("Save changes to program before closing ?")});
    EXPECT_EQ(m_saves, 1);
}

// --- the link watcher and the robot commands ---

class LinkControllers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        CAppPaths::Fix();
        CAppPaths::CreateFolders();
        ASSERT_FALSE(m_pty.Device().empty());
        CLinkEvents events;
        m_watcher.Install(events);
        m_link.SetEvents(std::move(events));
    }
    void Settings(const std::string& text)
    {
        QFile f(QString::fromStdString(CAppPaths::SettingsFile()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(text));
    }
    // The robot's idle bytes for a while, as a connected robot sends them.
    void RobotTalks(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            ASSERT_TRUE(m_pty.Idle());
            QTest::qWait(50);
        }
    }

    CHomeFolder m_home;
    CPty m_pty;
    CScriptedUser m_user;
    // The watcher outlives the link, whose threads report to it.
    CLinkWatcher m_watcher{m_link};
    CRobotLink m_link;
    CProgram m_program;
    CProgressDlg m_progress;
    CRobotController m_robot{m_link, m_watcher, m_user, m_program, m_progress};
};

TEST_F(LinkControllers, StartOpensTheConfiguredDeviceAndRunsTheLinkTimer)
{
    Settings("[COMM]\r\nPORT=2\r\nDEVICE2=" + m_pty.Device() + "\r\n");
    QSignalSpy changed(&m_watcher, &CLinkWatcher::changed);
    const CViewUpdate update = m_robot.Start();
    EXPECT_TRUE(update.linkStatus);
    EXPECT_EQ(m_robot.ComPort(), 2);
    EXPECT_TRUE(m_user.m_told.empty());
    EXPECT_TRUE(m_watcher.PortOpen());
    EXPECT_FALSE(m_watcher.Up()); // nothing heard yet
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(m_watcher.Timer().isActive());
    EXPECT_EQ(m_watcher.Timer().interval(), 200);
    CIniFile written;
    ASSERT_TRUE(written.Load(CAppPaths::SettingsFile()));
    EXPECT_EQ(written.Get("VERSION", "VER"), "3.0.0");
    EXPECT_EQ(written.Get("COMM", "DEVICE2"), m_pty.Device());
}

// The robot's idle bytes bring the link up; the ticks take it down 500 ms after it fell
// silent, saying so each time.
TEST_F(LinkControllers, WatcherFollowsTheRobotUpAndDown)
{
    Settings("[COMM]\r\nPORT=1\r\nDEVICE1=" + m_pty.Device() + "\r\n");
    m_robot.Start();
    ASSERT_TRUE(m_watcher.PortOpen());
    RobotTalks(600);
    EXPECT_TRUE(m_watcher.RobotHeard());
    EXPECT_TRUE(m_watcher.Up());
    QSignalSpy changed(&m_watcher, &CLinkWatcher::changed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_watcher.Up(); }, 2000));
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(m_watcher.Downloading());
}

// A device that is not there at start-up is not reported; the link picture tries it again
// and finds it once it is there.
TEST_F(LinkControllers, TheLinkPictureTriesAClosedPortAgain)
{
    const std::string later = m_home.path().toStdString() + "/robot";
    Settings("[COMM]\r\nPORT=1\r\nDEVICE1=" + later + "\r\n");
    m_robot.Start();
    EXPECT_FALSE(m_watcher.PortOpen());
    EXPECT_TRUE(m_user.m_told.empty());
    EXPECT_TRUE(m_robot.OnLinkPicture().linkStatus);
    EXPECT_FALSE(m_watcher.PortOpen());

    std::filesystem::create_symlink(m_pty.Device(), later);
    m_robot.OnLinkPicture();
    EXPECT_TRUE(m_watcher.PortOpen());
    // Clicked again while open: nothing is tried, nothing is told.
    m_robot.OnLinkPicture();
    EXPECT_TRUE(m_watcher.PortOpen());
    EXPECT_TRUE(m_user.m_told.empty());
}

// A click on the OFF light has the doctor say why: the cable's device missing (a system with
// no adapter at all), a port that opens but stays silent; a robot that talks, or the virtual
// robot, is not explained.
TEST_F(LinkControllers, TheOffLightTellsWhyTheRobotIsNotHeard)
{
    const std::string missing = m_home.path().toStdString() + "/robot";
    Settings("[COMM]\r\nPORT=1\r\nDEVICE1=" + missing + "\r\nDEVICE2=" + m_pty.Device() + "\r\n");
    m_robot.Start();
    QTemporaryDir emptySystem;
    CLinkDoctor noAdapter(m_link, m_user, CSystemView::Rooted(emptySystem.path().toStdString()));
    noAdapter.OnLinkLight(false);
    ASSERT_EQ(m_user.m_told.size(), 1u);
    EXPECT_TRUE(m_user.m_told[0].startsWith(QString::fromLatin1(LinkMsg::Doctor::NoAdapterPupil)))
        << m_user.m_told[0].toStdString();
    EXPECT_TRUE(m_user.m_told[0].contains(QString::fromLatin1(LinkMsg::Doctor::NoAdapterTeacher)));
    noAdapter.OnLinkLight(true);
    EXPECT_EQ(m_user.m_told.size(), 1u) << "the virtual robot needs no doctor";

    // Port 2 opens, but nothing answers the version query.
    m_link.SetComPort(2);
    m_robot.OpenPort();
    ASSERT_TRUE(m_link.IsPortOpen());
    CLinkDoctor doctor(m_link, m_user);
    doctor.OnLinkLight(false);
    ASSERT_EQ(m_user.m_told.size(), 2u);
    EXPECT_EQ(m_user.m_told[1].section(QLatin1Char('\n'), 0, 0),
              QString::fromLatin1(LinkMsg::Doctor::RobotSilentPupil));
    EXPECT_TRUE(m_user.m_told[1].contains(QString::fromStdString(m_pty.Device())));

    RobotTalks(300);
    ASSERT_TRUE(m_link.IsRobotHeard());
    doctor.OnLinkLight(false);
    EXPECT_EQ(m_user.m_told.size(), 2u) << "a robot that talks is not explained";
}

// The doctor's Fix it, on a fake system tree and with a fake runner: offered only where the
// helper can fix the cause; chosen, it runs pkexec with that cause's action and tells how
// it went (done, or the password window closed); the braille service is stopped only
// after its warning was agreed to.
TEST_F(LinkControllers, FixItRunsTheHelperForTheCauseFound)
{
    const std::string device = "/dev/tovik-test-robot";
    Settings("[COMM]\r\nPORT=1\r\nDEVICE1=" + device + "\r\n");
    m_robot.Start();
    QTemporaryDir tree;
    auto write = [&](const std::string& path, const std::string& text) {
        const std::filesystem::path at = tree.path().toStdString() + path;
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at) << text;
    };
    write("/etc/group", "root:x:0:\ndialout:x:20:\n");
    write("/usr/lib/udev/rules.d/70-tovik-serial.rules", "");
    write(device, "");
    CSystemView system = CSystemView::Rooted(tree.path().toStdString());
    system.stat = [](const std::string& path) -> std::optional<CSystemView::NodeInfo> {
        if (!std::filesystem::exists(path))
            return std::nullopt;
        return CSystemView::NodeInfo{0, 20, 0660};
    };
    system.tryOpen = [](const std::string&) { return EACCES; };
    std::vector<std::vector<std::string>> ran;
    CRunOutcome outcome;
    CLinkDoctor doctor(m_link, m_user, system, [&](const std::vector<std::string>& argv) {
        ran.push_back(argv);
        return outcome;
    });

    // Not in the device's group: OK alone runs nothing.
    doctor.OnLinkLight(false);
    ASSERT_EQ(m_user.m_offered, (std::vector<QString>{QStringLiteral("FIX_IT")}));
    EXPECT_TRUE(m_user.m_told.back().startsWith(QString::fromLatin1(LinkMsg::Doctor::PermissionPupil)));
    EXPECT_TRUE(ran.empty());
    // Fix it: the helper adds the user to the group.
    m_user.m_answers = {true};
    doctor.Explain(1);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], (std::vector<std::string>{"pkexec", CSerialFix::kHelper, "group"}));
    EXPECT_EQ(m_user.m_told.back(), QString::fromLatin1(LinkMsg::Fix::GroupDone));
    // The password window closed: nothing changed, and it says so.
    outcome.status = CSerialFix::kPkexecDismissed;
    m_user.m_answers = {true};
    doctor.OnLinkLight(false);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(m_user.m_told.back(), QString::fromLatin1(LinkMsg::Fix::Dismissed));

    // The braille service took an adapter: its warning comes first, and No stops the fix.
    std::filesystem::remove(tree.path().toStdString() + device);
    write("/sys/bus/usb/devices/1-2/idVendor", "1a86\n");
    write("/sys/bus/usb/devices/1-2/idProduct", "7523\n");
    write("/proc/77/comm", "brltty\n");
    outcome.status = 0;
    m_user.m_answers = {true, false};
    doctor.OnLinkLight(false);
    EXPECT_TRUE(m_user.m_told.back().startsWith(QString::fromLatin1(LinkMsg::Doctor::BrlttyPupil)));
    ASSERT_FALSE(m_user.m_asked.empty());
    EXPECT_TRUE(m_user.m_asked.back().startsWith(QString::fromLatin1(LinkMsg::Fix::BrlttyWarning)));
    EXPECT_EQ(ran.size(), 2u);
    m_user.m_answers = {true, true};
    doctor.OnLinkLight(false);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[2].back(), "brltty");
    EXPECT_EQ(m_user.m_told.back(), QString::fromLatin1(LinkMsg::Fix::BrlttyDone));

    // A cause the helper cannot fix has no Fix it.
    std::filesystem::remove_all(tree.path().toStdString() + "/sys");
    const size_t offers = m_user.m_offered.size();
    doctor.OnLinkLight(false);
    EXPECT_EQ(m_user.m_offered.size(), offers);
    EXPECT_TRUE(m_user.m_told.back().startsWith(QString::fromLatin1(LinkMsg::Doctor::NoAdapterPupil)));
    EXPECT_EQ(ran.size(), 3u);
}

// A settings file that cannot be used (a folder here) is told once at the start, with what
// is kept; the defaults are used and the folder stays.
TEST_F(LinkControllers, ASettingsFileThatCannotBeUsedIsToldOnceAndLeftAlone)
{
    const std::string settings = CAppPaths::SettingsFile();
    std::filesystem::create_directory(settings);
    // Port 1 on no device, so no serial port of this machine is touched.
    m_link.PortMap().SetDevice(1, m_home.path().toStdString() + "/none");
    m_robot.Start();
    ASSERT_EQ(m_user.m_told.size(), 1u);
    EXPECT_TRUE(m_user.m_told[0].contains(QString::fromStdString(settings)))
        << m_user.m_told[0].toStdString();
    EXPECT_TRUE(m_user.m_told[0].contains(QStringLiteral("last until Tovik closes")));
    EXPECT_EQ(m_robot.ComPort(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(settings));
}

} // namespace
} // namespace tovik
