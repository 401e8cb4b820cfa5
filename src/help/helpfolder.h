#pragma once
// CHelpFolder: where the help pages are: ../share/tovik/help from the program's own folder,
// which holds for the installed program (/usr/bin, /usr/share/tovik/help) and for the build
// tree (bin/, share/tovik/help); `--help-dir DIR` on the command line names the folder
// outright. The folder is decided once at start-up.

#include <QString>
#include <QStringList>

namespace tovik {

class CHelpFolder {
public:
    // The folder for a program that lives in `programDir` (also when it does not exist, so
    // a missing page names the place the pages should have been installed to).
    static QString Find(const QString& programDir);

    // The command line, without the program name.
    struct CArguments {
        QString helpDir; // from --help-dir; empty when not given
        QString channel; // from --channel: the socket of the one help window; empty: none
        QString page; // from --page: the page to show first; empty: the start page
        bool usage = false; // --help was asked for
        QString error; // what was wrong with the command line; empty when nothing
    };
    static CArguments Parse(const QStringList& args);
    static const char* Usage();
};

} // namespace tovik
