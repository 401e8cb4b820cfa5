#pragma once
// CSingleInstance: one editor per user. A lock file in the user's runtime folder is held
// for the whole run; a second start finds it held and exits at once, without a window.
// A lock left behind by a crashed editor is recognised (its process is gone) and taken over.

#include <QString>

#include <memory>

class QLockFile;

namespace tovik {

class CSingleInstance {
public:
    CSingleInstance();
    ~CSingleInstance();

    // True when this process now holds the lock.
    bool TryAcquire();
    static QString LockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace tovik
