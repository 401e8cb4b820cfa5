// A second start of `tovik` while an editor runs: the real program is started beside this
// test's editor (the same runtime folder, so it finds the lock held) and hands its file
// over the local socket; the editor comes to the front, asks its save question and opens
// the file. A second start with no file only brings the editor to the front. Thousands of
// connections to the socket neither use up the running editor's files nor take its socket.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/program.h"
#include "editor/app/singleinstance.h"
#include "editor/document/projectcontroller.h"
#include "viewfixture.h"

namespace tovik {
namespace {

class SecondStartTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_otherHome.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        ASSERT_TRUE(m_instance.TryAcquire());
        StartEditor({1024, 768});
        QObject::connect(&m_instance, &CSingleInstance::handed, m_editor.get(), &CEditor::OpenHanded);
    }
    void TearDown() override
    {
        ViewFixture::TearDown();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    // Runs `tovik args` as a pupil would from a file manager, until it has left; the event
    // loop of this editor goes on meanwhile. Its exit code, or -1 when it did not end.
    int SecondStart(const QStringList& args)
    {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("TOVIK_HOME", m_otherHome.path());
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(m_home.path());
        second.start(QStringLiteral(TOVIK_PROGRAM), args);
        if (!second.waitForStarted(5000) ||
            !QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000))
            return -1;
        m_secondErrors = second.readAllStandardError();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    // A pupil's unsaved work: START and one DELAY.
    void SomeWork()
    {
        CProgram& program = m_editor->Document().Program();
        program.m_startChip->InsertChain(program.Adopt(CChipFactory::Create(Kind::Delay)), 0);
        program.RelayoutAll();
        program.m_modified = true;
    }

    // The example project copied to EXAMPLE/EXAMPLE.rpj in the home folder; a relative path.
    QString ExampleProject()
    {
        EXPECT_TRUE(QDir(m_home.path()).mkpath("EXAMPLE"));
        const QString to = HomePath("EXAMPLE/EXAMPLE.rpj");
        EXPECT_TRUE(QFile::copy(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj"), to));
        return QStringLiteral("EXAMPLE/EXAMPLE.rpj");
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_otherHome;
    QByteArray m_oldRuntime;
    CSingleInstance m_instance;
    QByteArray m_secondErrors;
};

TEST_F(SecondStartTest, TheFileOpensInTheRunningEditor)
{
    SomeWork();
    const int chipsBefore = m_editor->Document().Program().ChipCount();
    m_frame->showMinimized();

    // Without a file the editor only comes to the front.
    ASSERT_EQ(SecondStart({}), 0) << m_secondErrors.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_frame->isMinimized(); }, 3000));
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), chipsBefore);
    EXPECT_TRUE(m_asked.empty());

    // With one (a path relative to where it was started), the save question comes first
    // (No here), then the file is read and shown.
    m_frame->showMinimized();
    m_answers = {false};
    ASSERT_EQ(SecondStart({ExampleProject()}), 0) << m_secondErrors.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_editor->Project().ProjectName() == "EXAMPLE"; }, 3000));
    EXPECT_FALSE(m_frame->isMinimized());
    EXPECT_GT(m_editor->Document().Program().ChipCount(), 10);
    EXPECT_FALSE(m_editor->Document().Program().m_modified);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], QStringLiteral("Save Current WorkSpace ?"));
}

// While a dialog is open the file waits for it, then opens; a file that cannot be read is
// told the way the command line tells it, and the editor goes on.
TEST_F(SecondStartTest, TheFileWaitsForAnOpenDialogAndAFaultyOneIsTold)
{
    QDialog dialog(m_frame.get());
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(SecondStart({ExampleProject()}), 0) << m_secondErrors.toStdString();
    QTest::qWait(2 * CSingleInstance::kHandOverMs / 10);
    EXPECT_NE(m_editor->Project().ProjectName(), "EXAMPLE");
    dialog.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_editor->Project().ProjectName() == "EXAMPLE"; }, 3000));

    QFile broken(HomePath("BROKEN.rpj"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project\r\n");
    broken.close();
    ASSERT_EQ(SecondStart({HomePath("BROKEN.rpj")}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_asked.empty(); }, 3000));
    EXPECT_TRUE(std::any_of(m_asked.begin(), m_asked.end(),
                            [](const QString& m) { return m.startsWith("File Loading Error"); }));
    EXPECT_TRUE(m_frame->isVisible());
}

// A cleaner of the runtime folder takes the socket's file away, or puts something else in
// its place: the editor sets its socket up again and the next second start is answered.
TEST_F(SecondStartTest, TheSocketComesBackWhenItsFileGoes)
{
    const QString socket = CSingleInstance::SocketPath();
    ASSERT_TRUE(QFile::remove(socket));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(socket).exists(); }, 30000));
    EXPECT_EQ(SecondStart({}), 0) << m_secondErrors.toStdString();

    // A second start that comes before the socket is back waits for it.
    ASSERT_TRUE(QFile::remove(socket));
    QFile plain(socket);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(SecondStart({ExampleProject()}), 0) << m_secondErrors.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_editor->Project().ProjectName() == "EXAMPLE"; }, 10000));
}

// The running editor in a process of its own, with the limit of open files a desktop
// session usually gives (1,024), and 2,000 connections held open to its socket by one
// careless program, then closed. A second start meanwhile and afterwards hands its file over.
TEST(SecondStartFlood, TwoThousandConnectionsLeaveTheSocketAnswering)
{
    constexpr int kConnections = 2000;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur < kConnections + 200) {
        if (limit.rlim_max < kConnections + 200)
            GTEST_SKIP() << "this process may not hold " << kConnections << " connections";
        limit.rlim_cur = kConnections + 200;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    QTemporaryDir runtime, home, otherHome;
    ASSERT_TRUE(runtime.isValid() && home.isValid() && otherHome.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("TOVIK_HOME", home.path());
    const QString socketPath = runtime.path() + QStringLiteral("/tovik-vke.socket");

    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(home.path());
    editor.setChildProcessModifier([] {
        rlimit desktop{};
        getrlimit(RLIMIT_NOFILE, &desktop);
        desktop.rlim_cur = 1024;
        setrlimit(RLIMIT_NOFILE, &desktop);
    });
    editor.start(QStringLiteral(TOVIK_PROGRAM), {});
    ASSERT_TRUE(editor.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socketPath); }, 60000));

    const QString project = home.path() + QStringLiteral("/EXAMPLE.rpj");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj"), project));
    env.insert("TOVIK_HOME", otherHome.path());
    auto secondStart = [&] {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TOVIK_PROGRAM), {project});
        if (!second.waitForStarted(10000) || !second.waitForFinished(60000))
            return -1;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    };

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    std::vector<int> held;
    for (int i = 0; i < kConnections; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        // A full queue makes connect wait for the editor; a stuck one only costs this long.
        const timeval wait{30, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            held.push_back(fd);
        else
            ::close(fd);
    }
    EXPECT_GT(held.size(), 0u);
    EXPECT_EQ(secondStart(), 0);

    for (int fd : held)
        ::close(fd);
    EXPECT_EQ(secondStart(), 0);
    EXPECT_TRUE(QFileInfo::exists(socketPath));
    EXPECT_EQ(editor.state(), QProcess::Running);
    editor.kill();
    editor.waitForFinished(10000);
}

} // namespace
} // namespace tovik
