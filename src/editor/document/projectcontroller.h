#pragma once
// CProjectController: the project commands of the editor: New, Open (the Open dialog,
// starting where the last project lives), Save, Save As (the Save Project dialog), the
// save question before a program is replaced or left, and EXIT. It works on the document
// (its program and project files, which it tells of a new program and of a save) and owns
// only the mark that the save question was asked on the way out. It talks with the user
// through IUserDialogs and answers a command with what else the window has to do
// (CViewUpdate). Every failure is told; a Save As that fails keeps the old name.

#include <QString>

#include <functional>
#include <string>

#include "core/projectfiles.h"
#include "viewupdate.h"

namespace tovik {

class CVKEDoc;
class IUserDialogs;

class CProjectController {
public:
    // `busy` says whether a download runs: the exit question waits for none.
    CProjectController(CVKEDoc& doc, IUserDialogs& user, std::function<bool()> busy);

    // The start of a run: the per-user folder and its Save folder exist, the program is new
    // and unnamed, its project folder `folder` (the working directory).
    void Start(const std::string& folder);

    // A project file named on the command line. The project files tell what went wrong
    // (the last message is "File Loading Error !!!" and why); a program that could not be
    // read leaves the shown one, its undo steps and its recovery copy as they were.
    // `opened` says whether the file's program is the one now.
    CViewUpdate OpenProjectFile(const QString& path, bool& opened);
    // A project file a second start handed to this editor: the save question first, as
    // before Open, then read as from the command line (not when a wanted save failed).
    CViewUpdate OpenHandedFile(const QString& path, bool& opened);

    // The File menu's result codes (see CPopupMenu); Exit is the EXIT command.
    CViewUpdate OnFileMenu(int result);
    // New: an empty, unnamed program; the folder stays.
    CViewUpdate NewProject();
    // Open (the menu and Ctrl+O): the save question, the Open dialog, then the chosen
    // project read (a file that is not NAME.rpj is ignored).
    CViewUpdate OpenProject();
    // Save: under the present name, or as Save As when there is none. True when saved.
    bool SaveProjectCommand();
    // Save As: the Save Project dialog, then the save. True when saved.
    bool SaveProjectAs();

    // Asks `question` when the program has more than one chip and is modified; Yes saves
    // through the saver (SaveProjectCommand unless another is set). True when the work is
    // settled: saved, let go with No, or nothing worth asking about.
    using Saver = std::function<bool()>;
    void SetSaver(Saver saver) { m_saver = std::move(saver); }
    bool QuerySave(const QString& question);

    // EXIT: nothing while a download runs; else the save question, then "Exit program ?";
    // Yes closes the window (unless a download began meanwhile).
    CViewUpdate ExitCommand();
    // The window closes: the save question, unless EXIT asked it already. True when the
    // work was settled by that question (see QuerySave).
    bool Closing();

    // The program changed: what an earlier save question settled is open again.
    void WorkChanged() { m_settled = false; }

    // Where Open and Save As start for a project folder `near`: the folder that holds the
    // projects, never a project's own folder (a new project would land inside it); from the
    // home folder or the root, a Tovik folder in the user's documents, made when missing.
    static QString ProjectsFolder(const std::string& near);

    const CProjectFiles& Files() const;
    QString ProjectName() const { return QString::fromStdString(Files().m_projectName); }
    QString ProjectFolder() const { return QString::fromStdString(Files().m_projectFolder); }
    bool ExitAsked() const { return m_exitAsked; }

private:
    // Tells a result's messages; true when it succeeded.
    bool Report(const CProjectResult& result);
    // A whole new program stands: laid out and announced.
    void Replaced();
    // A save's result told; a program the save left unmodified is the saved state.
    bool Saved(const CProjectResult& result);

    CVKEDoc& m_doc;
    CProgram& m_program;
    CProjectFiles& m_files;
    IUserDialogs& m_user;
    std::function<bool()> m_busy;
    Saver m_saver;
    bool m_exitAsked = false;
    bool m_settled = false; // what the save question on the way out settled
};

} // namespace tovik
