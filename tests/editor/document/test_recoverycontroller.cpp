// Undo and recovery controllers without a window: undo follows saves and new programs; the
// autosave copies only unsaved work, only when it changed, and lets it go when it is saved
// or undone; the next run offers what a dead run left (Yes opens it exactly, No deletes it,
// Later keeps it), reports a damaged copy and sets it aside, and tells a failed write once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <memory>

#include "../core/modelbuilder.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "core/projectwriter.h"
#include "core/recoverycopy.h"
#include "editor/document/recoverycontroller.h"
#include "editor/document/recoveryfiles.h"
#include "editor/document/undocontroller.h"
#include "editor/document/userdialogs.h"
#include "scripteduser.h"

namespace tovik {
namespace {

using Choice = CMessageBox::Choice;

// One run of the editor: a program with its undo controller and recovery controller.
struct CRun {
    explicit CRun(const QString& folder, CScriptedUser& user)
        : undo(program, user, [] { return true; }),
          recovery(program, undo.History(), user,
                   {[this] { return place; }, [this](const CRecoveryController::CPlace& p) { place = p; }},
                   [] { return true; })
    {
        recovery.Start(folder, QStringLiteral("1000-pc1"), 30);
    }
    std::string Text() { return CProjectWriter().Write(program).project; }
    // What the view does after an undo or redo, as far as the copy is concerned.
    void Apply(const CViewUpdate&) { recovery.Follow(); }
    // A DELAY appended to the main flow, as a drop does it, and committed.
    CDelayChip* Edit(int tenths)
    {
        auto* d =
            static_cast<CDelayChip*>(test::CModelBuilder(program).Append(program.m_startChip, Kind::Delay));
        d->m_tenths = static_cast<uint8_t>(tenths);
        program.m_modified = true;
        undo.Committed();
        recovery.Follow();
        return d;
    }

    CProgram program;
    CUndoController undo;
    CRecoveryController::CPlace place;
    CRecoveryController recovery;
};

class RecoveryController : public testing::Test {
protected:
    QString Session() const { return m_folder + QStringLiteral("/unsaved-1000-pc1.tovik"); }
    QStringList Files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    CRecoveryCopy ReadCopy(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        CRecoveryCopy copy;
        std::string reason;
        EXPECT_TRUE(CRecoveryCopy::Decode(bytes.toStdString(), copy, reason)) << reason;
        return copy;
    }
    // A run that autosaves `tenths` and dies without closing (as after SIGKILL).
    std::string DeadRun(int tenths, const std::string& name = "ROBOT")
    {
        CRun run(m_folder, m_user);
        run.place = {name, "/home/pupil/work"};
        run.Edit(tenths);
        run.recovery.Autosave();
        run.recovery.Files()->Flush();
        return run.Text();
    }

