#pragma once
// CProjectFiles: where a project lives on disk and what New, Open and Save do there. It
// keeps the project folder and name, reads project files for the reader, and on a save
// writes the project file and the C file into the project's own folder (plus main.h and
// the makefile when that folder is made by the save).
//
// The process's working directory is never changed: the folder the Open dialog should
// start in is kept here instead (m_openFolder, the project folder of the last save).
// A save's files go to the disk as one CFileSet: all of them or none, so a save that fails
// (folder missing, no permission, disk full, a folder in a file's place) names the file and
// the reason, leaves every old file as it was and leaves the program marked modified. A
// symbolic link in the place of the project folder or one of its files is refused.

#include <filesystem>
#include <string>
#include <string_view>

#include "disk.h"
#include "program.h"
#include "projectresult.h"

namespace tovik {

class CProjectFiles {
public:
    // `startFolder` is the project folder at start-up, the process's working directory.
    explicit CProjectFiles(std::string startFolder = {});

    // Back to an unnamed, empty program; the project folder stays.
    void NewProject(CProgram& program);
    // Reads "<folder>/<name>.rpj". A file that does not load leaves the program, the folder
    // and the name as they were; the result says why.
    CProjectResult LoadProject(CProgram& program, const std::string& name);
    // A file chosen in the Open dialog: anything but ".rpj" is ignored; a file that has
    // gone or does not load is reported and the program stays as it was.
    CProjectResult OpenProject(CProgram& program, const std::string& path);
    // A path from the command line: reads exactly that file. The folder is the part before
    // the last separator; a file NAME.rpj becomes the project NAME, any other file opens
    // without a name (a save asks for one). A file that does not load changes nothing.
    CProjectResult OpenProjectFile(CProgram& program, const std::string& path);
    // Reads the file at `path` into the program (only when all of it loads); the folder and
    // name stay as they are.
    CProjectResult LoadFile(CProgram& program, const std::string& path);
    // The file's name without its folder and without its last extension.
    static std::string NameOfFile(const std::string& path);
    // Saves under `name` in the project folder (see the header comment for placement).
    CProjectResult SaveProject(CProgram& program, const std::string& name);
    // Writes a complete project folder FOLDER/NAME with NAME.rpj, NAME.c, main.h and the
    // makefile (FOLDER made when missing), whatever is there already, without touching the
    // project's folder and name.
    // Refused when it would overwrite `source`, the file the program was read from.
    CProjectResult ExportProject(CProgram& program, const std::string& folder, const std::string& name,
                                 const std::string& source);
    // After the Save Project dialog: the folder and name it returned.
    CProjectResult SaveProjectAs(CProgram& program, const std::string& folder, const std::string& name);
    // Save (Ctrl+S) saves under the present name; without one it must ask like Save As.
    bool NeedsSaveAs() const { return m_projectName.empty(); }
    // The project file a save under `name` writes: NAME.rpj in the project folder when it
    // is there, otherwise in the folder NAME the save makes.
    // `makeFolder` (when given) tells which.
    std::string SaveTarget(const std::string& name, bool* makeFolder = nullptr) const;
    // Whether a save under `name` would replace a project file that is not what this
    // object last read or wrote there: someone else (another editor, another pupil on a
    // shared folder) saved it since. A file that is not there has not changed.
    bool ChangedOnDisk(const std::string& name) const;

    // A name that can be a file name in a folder (no separator, not "." or "..").
    static bool IsFileName(const std::string& name);
    // A name make and the shell take as one plain word, as the makefile's TARGET needs:
    // letters, digits, bytes beyond ASCII, and '_', '-', '.' after the first character.
    static bool IsMakeSafeName(const std::string& name);
    // "makefile" and "GNUmakefile" in any case: names make reads as its makefile.
    static bool IsMakefileName(const std::string& name);
    // The name of a project folder this program writes with its makefile: refused (with
    // the message) or Done. The Save Project dialog asks the same.
    static CProjectResult CheckFolderName(const std::string& name);

    std::string m_projectFolder;
    std::string m_projectName;
    std::string m_openFolder;
    // The file system saves go through (tests hand in one that fails where they want).
    CDisk* m_disk = &CDisk::Real();

private:
    static CProjectResult Refuse(CProjectResult result);
    // The project file last read or written, and a hash of its bytes then.
    void Remember(const std::string& path, std::string_view bytes);
    // The project file and the C file into `own` (with main.h and the makefile, the folder
    // made first, when `withBuildFiles`); clears the modified flag when all is written.
    CProjectResult WriteProject(CProgram& program, const std::filesystem::path& own, const std::string& name,
                                bool withBuildFiles, std::string* projectText = nullptr);

    std::string m_knownFile; // absolute; empty when no project file was read or written
    size_t m_knownHash = 0;
};

} // namespace tovik
