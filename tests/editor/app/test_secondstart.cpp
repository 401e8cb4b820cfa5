// A second start of `tovik` while an editor runs: the real program is started beside this
// test's editor (the same runtime folder, so it finds the lock held) and hands its file
// over the local socket; the editor comes to the front, asks its save question and opens
// the file. A second start with no file only brings the editor to the front.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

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

} // namespace
} // namespace tovik