    QTemporaryDir m_home;
    QString m_folder = m_home.path() + QStringLiteral("/Recovery");
    CScriptedUser m_user;
};

TEST_F(RecoveryController, CopiesOnlyUnsavedWorkOnlyWhenItChangedAndLetsItGoWhenUndone)
{
    CRun run(m_folder, m_user);
    run.recovery.Autosave();
    run.recovery.Files()->Flush();
    EXPECT_TRUE(Files().isEmpty()) << "nothing unsaved, nothing copied";

    run.place = {"ROBOT", "/home/pupil/work"};
    run.Edit(5);
    run.recovery.Autosave();
    run.recovery.Files()->Flush();
    ASSERT_TRUE(QFileInfo::exists(Session()));
    const CRecoveryCopy copy = ReadCopy(Session());
    EXPECT_EQ(copy.m_snapshot, run.undo.History().Present());
    EXPECT_EQ(copy.m_projectName, "ROBOT");

    // Unchanged work is not written again.
    QFile::remove(Session());
    run.recovery.Autosave();
    run.recovery.Files()->Flush();
    EXPECT_FALSE(QFileInfo::exists(Session()));

    run.Edit(7);
    run.recovery.Autosave();
    run.recovery.Files()->Flush();
    EXPECT_TRUE(QFileInfo::exists(Session()));
    run.Apply(run.undo.Undo());
    run.Apply(run.undo.Undo());
    EXPECT_FALSE(run.program.m_modified);
    run.recovery.Files()->Flush();
    EXPECT_FALSE(QFileInfo::exists(Session())) << "undone to the saved state: nothing unsaved";
}

TEST_F(RecoveryController, ASavedProgramIsTheSavedStateAndItsCopyGoes)
{
    CRun run(m_folder, m_user);
    QTemporaryDir projects;
    CProjectFiles files(projects.path().toStdString());
    run.Edit(5);
    run.recovery.Autosave();
    ASSERT_TRUE(files.SaveProjectAs(run.program, projects.path().toStdString(), "ROBOT").Ok());
    run.undo.AfterProjectCommand();
    run.recovery.Follow();
    run.recovery.Files()->Flush();
    EXPECT_FALSE(QFileInfo::exists(Session()));
    run.Edit(6);
    EXPECT_TRUE(run.program.m_modified);
    run.Apply(run.undo.Undo());
    EXPECT_FALSE(run.program.m_modified) << "back at what was saved";
}

TEST_F(RecoveryController, TheNextRunOffersTheCopyAndYesOpensItExactly)
{
    const std::string autosaved = DeadRun(5);
    CRun next(m_folder, m_user);
    EXPECT_FALSE(QFileInfo::exists(Session())) << "put off before anything of the new run is written";
    m_user.m_choices = {Choice::Yes};
    bool recovered = false;
    CViewUpdate update = next.recovery.OfferRecovery(recovered);
    EXPECT_TRUE(recovered);
    EXPECT_TRUE(update.programRestored);
    ASSERT_EQ(m_user.m_asked.size(), 1u);
    EXPECT_TRUE(m_user.m_asked[0].contains(QStringLiteral("the project ROBOT in /home/pupil/work")));
    EXPECT_TRUE(m_user.m_asked[0].contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(next.Text(), autosaved);
    EXPECT_TRUE(next.program.m_modified);
    EXPECT_FALSE(next.undo.CanUndo());
    EXPECT_EQ(next.place.name, "ROBOT");
    EXPECT_EQ(Files(), QStringList{"unsaved-1000-pc1.tovik"}) << "the copy stays until saved or declined";

    next.recovery.Closing(true);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RecoveryController, NoDeletesTheCopyAndLaterKeepsItForTheNextRun)
{
    DeadRun(5);
    DeadRun(6, "");
    {
        CRun next(m_folder, m_user);
        m_user.m_choices = {Choice::Later};
        bool recovered = true;
        next.recovery.OfferRecovery(recovered);
        EXPECT_FALSE(recovered);
        EXPECT_EQ(next.program.ChipCount(), 1);
        EXPECT_EQ(m_user.m_asked.size(), 1u) << "Later puts off the others too";
        EXPECT_TRUE(m_user.m_asked[0].contains(QStringLiteral("a new program that was never saved")));
    }
    EXPECT_EQ(Files().size(), 2);
    m_user.m_asked.clear();
    CRun last(m_folder, m_user);
    m_user.m_choices = {Choice::No, Choice::No};
    bool recovered = true;
    last.recovery.OfferRecovery(recovered);
    EXPECT_FALSE(recovered);
    EXPECT_EQ(m_user.m_asked.size(), 2u);
    EXPECT_TRUE(Files().isEmpty()) << "a declined copy leaves no file";
}

TEST_F(RecoveryController, ADamagedCopyIsReportedSetAsideAndNeverRead)
{
    DeadRun(5);
    CRun next(m_folder, m_user);
    const QString copy = m_folder + QLatin1Char('/') + Files().value(0);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() - 10); // a write cut short
    f.close();
    bool recovered = true;
    next.recovery.OfferRecovery(recovered);
    EXPECT_FALSE(recovered);
    EXPECT_TRUE(m_user.m_asked.empty());
    ASSERT_EQ(m_user.m_told.size(), 1u);
    EXPECT_TRUE(m_user.m_told[0].contains(QStringLiteral("cut short"))) << m_user.m_told[0].toStdString();
    ASSERT_EQ(Files().size(), 1);
    EXPECT_TRUE(Files()[0].startsWith(QStringLiteral("damaged-1000-pc1-")));
    EXPECT_TRUE(m_user.m_told[0].contains(Files()[0]));
    EXPECT_EQ(next.program.ChipCount(), 1);
}

TEST_F(RecoveryController, AFailedWriteIsToldOnce)
{
    CRun run(m_folder, m_user);
    ASSERT_TRUE(QDir().mkpath(Session())); // nothing can be written there
    run.Edit(5);
    for (int tick = 0; tick < 3; ++tick) {
        run.recovery.Autosave();
        run.recovery.Files()->Flush();
    }
    ASSERT_EQ(m_user.m_told.size(), 1u);
    EXPECT_TRUE(m_user.m_told[0].startsWith(QStringLiteral("Autosave Error !!!")));
    EXPECT_TRUE(m_user.m_told[0].contains(Session()));
}

} // namespace
} // namespace tovik
