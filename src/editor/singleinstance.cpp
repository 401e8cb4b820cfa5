#include "singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace tovik {

CSingleInstance::CSingleInstance() = default;
CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::LockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/tovik-vke.lock");
}

bool CSingleInstance::TryAcquire()
{
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A held lock is never stale by age: the editor may run for days.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

} // namespace tovik
