// The program `tovik` itself: one instance per user, and the frame rendered to a PNG.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each test runs the built program as its own process, with its home and runtime folders pointed
// at fresh temporary folders, so no settings file or lock of the user running the tests is read or
// left behind.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("TOVIK_HOME", m_home.path());
        m_env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        // Qt expects XDG_RUNTIME_DIR to be accessible only to its owner (mode 0700) and warns
        // otherwise.
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A failing ASSERT here returns only from Start, so the calling test goes on and fails later
    // at its own waits.
    void Start(QProcess& p, const QStringList& args)
    {
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral(TOVIK_PROGRAM), args);
        ASSERT_TRUE(p.waitForStarted(5000));
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_env;
};

TEST_F(ProgramTest, SecondInstanceExitsAtOnce)
{
    QProcess first;
    Start(first, {});
    // The first one holds the lock once its settings file exists.
    QElapsedTimer t;
    t.start();
    // Polls in 50 ms steps for at most 10 s; waitForFinished serves as the pause and ends early if
    // the first process exits, which the following ASSERT then catches.
    while (!QFileInfo::exists(m_home.path() + "/Tovik.ini") && t.elapsed() < 10000)
        first.waitForFinished(50);
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    Start(second, {});
    // The second start has to end by itself with status 0 while the first one stays up.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    // terminate asks the process to end; kill follows only if it is still running after 5 s.
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
    // With the first one gone (even killed), a new start gets the lock again.
    QProcess third;
    Start(third, {});
    // A false result means the third process was still running after 1.5 s, which is taken as it
    // holding the lock.
    EXPECT_FALSE(third.waitForFinished(1500));
    third.kill();
    third.waitForFinished(5000);
}

TEST_F(ProgramTest, RenderToWritesTheFirstFrame)
{
    const QString png = m_home.path() + "/frame.png";
    QProcess p;
    Start(p, {"--render-to", png});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1024, 768));

    // A project that cannot be opened is reported, and the frame is still written.
    QProcess bad;
    // The missing project still gives exit code 0 and a written frame; only standard error reports
    // it.
    Start(bad, {"--render-to", png, m_home.path() + "/missing.rpj"});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 0);
    EXPECT_TRUE(bad.readAllStandardError().contains("File Loading Error !!!"));

    QProcess usage;
    Start(usage, {"--render-to"});
    ASSERT_TRUE(usage.waitForFinished(10000));
    // --render-to with no path is a wrong call, answered with exit code 2.
    EXPECT_EQ(usage.exitCode(), 2);
}

} // namespace

namespace {

// what names the test instance, status is the expected exit code and start is the text the answer
// must begin with.
struct ConsoleCase {
    const char* what;
    QStringList args;
    int status;
    bool toOutput; // the answer on standard output, not standard error
    const char* start;
};

class OnAPlainConsole : public ProgramTest, public testing::WithParamInterface<ConsoleCase> {};

// Help, the version and a wrong call are answered without a display.
TEST_P(OnAPlainConsole, AnswersWithoutADisplay)
{
    // With no platform or display variable left, these answers have to be given before any window
    // is set up.
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        m_env.remove(QString::fromLatin1(v));
    QProcess p;
    Start(p, GetParam().args);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), GetParam().status);
    const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
    EXPECT_TRUE((GetParam().toOutput ? out : err).startsWith(GetParam().start)) << out.data() << err.data();
    // The stream that carries no answer has to stay empty.
    EXPECT_TRUE((GetParam().toOutput ? err : out).isEmpty());
}

// Each case is named after its what field; HelpAfterAFile shows that --help after a file name is a
// wrong call, with exit 2 on standard error.
INSTANTIATE_TEST_SUITE_P(
    Program, OnAPlainConsole,
    testing::Values(ConsoleCase{"Help", {"--help"}, 0, true, "usage: tovik [PROJECT.rpj]\n"},
                    ConsoleCase{"ShortHelp", {"-h"}, 0, true, "usage: tovik [PROJECT.rpj]\n"},
                    ConsoleCase{"Version", {"--version"}, 0, true, "tovik "},
                    ConsoleCase{"UnknownOption", {"--colour"}, 2, false, "usage: tovik [PROJECT.rpj]\n"},
                    ConsoleCase{"HelpAfterAFile", {"P.rpj", "--help"}, 2, false, "usage: tovik"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ProgramTest, RenderDialogDrawsEveryDialogWithoutADisplay)
{
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        m_env.remove(QString::fromLatin1(v));
    const QString dir = m_home.path() + "/dialogs";
    QProcess all;
    // all draws every dialog into dir for the ALLCHIPS project; the 30 s limit covers the many
    // pictures.
    Start(all, {"--render-dialog", "all", dir, QStringLiteral(TOVIK_GOLDEN_DIR "/allchips/ALLCHIPS.rpj")});
    ASSERT_TRUE(all.waitForFinished(30000));
    EXPECT_EQ(all.exitCode(), 0) << all.readAllStandardError().toStdString();
    const std::pair<const char*, QSize> sizes[] = {
        {"about", {227, 142}},     {"newfunction", {227, 142}}, {"motor", {400, 316}},
        {"servo", {600, 379}},     {"voice", {240, 191}},       {"dotmatrix", {450, 400}},
        {"porton", {300, 377}},    {"portoff", {300, 377}},     {"variable", {240, 191}},
        {"calculate", {240, 250}}, {"delay", {240, 191}},       {"while", {240, 220}},
        {"loop", {240, 191}},      {"if", {240, 280}},          {"remocon", {330, 400}},
        {"irsensor", {240, 206}},  {"contactsw", {240, 206}},   {"rand", {240, 191}}};
    // A PNG that was not written loads as a null QImage whose size is invalid, so it fails here
    // too.
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(QImage(dir + "/" + name + ".png").size(), size) << name;

    // One dialog on a fresh chip; a name that is no dialog is said and fails.
    QProcess one;
    // Given one name (case as written) and no project, the dialog is drawn for a fresh chip, at
    // the size the all run gives SERVO.
    Start(one, {"--render-dialog", "SERVO", m_home.path() + "/servo.png"});
    ASSERT_TRUE(one.waitForFinished(10000));
    EXPECT_EQ(one.exitCode(), 0);
    EXPECT_EQ(QImage(m_home.path() + "/servo.png").size(), QSize(600, 379));
    QProcess wrong;
    Start(wrong, {"--render-dialog", "teapot", m_home.path() + "/teapot.png"});
    ASSERT_TRUE(wrong.waitForFinished(10000));
    // An unknown dialog name gives exit code 1 and is named on standard error.
    EXPECT_EQ(wrong.exitCode(), 1);
    EXPECT_TRUE(wrong.readAllStandardError().contains("teapot"));
}

} // namespace
