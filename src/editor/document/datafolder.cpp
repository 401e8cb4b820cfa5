#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tovik {

QString CDataFolder::Path(const QString& programDir)
{
    const QString bin = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    return QDir::cleanPath(QDir(bin).filePath(QStringLiteral("../share/tovik")));
}

QString CDataFolder::Examples(const QString& programDir)
{
    return Path(programDir) + QStringLiteral("/examples");
}

} // namespace tovik
