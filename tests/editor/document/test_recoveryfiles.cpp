// Where unsaved work waits: copies written whole in the order asked on their own thread, a
// folder only its user enters, the copies of one owner offered newest first, put off,
// adopted or set aside, and a write that fails told once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "editor/document/recoveryfiles.h"

namespace tovik {
namespace {

class RecoveryFiles : public testing::Test {
protected:
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // A file of `bytes`, last changed `age` seconds ago.
    static void Put(const QString& path, const QByteArray& bytes, int age)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush(); // before the time is set, or closing sets it again
        f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
    }

    QTemporaryDir m_home;
    QString m_folder = m_home.path() + QStringLiteral("/Recovery");
    CRecoveryFiles m_files{m_folder, QStringLiteral("1000-pc1")};
};

TEST_F(RecoveryFiles, WritesAndRemovesInTheOrderAskedInAFolderOnlyItsUserEnters)
{
    EXPECT_EQ(QFileInfo(m_folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(m_files.SessionPath(), m_folder + QStringLiteral("/unsaved-1000-pc1.tovik"));
    m_files.Write("first");
    m_files.Write("second copy");
    m_files.Flush();
    EXPECT_EQ(Read(m_files.SessionPath()), "second copy");
    m_files.Write("third");
    m_files.Remove();
    m_files.Flush();
    EXPECT_FALSE(QFileInfo::exists(m_files.SessionPath()));
    m_files.Remove();
    m_files.Write("after");
    m_files.Flush();
    EXPECT_EQ(Read(m_files.SessionPath()), "after");
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList{"unsaved-1000-pc1.tovik"})
        << "no temporary file stays behind";
    EXPECT_TRUE(m_files.TakeError().isEmpty());
}

TEST_F(RecoveryFiles, OffersOnlyItsOwnersCopiesNewestFirst)
{
    const QString f = m_folder + QLatin1Char('/');
    Put(m_files.SessionPath(), "session", 10);
    Put(f + "unsaved-1000-pc1-20260101-080000.tovik", "put off earlier", 3600);
    Put(f + "unsaved-1000-pc1-20260102-080000-2.tovik", "put off newest", 5);
    Put(f + "unsaved-1000-pc1-lab.tovik", "another machine's", 1);
    Put(f + "unsaved-1001-pc1.tovik", "another user's", 1);
    Put(f + "damaged-1000-pc1-20260101-090000.tovik", "set aside", 1);
    const QStringList newestFirst{f + "unsaved-1000-pc1-20260102-080000-2.tovik", m_files.SessionPath(),
                                  f + "unsaved-1000-pc1-20260101-080000.tovik"};
    EXPECT_EQ(m_files.Pending().join('\n').toStdString(), newestFirst.join('\n').toStdString());
}

TEST_F(RecoveryFiles, APutOffCopyStaysWhileThisRunWritesItsOwn)
{
    m_files.Write("crashed run");
    m_files.Flush();
    const QString later = m_files.PutOff(m_files.SessionPath());
    ASSERT_FALSE(later.isEmpty());
    EXPECT_TRUE(QFileInfo(later).fileName().startsWith(QStringLiteral("unsaved-1000-pc1-")));
    EXPECT_EQ(m_files.PutOff(later), later) << "a copy put off keeps its name";
    m_files.Write("this run");
    m_files.Flush();
    EXPECT_EQ(Read(later), "crashed run");
    EXPECT_EQ(m_files.Pending().size(), 2);

    // Recovering the older copy makes it this run's; this run's own is put off, not lost.
    ASSERT_TRUE(m_files.Adopt(later));
    EXPECT_EQ(Read(m_files.SessionPath()), "crashed run");
    EXPECT_FALSE(QFileInfo::exists(later));
    QStringList pending = m_files.Pending();
    ASSERT_EQ(pending.size(), 2);
    pending.removeAll(m_files.SessionPath());
    EXPECT_EQ(Read(pending.value(0)), "this run");
}

TEST_F(RecoveryFiles, ADamagedCopyIsSetAsideAndNeverOfferedAgain)
{
    Put(m_files.SessionPath(), "garbage", 1);
    const QString aside = m_files.SetAside(m_files.SessionPath());
    EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("damaged-1000-pc1-")));
    EXPECT_EQ(Read(aside), "garbage");
    EXPECT_TRUE(m_files.Pending().isEmpty());
}

TEST_F(RecoveryFiles, AWriteThatFailsIsToldOnceAndTheOldCopyStays)
{
    // A folder where the copy should be: the new copy cannot take its place.
    ASSERT_TRUE(QDir().mkpath(m_files.SessionPath()));
    m_files.Write("cannot land");
    m_files.Flush();
    const QString error = m_files.TakeError();
    EXPECT_TRUE(error.startsWith(m_files.SessionPath() + QStringLiteral(": "))) << error.toStdString();
    EXPECT_TRUE(m_files.TakeError().isEmpty());
    EXPECT_TRUE(QFileInfo(m_files.SessionPath()).isDir());
}

} // namespace
} // namespace tovik
