#include "helpfolder.h"

#include <QDir>
#include <QFileInfo>

namespace tovik {

QString CHelpFolder::Find(const QString& programDir)
{
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/tovik/help")));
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
        } else if (a == QStringLiteral("--channel") || a == QStringLiteral("--page")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                result.error = a + QStringLiteral(" needs a value");
                return result;
            }
            (a == QStringLiteral("--channel") ? result.channel : result.page) = args[++i];
        } else {
            result.error = QStringLiteral("unknown argument: ") + a;
            return result;
        }
    }
    return result;
}

const char* CHelpFolder::Usage()
{
    return "usage: tovik-help [--help-dir FOLDER] [--channel SOCKET] [--page PAGE]\n"
           "       tovik-help --version\n"
           "  Shows the Tovik help pages. Without --help-dir the pages are looked for in\n"
           "  ../share/tovik/help from the program's folder. With --channel the viewer\n"
           "  listens on SOCKET, and when a viewer listens there already that one shows\n"
           "  PAGE (a file of the help folder) and no second window opens.\n";
}

} // namespace tovik
