#pragma once
// CApplication: the editor's start-up: the command line, the single-instance lock, the
// editor (CEditor: the window, the document and the controllers), the recovery of unsaved
// work and the project named on the command line.
// The picture modes of the same program (tovik --render-...) are CRenderCommands'.
//
//   tovik [PROJECT.rpj]                       the editor

#include <QStringList>

#include <cstdio>

namespace tovik {

class CApplication {
public:
    // The editor for the command line `args` (after the program's name), in the running
    // application; the exit code.
    static int Run(const QStringList& args);
    // How the program is called, to the error output (or `to`); the exit code of a wrong call.
    static int Usage(std::FILE* to = stderr);
};

} // namespace tovik
