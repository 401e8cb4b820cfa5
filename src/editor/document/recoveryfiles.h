#pragma once
// CRecoveryFiles: where unsaved work waits between runs of the editor. The Recovery folder
// in the user's Tovik folder (only its user may enter it) holds, for each user and machine,
// the running editor's copy "unsaved-<owner>.tovik", copies put off with "Later"
// ("unsaved-<owner>-<time>.tovik") and damaged copies set aside ("damaged-<owner>-<time>.tovik").
// The owner names the user and the machine, so two editors never write the same file, even
// on a home folder that several machines share.
//
// Writing and removing the running editor's copy happen on a thread of their own, in the
// order asked (a newer copy replaces one still waiting): each copy is written beside the old
// one, synced to the disk and renamed over it, so the window never waits for the disk and
// the file is always a whole copy, old or new. Flush waits for what was asked.

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tovik {

class CRecoveryFiles {
public:
    // `folder`: the Recovery folder (made when missing); `owner`: see Owner().
    CRecoveryFiles(QString folder, QString owner);
    // Finishes what was asked, then ends the thread.
    ~CRecoveryFiles();
    CRecoveryFiles(const CRecoveryFiles&) = delete;
    CRecoveryFiles& operator=(const CRecoveryFiles&) = delete;

    // This user on this machine: the user id and the host name.
    static QString Owner();

    const QString& Folder() const { return m_folder; }
    // The running editor's copy.
    QString SessionPath() const;

    // Replaces the running editor's copy by these bytes, on the thread.
    void Write(std::string bytes);
    // Removes the running editor's copy, on the thread, after any write asked before.
    void Remove();
    // Waits until everything asked is done.
    void Flush();
    // The last write that failed, as "<file>: <reason>"; empty when none failed since the
    // last call.
    QString TakeError();

    // Copies waiting from earlier runs of this owner (the session copy and those put off),
    // newest first. Call before the first Write.
    QStringList Pending() const;
    // "Later": the copy gets a name of its own so this run's copy does not replace it.
    // Returns the new path (empty when it could not be renamed).
    QString PutOff(const QString& path) const;
    // A copy that was recovered becomes this run's copy (which is put off first when it is
    // another one); it goes when the work is saved or declined.
    bool Adopt(const QString& path) const;
    // A copy that cannot be read is kept under a name that is never offered again.
    QString SetAside(const QString& path) const;
    static bool Discard(const QString& path);

private:
    struct CTask {
        bool remove = false;
        std::string bytes;
    };
    void Run();
    void Do(const CTask& task);
    QString Renamed(const QString& path, const QString& kind) const;

    QString m_folder;
    QString m_owner;
    QString m_sessionPath;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::optional<CTask> m_waiting;
    uint64_t m_asked = 0;
    uint64_t m_finished = 0;
    bool m_stop = false;
    QString m_error;
    std::thread m_thread;
};

} // namespace tovik
