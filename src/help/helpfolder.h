#pragma once
// CHelpFolder: where the help pages are. The viewer looks next to its own program first
// (the build tree copies the pages to bin/help), then in the installed data folder
// (share/tovik/help beside the installed bin folder); `--help-dir DIR` on the command line
// names the folder outright. The folder is decided once at start-up.

#include <QString>
#include <QStringList>

namespace tovik {

class CHelpFolder {
public:
    // The folder for a program that lives in `programDir`: its "help" subfolder when that
    // exists, else the installed data folder (also when neither exists, so a missing page
    // names the place the pages should have been installed to).
    static QString Find(const QString& programDir);
    // The installed data folder for a program that lives in `programDir`.
    static QString Installed(const QString& programDir);

    // The command line, without the program name.
    struct CArguments {
        QString helpDir; // from --help-dir; empty when not given
        bool usage = false; // --help was asked for
        QString error; // what was wrong with the command line; empty when nothing
    };
    static CArguments Parse(const QStringList& args);
    static const char* Usage();
};

} // namespace tovik
