#include "recoverycontroller.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <ctime>

#include "core/messages.h"
#include "core/projectreader.h"
#include "core/recoverycopy.h"
#include "core/textfile.h"
#include "core/undohistory.h"
#include "recoveryfiles.h"
#include "userdialogs.h"
#include "vkedoc.h"

namespace tovik {

namespace {

// The largest program a copy can hold, with room for its order and fold lines.
constexpr size_t kCopyLimit = CProjectReader::kMaxFileSize + (size_t{64} << 10);

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

CRecoveryController::CRecoveryController(CVKEDoc& doc, IUserDialogs& user, std::function<bool()> idle)
    : m_doc(doc), m_program(doc.Program()), m_history(doc.History()), m_user(user), m_idle(std::move(idle))
{
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Autosave(); });
}

CRecoveryController::~CRecoveryController()
{
    m_timer.stop();
    m_files.reset(); // finishes the last write first
}

void CRecoveryController::Start(const QString& folder, const QString& owner, int seconds)
{
    m_files = std::make_unique<CRecoveryFiles>(folder, owner);
    if (QFileInfo::exists(m_files->SessionPath()))
        m_files->PutOff(m_files->SessionPath());
    m_timer.start(seconds * 1000);
}

QString CRecoveryController::Describe(const std::string& name, const std::string& folder, int64_t time) const
{
    const QString project = name.empty()
        ? QString::fromLatin1(Msg::RecoveryNewProgram)
        : QString::asprintf(Msg::RecoveryProject, name.c_str(),
                            QDir::toNativeSeparators(Utf8(folder)).toUtf8().constData());
    const QString when = QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QString::asprintf(Msg::RecoveryOffer, project.toUtf8().constData(), when.toUtf8().constData());
}

CRecoveryController::CPlace CRecoveryController::Place() const
{
    return {m_doc.Files().m_projectName, m_doc.Files().m_projectFolder};
}

bool CRecoveryController::OfferRecovery()
{
    if (!m_files)
        return false;
    for (const QString& path : m_files->Pending()) {
        std::string bytes, reason;
        CRecoveryCopy copy;
        bool ok = CTextFile::Read(path.toStdString(), kCopyLimit, bytes, reason);
        if (ok && bytes.size() > kCopyLimit) {
            ok = false;
            reason = Msg::RecoveryReason::NotRecovery;
        }
        ok = ok && CRecoveryCopy::Decode(bytes, copy, reason);
        if (!ok) {
            const QString aside = m_files->SetAside(path);
            m_user.Tell(QString::asprintf(
                            Msg::RecoveryDamaged, reason.c_str(),
                            QDir::toNativeSeparators(aside.isEmpty() ? path : aside).toUtf8().constData()),
                        QMessageBox::Warning);
            continue;
        }
        switch (m_user.AskOrLater(Describe(copy.m_projectName, copy.m_projectFolder, copy.m_time))) {
        case CMessageBox::Choice::Yes:
            // Decode has loaded it once already: it loads whole.
            m_files->Adopt(path);
            m_onDisk = true;
            m_written = copy.m_snapshot;
            m_writtenPlace = {copy.m_projectName, copy.m_projectFolder};
            m_doc.Recover(copy.m_snapshot, copy.m_projectName, copy.m_projectFolder);
            return true;
        case CMessageBox::Choice::No: CRecoveryFiles::Discard(path); continue;
        case CMessageBox::Choice::Later: m_files->PutOff(path); return false;
        }
    }
    return false;
}

void CRecoveryController::Follow()
{
    if (!m_files || !m_onDisk || m_program.m_modified)
        return;
    m_files->Remove();
    m_onDisk = false;
    m_written = {};
}

void CRecoveryController::Autosave()
{
    if (!m_files)
        return;
    // A change that no command committed still counts.
    if (m_idle())
        m_doc.Edited();
    Follow();
    ReportError();
    if (m_program.m_modified)
        Write(false);
}

void CRecoveryController::Write(bool always)
{
    const CPlace place = Place();
    const CProgramSnapshot& now = m_history.Present();
    if (!always && m_onDisk && now == m_written && place.name == m_writtenPlace.name &&
        place.folder == m_writtenPlace.folder)
        return;
    CRecoveryCopy copy;
    copy.m_projectName = place.name;
    copy.m_projectFolder = place.folder;
    copy.m_time = static_cast<int64_t>(std::time(nullptr));
    copy.m_snapshot = now;
    m_files->Write(copy.Encode());
    m_onDisk = true;
    m_written = now;
    m_writtenPlace = place;
}

void CRecoveryController::SaveNow()
{
    if (!m_files)
        return;
    if (m_idle())
        m_doc.Edited();
    if (m_program.m_modified) {
        Write(true);
    } else {
        m_files->Remove();
        m_onDisk = false;
    }
    m_files->Flush();
}

void CRecoveryController::Closing(bool settled)
{
    m_timer.stop();
    if (!m_files)
        return;
    if (settled) {
        m_files->Remove();
        m_onDisk = false;
        m_files->Flush();
    } else {
        SaveNow();
    }
}

void CRecoveryController::ReportError()
{
    const QString error = m_files->TakeError();
    if (!error.isEmpty()) {
        m_error = error;
        m_onDisk = false; // written again at the next tick
    }
    if (m_error.isEmpty() || m_errorTold || !m_idle())
        return;
    m_errorTold = true;
    m_user.Tell(QString::asprintf(Msg::AutosaveFailed, m_error.toUtf8().constData()), QMessageBox::Warning);
    m_error.clear();
}

} // namespace tovik
