#pragma once
// CRecoveryController: the autosave and the recovery of unsaved work.
//
// While the program is modified, every AUTOSAVE/SECONDS of the settings (30 s) and when the
// desktop asks the editor to end, the present state of the undo history goes into this
// user's recovery copy (CRecoveryFiles writes it on a thread of its own, whole or not at
// all). The copy goes again as soon as nothing is unsaved: the work saved, undone to the
// saved state, replaced by a new program, or let go at the save question.
//
// At the next start the copies a crash or a power loss left behind are offered one by one,
// newest first, naming the project and the time: Yes opens one (still to be saved, under
// its project's name and folder), No deletes it, Later keeps it (and the rest) for the next
// start. A copy that cannot be read is reported and set aside, never read in part.
//
// It works on the document (its program, undo history and project place), talks with the
// user through IUserDialogs and owns its timer and its files.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "core/programsnapshot.h"

namespace tovik {

class CProgram;
class CRecoveryFiles;
class CUndoHistory;
class CVKEDoc;
class IUserDialogs;

class CRecoveryController : public QObject {
    Q_OBJECT
public:
    // The project the work belongs to: its name (empty when never saved) and folder.
    struct CPlace {
        std::string name;
        std::string folder;
    };

    // `idle` says whether the program may be committed now (nothing carried, no dialog).
    CRecoveryController(CVKEDoc& doc, IUserDialogs& user, std::function<bool()> idle);
    ~CRecoveryController() override;

    // The start of a run: the copies' folder and owner (see CRecoveryFiles) and how often
    // work is copied. A copy a dead run left under this run's name is put off first, so
    // this run never overwrites it before it was offered. The timer starts.
    void Start(const QString& folder, const QString& owner, int seconds);
    // The copies waiting from earlier runs, offered one by one; true when one was opened
    // (the document then holds it).
    bool OfferRecovery();

    // After every change, undo and project command: no unsaved work, no copy.
    void Follow();
    // The timer's tick: the latest state of unsaved work into the copy, unless it is there.
    void Autosave();
    // The desktop asks the editor to end: the copy now, on the disk before this returns.
    void SaveNow();
    // The window closes after the save question. `settled`: the work was saved or let go,
    // so the copy goes; otherwise (the save failed) the latest copy stays.
    void Closing(bool settled);

    QTimer& Timer() { return m_timer; }
    CRecoveryFiles* Files() const { return m_files.get(); }

private:
    // The present state into the copy; `always` even when the copy holds it already.
    void Write(bool always);
    // Shows a failed write once, when the pupil is not in the middle of something.
    void ReportError();
    QString Describe(const std::string& name, const std::string& folder, int64_t time) const;

    // The project the work belongs to: its name (empty when never saved) and folder.
    CPlace Place() const;

    CVKEDoc& m_doc;
    CProgram& m_program;
    CUndoHistory& m_history;
    IUserDialogs& m_user;
    std::function<bool()> m_idle;
    std::unique_ptr<CRecoveryFiles> m_files;
    QTimer m_timer;
    // What the copy on the disk holds, to write nothing twice.
    bool m_onDisk = false;
    CProgramSnapshot m_written;
    CPlace m_writtenPlace;
    QString m_error; // a failed write not told yet
    bool m_errorTold = false;
};

} // namespace tovik
