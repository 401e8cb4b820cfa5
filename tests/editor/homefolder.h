#pragma once
// A per-user folder of the test's own (TOVIK_HOME) for as long as it lives; the folder the
// process had before comes back afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tovik {

class CHomeFolder {
public:
    CHomeFolder() : m_old(qgetenv("TOVIK_HOME")) { qputenv("TOVIK_HOME", m_dir.path().toUtf8()); }
    ~CHomeFolder() { qputenv("TOVIK_HOME", m_old); }
    CHomeFolder(const CHomeFolder&) = delete;
    CHomeFolder& operator=(const CHomeFolder&) = delete;
    bool IsValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace tovik
