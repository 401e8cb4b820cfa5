#pragma once
// CProjectFiles: where a project lives on disk and what New, Open and Save do there. It
// keeps the project folder and name, reads project files for the reader, and on a save
// writes the project file and the C file into the project's own folder (plus main.h and
// the makefile when that folder is made by the save).
//
// The process's working directory is never changed: the folder the Open dialog should
// start in is kept here instead (m_openFolder, the project folder of the last save).
// Every file is written beside its old copy and renamed over it, so a save that fails
// (folder missing, no permission, disk full) names the file and the reason, leaves the
// old files as they were and leaves the program marked modified.

#include <string>

#include "program.h"
#include "projectresult.h"

namespace tovik {

class CProjectFiles {
public:
    // `startFolder` is the project folder at start-up, the process's working directory.
    explicit CProjectFiles(std::string startFolder = {});

    // Back to an unnamed, empty program; the project folder stays.
    void NewProject(CProgram& program);
    // Reads "<folder>/<name>.rpj". On failure the program is empty and the name too.
    CProjectResult LoadProject(CProgram& program, const std::string& name);
    // A file chosen in the Open dialog: anything but ".rpj" is ignored; a file that has
    // gone is reported and the program stays as it was.
    CProjectResult OpenProject(CProgram& program, const std::string& path);
    // A path from the command line: folder before the last separator, name up to the
    // last dot.
    CProjectResult OpenProjectFile(CProgram& program, const std::string& path);
    // Saves under `name` in the project folder (see the header comment for placement).
    CProjectResult SaveProject(CProgram& program, const std::string& name);
    // After the Save Project dialog: the folder and name it returned.
    CProjectResult SaveProjectAs(CProgram& program, const std::string& folder, const std::string& name);
    // Save (Ctrl+S) saves under the present name; without one it must ask like Save As.
    bool NeedsSaveAs() const { return m_projectName.empty(); }

    // A name that can be a file name in a folder (no separator, not "." or "..").
    static bool IsFileName(const std::string& name);
    // A name make and the shell take as one plain word, as the makefile's TARGET needs:
    // letters, digits, bytes beyond ASCII, and '_', '-', '.' after the first character.
    static bool IsMakeSafeName(const std::string& name);

    std::string m_projectFolder;
    std::string m_projectName;
    std::string m_openFolder;

private:
    CProjectResult Refuse(CProgram& program, CProjectResult result);
};

} // namespace tovik
