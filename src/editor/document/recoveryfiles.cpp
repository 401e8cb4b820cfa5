/*
 * Keeps the running editor's recovery copy and finds the copies earlier runs left. Write and
 * Remove only park a task under the mutex and wake the thread; Run takes the newest task, does it
 * with the lock let go and counts it finished, which is what Flush waits on. The calls that list,
 * rename or remove earlier copies work at once, on the caller's thread.
 */
#include "recoveryfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include <unistd.h>

namespace tovik {

namespace {

const QString kUnsaved = QStringLiteral("unsaved");
const QString kDamaged = QStringLiteral("damaged");
const QString kSuffix = QStringLiteral(".tovik");

} // namespace

CRecoveryFiles::CRecoveryFiles(QString folder, QString owner)
    : m_folder(std::move(folder)), m_owner(std::move(owner))
{
    // Every run of the same owner uses this path, so a copy a crashed run left is found here at
    // the next start.
    m_sessionPath = m_folder + QLatin1Char('/') + kUnsaved + QLatin1Char('-') + m_owner + kSuffix;
    QDir().mkpath(m_folder);
    // Unsaved work is the pupil's own.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_thread = std::thread([this] { Run(); });
}

CRecoveryFiles::~CRecoveryFiles()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Run returns only once nothing is waiting, so a task still parked is done before join
    // returns.
    m_thread.join();
}

QString CRecoveryFiles::Owner()
{
    // Host names are letters, digits, dots and hyphens; anything else is left out of a file
    // name.
    QString host;
    for (QChar c : QSysInfo::machineHostName())
        if (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            host += c;
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    // Example: user id 1000 on host "lab_3" gives "1000-lab3", the underscore left out.
    return QString::number(::getuid()) + QLatin1Char('-') + host;
}

QString CRecoveryFiles::SessionPath() const { return m_sessionPath; }

void CRecoveryFiles::Write(std::string bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // A write still waiting is replaced, not queued: only the newest bytes reach the disk,
        // while the counter still counts each request for Flush.
        m_waiting = CTask{false, std::move(bytes)};
        ++m_asked;
    }
    m_wake.notify_all();
}

void CRecoveryFiles::Remove()
{
    {
        std::lock_guard lock(m_mutex);
        // A remove also replaces a waiting write, so that copy is never written.
        m_waiting = CTask{true, {}};
        ++m_asked;
    }
    m_wake.notify_all();
}

void CRecoveryFiles::Flush()
{
    std::unique_lock lock(m_mutex);
    // Only what was asked before this call counts. Example: asked is 5 while the thread works on a
    // task taken at 4; it sets finished to 4, takes task 5, sets finished to 5, and the wait ends.
    const uint64_t asked = m_asked;
    m_done.wait(lock, [&] { return m_finished >= asked; });
}

QString CRecoveryFiles::TakeError()
{
    std::lock_guard lock(m_mutex);
    QString error;
    error.swap(m_error);
    return error;
}

void CRecoveryFiles::Run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return m_stop || m_waiting.has_value(); });
        if (!m_waiting.has_value())
            return; // stopping with nothing left to do
        CTask task = std::move(*m_waiting);
        m_waiting.reset();
        // Everything asked so far is covered by this task: a newer one replaced the rest.
        const uint64_t covers = m_asked;
        // With the lock let go, Write and Remove never wait on the disk.
        lock.unlock();
        Do(task);
        lock.lock();
        m_finished = covers;
        m_done.notify_all();
    }
}

void CRecoveryFiles::Do(const CTask& task)
{
    if (task.remove) {
        QFile::remove(m_sessionPath);
        return;
    }
    // When commit is not reached, the temporary file is dropped and the old copy stays as it was.
    QSaveFile file(m_sessionPath);
    bool ok = file.open(QIODevice::WriteOnly);
    ok = ok && file.write(task.bytes.data(), qint64(task.bytes.size())) == qint64(task.bytes.size());
    // commit() syncs the new copy to the disk before it renames it over the old one.
    ok = ok && file.commit();
    if (!ok) {
        std::lock_guard lock(m_mutex);
        // Only the latest failure is kept, until TakeError takes it.
        m_error = QDir::toNativeSeparators(m_sessionPath) + QStringLiteral(": ") + file.errorString();
    }
}

QStringList CRecoveryFiles::Pending() const
{
    const QString prefix = kUnsaved + QLatin1Char('-') + m_owner;
    QDir dir(m_folder);
    const QFileInfoList files =
        dir.entryInfoList({prefix + QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Time);
    QStringList paths;
    for (const QFileInfo& info : files) {
        // "<prefix>.tovik" or "<prefix>-<time>.tovik": not the copies of another owner whose
        // name starts the same.
        static const QRegularExpression putOff(QStringLiteral("^-\\d{8}-\\d{6}(-\\d+)?\\.tovik$"));
        const QString rest = info.fileName().mid(prefix.size());
        // Example: the prefix "unsaved-1000-lab" also matches "unsaved-1000-lab2.tovik" by
        // wildcard, but the rest "2.tovik" passes neither test, so that other owner's copy is
        // skipped.
        if (rest == kSuffix || putOff.match(rest).hasMatch())
            paths << info.absoluteFilePath();
    }
    return paths;
}

QString CRecoveryFiles::Renamed(const QString& path, const QString& kind) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString base =
        m_folder + QLatin1Char('/') + kind + QLatin1Char('-') + m_owner + QLatin1Char('-') + stamp;
    QString target = base + kSuffix;
    // Two copies renamed in the same second get -2, -3 and so on after the stamp.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n) + kSuffix;
    return QFile::rename(path, target) ? target : QString();
}

QString CRecoveryFiles::PutOff(const QString& path) const
{
    // A copy already put off keeps its name.
    if (path != m_sessionPath)
        return path;
    return Renamed(path, kUnsaved);
}

bool CRecoveryFiles::Adopt(const QString& path) const
{
    if (path == m_sessionPath)
        return true;
    // A session copy already there is put off first, since rename fails onto an existing file;
    // when putting it off fails, nothing moves.
    if (QFileInfo::exists(m_sessionPath) && PutOff(m_sessionPath).isEmpty())
        return false;
    return QFile::rename(path, m_sessionPath);
}

QString CRecoveryFiles::SetAside(const QString& path) const { return Renamed(path, kDamaged); }

bool CRecoveryFiles::Discard(const QString& path) { return QFile::remove(path); }

} // namespace tovik
