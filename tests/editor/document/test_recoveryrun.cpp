// Real runs of the editor that end badly. A run killed with SIGKILL after an autosave
// leaves its work behind: the next start offers it and Yes gives back exactly the text
// that was autosaved. A run the desktop ends with SIGTERM puts its work into the copy at
// once and ends without a question; the next start offers it, and No leaves no file.
//
// The run that ends is this test program itself, started again with a filter for the
// child test below and the per-user folder to work in.
#include "editingfixture.h"

#include <QDir>
#include <QProcess>

#include <csignal>
#include <cstdio>

#include "core/projectwriter.h"
#include "core/recoverycopy.h"
#include "editor/app/shutdownrequest.h"
#include "editor/document/recoverycontroller.h"
#include "editor/document/recoveryfiles.h"

namespace tovik {
namespace {

constexpr const char* kChildHome = "TOVIK_TEST_CHILD_HOME";

QString Recovery(const QString& home) { return home + QStringLiteral("/Recovery"); }

// The run that ends: it takes the work back that is offered (none), drops a DELAY after
// START, notes the text a save would write, says "READY" once the copy is on the disk (or
// at once when the desktop is to end it) and runs until it is ended.
class RecoveryChild : public EditingFixture {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kChildHome))
            GTEST_SKIP() << "a run started by the RecoveryRun tests";
        EditingFixture::SetUp();
    }
    QString Home() const override { return qEnvironmentVariable(kChildHome); }
    void BeforeStart() override
    {
        EditingFixture::BeforeStart();
        WriteIni(ReadIni() + "[AUTOSAVE]\r\nSECONDS=" + qgetenv("TOVIK_TEST_CHILD_AUTOSAVE") + "\r\n");
    }
};

TEST_F(RecoveryChild, EditsAndRunsUntilEnded)
{
    CShutdownRequest desktop([this] { m_editor->DesktopShutdown(); });
    m_editor->StartRecovery();
    Pick(Kind::Delay);
    Click(DropOn(Start()));
    ASSERT_TRUE(Program().m_modified);
    QFile expected(Home() + QStringLiteral("/expected.rpj"));
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    expected.write(QByteArray::fromStdString(CProjectWriter().Write(Program()).project));
    expected.close();
    if (qEnvironmentVariable("TOVIK_TEST_CHILD_WAIT") == QStringLiteral("autosave")) {
        const QString copy = m_editor->Recovery().Files()->SessionPath();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy); }, 20000));
    }
    std::printf("READY\n");
    std::fflush(stdout);
    QApplication::exec();
    std::printf("ENDED\n");
}

class RecoveryRun : public EditingFixture {
protected:
    QString Home() const override { return m_runHome.path(); }

    // Starts the child run in this test's folder with the autosave period given.
    void StartChild(int seconds, const char* wait)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildHome), Home());
        env.insert(QStringLiteral("TOVIK_TEST_CHILD_AUTOSAVE"), QString::number(seconds));
        env.insert(QStringLiteral("TOVIK_TEST_CHILD_WAIT"), QString::fromLatin1(wait));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_child.setProcessEnvironment(env);
        m_child.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=RecoveryChild.EditsAndRunsUntilEnded")});
        ASSERT_TRUE(m_child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("READY\n")) {
            ASSERT_TRUE(m_child.waitForReadyRead(60000)) << "the child run said:\n" << out.toStdString();
            out += m_child.readAllStandardOutput();
        }
    }
    QByteArray Expected() const
    {
        QFile f(m_runHome.path() + QStringLiteral("/expected.rpj"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Copies() const { return QDir(Recovery(Home())).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_runHome;
    QProcess m_child;
};

TEST_F(RecoveryRun, KilledAfterAnAutosaveItsWorkComesBackAsAutosaved)
{
    StartChild(1, "autosave");
    // The copy as it was autosaved, read before the run dies.
    const QString copyPath =
        Recovery(Home()) + QStringLiteral("/unsaved-") + CRecoveryFiles::Owner() + QStringLiteral(".tovik");
    QFile copyFile(copyPath);
    ASSERT_TRUE(copyFile.open(QIODevice::ReadOnly));
    CRecoveryCopy autosaved;
    std::string reason;
    ASSERT_TRUE(CRecoveryCopy::Decode(copyFile.readAll().toStdString(), autosaved, reason)) << reason;
    ::kill(static_cast<pid_t>(m_child.processId()), SIGKILL);
    ASSERT_TRUE(m_child.waitForFinished(10000));
    EXPECT_EQ(m_child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(autosaved.m_snapshot.m_text, Expected().toStdString());

    std::vector<QString> offers;
    CMessageBox::SetChoiceResponder([&](const QString& text) {
        offers.push_back(text);
        return CMessageBox::Choice::Yes;
    });
    EXPECT_TRUE(m_editor->StartRecovery());
    CMessageBox::SetChoiceResponder({});
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].contains(QStringLiteral("a new program that was never saved")));
    EXPECT_EQ(CProjectWriter().Write(Program()).project, autosaved.m_snapshot.m_text);
    EXPECT_TRUE(Program().m_modified);
    EXPECT_EQ(Copies().size(), 1) << "kept until the work is saved or let go";
}

TEST_F(RecoveryRun, EndedByTheDesktopItsWorkIsKeptAndNoLetsItGo)
{
    StartChild(3600, "");
    ::kill(static_cast<pid_t>(m_child.processId()), SIGTERM);
    ASSERT_TRUE(m_child.waitForFinished(20000));
    EXPECT_EQ(m_child.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(m_child.readAllStandardOutput().contains("ENDED")) << "ended without a question";
    ASSERT_EQ(Copies().size(), 1);
    QFile copyFile(Recovery(Home()) + QLatin1Char('/') + Copies()[0]);
    ASSERT_TRUE(copyFile.open(QIODevice::ReadOnly));
    CRecoveryCopy kept;
    std::string reason;
    ASSERT_TRUE(CRecoveryCopy::Decode(copyFile.readAll().toStdString(), kept, reason)) << reason;
    EXPECT_EQ(kept.m_snapshot.m_text, Expected().toStdString())
        << "the work as it stood when the desktop asked";

    std::vector<QString> offers;
    CMessageBox::SetChoiceResponder([&](const QString& text) {
        offers.push_back(text);
        return CMessageBox::Choice::No;
    });
    EXPECT_FALSE(m_editor->StartRecovery());
    CMessageBox::SetChoiceResponder({});
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(Program().ChipCount(), 1);
    EXPECT_TRUE(Copies().isEmpty()) << "a declined copy leaves no file";
}

} // namespace
} // namespace tovik
