#include "helpfolder.h"

#include <QDir>
#include <QFileInfo>

#ifndef TOVIK_HELP_INSTALLED_RELATIVE
#define TOVIK_HELP_INSTALLED_RELATIVE "../share/tovik/help"
#endif

namespace tovik {

QString CHelpFolder::Installed(const QString& programDir)
{
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(TOVIK_HELP_INSTALLED_RELATIVE)));
}

QString CHelpFolder::Find(const QString& programDir)
{
    const QString beside = QDir(programDir).filePath(QStringLiteral("help"));
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    return Installed(programDir);
}

CHelpFolder::CArguments CHelpFolder::Parse(const QStringList& args)
{
    CArguments result;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            result.usage = true;
        } else if (a == QStringLiteral("--help-dir")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                result.error = QStringLiteral("--help-dir needs a folder");
                return result;
            }
            result.helpDir = QDir::cleanPath(QDir::current().absoluteFilePath(args[++i]));
        } else if (a.startsWith(QStringLiteral("--help-dir="))) {
            const QString dir = a.mid(11);
            if (dir.isEmpty()) {
                result.error = QStringLiteral("--help-dir needs a folder");
                return result;
            }
            result.helpDir = QDir::cleanPath(QDir::current().absoluteFilePath(dir));
        } else {
            result.error = QStringLiteral("unknown argument: ") + a;
            return result;
        }
    }
    return result;
}

const char* CHelpFolder::Usage()
{
    return "usage: tovik-help [--help-dir FOLDER]\n"
           "  Shows the Tovik help pages. Without --help-dir the pages are looked for in the\n"
           "  help folder next to the program, then in share/tovik/help of the installation.\n";
}

} // namespace tovik
