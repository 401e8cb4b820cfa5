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
#include "editor/document/vkedoc.h"
#include "scripteduser.h"

namespace tovik {
namespace {

using Choice = CMessageBox::Choice;

// One run of the editor: a document with its undo controller and recovery controller; the
// copy follows every change the document announces, as in the window.
struct CRun {
    // Members are built in declaration order (doc, program, undo, recovery), so both controllers
    // receive a fully constructed document; the order of the initializer list does not change
    // that.
    explicit CRun(const QString& folder, CScriptedUser& user)
        : undo(doc, user, [] { return true; }), recovery(doc, user, [] { return true; })
    {
        // Every change the document announces calls Follow, so edits, saves and undos reach the
        // recovery controller without the tests calling it; doc as the context object ends the
        // connection with the document.
        QObject::connect(&doc, &CVKEDoc::changed, &doc, [this](const CDocChange&) { recovery.Follow(); });
        // The owner "1000-pc1" must match the one Session() and the file-name checks below build
        // paths from.
        recovery.Start(folder, QStringLiteral("1000-pc1"), 30);
    }
    // The project text a save would write, used to compare a recovered program with what a dead
    // run held.
    std::string Text() { return CProjectWriter().Write(program).project; }
    // The project the work belongs to.
    void Place(const std::string& name, const std::string& folder)
    {
        // Only the in-memory names are set; nothing is written, and the recovery offer later
        // quotes them, e.g. "the project ROBOT in /home/pupil/work".
        doc.Files().m_projectName = name;
        doc.Files().m_projectFolder = folder;
    }
    // A DELAY appended to the main flow, as a drop does it, and committed.
    CDelayChip* Edit(int tenths)
    {
        auto* d =
            static_cast<CDelayChip*>(test::CModelBuilder(program).Append(program.m_startChip, Kind::Delay));
        // The cast keeps the low eight bits, so only 0 to 255 tenths survive unchanged; the tests
        // use 5 to 7.
        d->m_tenths = static_cast<uint8_t>(tenths);
        // The flag is set before Edited so the change the document then announces already counts
        // as unsaved work for Follow.
        program.m_modified = true;
        doc.Edited();
        return d;
    }

    CVKEDoc doc;
    CProgram& program = doc.Program();
    CUndoController undo;
    CRecoveryController recovery;
};

class RecoveryController : public testing::Test {
protected:
    QString Session() const { return m_folder + QStringLiteral("/unsaved-1000-pc1.tovik"); }
    // Hidden files are listed too and sorted by name, so a leftover temporary file would show and
    // list comparisons stay stable.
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
        // The run is destroyed on return without Closing, so its copy stays on disk as a killed
        // run's would; Flush first makes sure the write has landed.
        CRun run(m_folder, m_user);
        run.Place(name, "/home/pupil/work");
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
    // A fresh run has nothing unsaved, so Autosave must leave the folder empty.
    run.recovery.Autosave();
    run.recovery.Files()->Flush();
    EXPECT_TRUE(Files().isEmpty()) << "nothing unsaved, nothing copied";

    run.Place("ROBOT", "/home/pupil/work");
    run.Edit(5);
    run.recovery.Autosave();
    run.recovery.Files()->Flush();
    ASSERT_TRUE(QFileInfo::exists(Session()));
    const CRecoveryCopy copy = ReadCopy(Session());
    EXPECT_EQ(copy.m_snapshot, run.doc.History().Present());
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
    // Two undos take back Edit(7) and Edit(5), reaching the unmodified start, so the copy's
    // removal is queued and Flush completes it.
    run.undo.Undo();
    run.undo.Undo();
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
    // Saved marks this state as saved: the copy goes, and undoing Edit(6) returns to an unmodified
    // program.
    run.doc.Saved();
    run.recovery.Files()->Flush();
    EXPECT_FALSE(QFileInfo::exists(Session()));
    run.Edit(6);
    EXPECT_TRUE(run.program.m_modified);
    run.undo.Undo();
    EXPECT_FALSE(run.program.m_modified) << "back at what was saved";
}

TEST_F(RecoveryController, TheNextRunOffersTheCopyAndYesOpensItExactly)
{
    const std::string autosaved = DeadRun(5);
    CRun next(m_folder, m_user);
    // Start has already put the dead run's session copy aside under another name before the new
    // run writes anything.
    EXPECT_FALSE(QFileInfo::exists(Session())) << "put off before anything of the new run is written";
    m_user.m_choices = {Choice::Yes};
    int restored = 0;
    QObject::connect(&next.doc, &CVKEDoc::changed, &next.doc,
                     [&](const CDocChange& c) { restored += c.what == CDocChange::Restored; });
    EXPECT_TRUE(next.recovery.OfferRecovery());
    EXPECT_EQ(restored, 1) << "the window shows the recovered program";
    ASSERT_EQ(m_user.m_asked.size(), 1u);
    EXPECT_TRUE(m_user.m_asked[0].contains(QStringLiteral("the project ROBOT in /home/pupil/work")));
    // The offer names the day of the copy in yyyy-MM-dd form.
    EXPECT_TRUE(m_user.m_asked[0].contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(next.Text(), autosaved);
    // Recovered work still counts as unsaved, and undo history starts empty rather than reaching
    // back into the dead run.
    EXPECT_TRUE(next.program.m_modified);
    EXPECT_FALSE(next.undo.CanUndo());
    EXPECT_EQ(next.doc.Files().m_projectName, "ROBOT");
    EXPECT_EQ(Files(), QStringList{"unsaved-1000-pc1.tovik"}) << "the copy stays until saved or declined";

    // Closing(true) lets the adopted copy go, leaving the folder empty.
    next.recovery.Closing(true);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RecoveryController, NoDeletesTheCopyAndLaterKeepsItForTheNextRun)
{
    DeadRun(5);
    // An empty name makes the second copy's offer read "a new program that was never saved"; the
    // second run's Start puts the first copy off, so two files wait.
    DeadRun(6, "");
    {
        CRun next(m_folder, m_user);
        m_user.m_choices = {Choice::Later};
        EXPECT_FALSE(next.recovery.OfferRecovery());
        EXPECT_EQ(next.program.ChipCount(), 1);
        // Later on the first offer ends the questions, so the remaining copy is not asked about.
        EXPECT_EQ(m_user.m_asked.size(), 1u) << "Later puts off the others too";
        EXPECT_TRUE(m_user.m_asked[0].contains(QStringLiteral("a new program that was never saved")));
    }
    EXPECT_EQ(Files().size(), 2);
    m_user.m_asked.clear();
    CRun last(m_folder, m_user);
    // One No for each of the two waiting copies; each declined copy is deleted.
    m_user.m_choices = {Choice::No, Choice::No};
    EXPECT_FALSE(last.recovery.OfferRecovery());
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
    // Dropping the last 10 bytes makes Decode fail, which is what sends the copy aside rather than
    // offering it.
    f.resize(f.size() - 10); // a write cut short
    f.close();
    EXPECT_FALSE(next.recovery.OfferRecovery());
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
    // A directory sits where the copy should go, so every write of it fails.
    ASSERT_TRUE(QDir().mkpath(Session())); // nothing can be written there
    run.Edit(5);
    // Three autosave ticks with a flush each, yet the user is told once.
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
