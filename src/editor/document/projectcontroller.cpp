#include "projectcontroller.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "core/apppaths.h"
#include "core/messages.h"
#include "core/program.h"
#include "dialogs/popupmenu.h"
#include "userdialogs.h"
#include "vkedoc.h"

namespace tovik {

CProjectController::CProjectController(CVKEDoc& doc, IUserDialogs& user, std::function<bool()> busy)
    : m_doc(doc),
      m_program(doc.Program()),
      m_files(doc.Files()),
      m_user(user),
      m_busy(std::move(busy)),
      m_saver([this] { return SaveProjectCommand(); })
{}

void CProjectController::Start(const std::string& folder)
{
    CAppPaths::Fix();
    CAppPaths::CreateFolders();
    m_files = CProjectFiles(folder);
}

CViewUpdate CProjectController::OpenProjectFile(const QString& path, bool& opened)
{
    CProjectResult r = m_files.OpenProjectFile(m_program, path.toStdString());
    for (const std::string& m : r.messages)
        m_user.Tell(QString::fromStdString(m));
    opened = r.Ok();
    // A file that did not load changed nothing: the program, its undo steps and its
    // recovery copy stay as they were.
    if (opened)
        Replaced();
    return {};
}

CViewUpdate CProjectController::OpenHandedFile(const QString& path, bool& opened)
{
    opened = false;
    if (!QuerySave(QString::fromLatin1(Msg::SaveWorkSpace)))
        return {};
    return OpenProjectFile(path, opened);
}

void CProjectController::Replaced()
{
    m_program.RelayoutAll();
    m_doc.Replaced();
}

bool CProjectController::Report(const CProjectResult& result)
{
    for (const std::string& m : result.messages)
        m_user.Tell(QString::fromStdString(m), QMessageBox::Warning);
    return result.Ok();
}

bool CProjectController::Saved(const CProjectResult& result)
{
    const bool ok = Report(result);
    // What the project files wrote is the saved state (they clear the flag when the
    // project file is on the disk, even when a file beside it failed).
    if (!m_program.m_modified)
        m_doc.Saved();
    return ok;
}

CViewUpdate CProjectController::OnFileMenu(int result)
{
    switch (result) {
    case CPopupMenu::FileNew:
        if (QuerySave(QString::fromLatin1(Msg::SaveWorkSpace)))
            return NewProject();
        break;
    case CPopupMenu::FileOpen: return OpenProject();
    case CPopupMenu::FileSave: SaveProjectCommand(); break;
    case CPopupMenu::FileSaveAs: SaveProjectAs(); break;
    case CPopupMenu::FileExit: return ExitCommand();
    default: break;
    }
    return {};
}

CViewUpdate CProjectController::NewProject()
{
    m_files.NewProject(m_program);
    Replaced();
    return {};
}

CViewUpdate CProjectController::OpenProject()
{
    // A changed program gets the save question before anything can replace it; a save
    // that was wanted but did not happen keeps it on screen.
    if (!QuerySave(QString::fromLatin1(Msg::SaveWorkSpace)))
        return {};
    const QString path = m_user.ChooseProjectFile(ProjectsFolder(m_files.m_openFolder));
    if (path.isEmpty())
        return {};
    const CProjectResult result = m_files.OpenProject(m_program, path.toStdString());
    if (result.outcome == CProjectResult::Ignored)
        return {}; // not NAME.rpj: nothing happens
    if (result.Ok()) {
        m_files.m_openFolder = m_files.m_projectFolder; // the next Open starts here
        Replaced();
    }
    Report(result);
    return {};
}

bool CProjectController::SaveProjectCommand()
{
    if (m_files.NeedsSaveAs())
        return SaveProjectAs();
    // Someone else saved the file since this editor read or wrote it: their work is not
    // replaced without a question. Enter keeps both, Escape saves nothing.
    if (m_files.ChangedOnDisk(m_files.m_projectName)) {
        const QString file = QString::fromStdString(m_files.SaveTarget(m_files.m_projectName));
        const QString question =
            QCoreApplication::translate(
                "CProjectController",
                "The project file\n%1\nwas changed on the disk after you opened or saved it: another "
                "Tovik (another pupil, or another window) saved it.\n\nNew name keeps both: your work is "
                "saved under a new name. Replace puts your work in its place, and the other work is "
                "lost. Cancel saves nothing.")
                .arg(file);
        switch (m_user.Choose(
            question,
            {QStringLiteral("NEW_NAME"), QStringLiteral("REPLACE"), QStringLiteral("CANCEL_GRAY")})) {
        case CMessageBox::Choice::Yes: return SaveProjectAs();
        case CMessageBox::Choice::No: break;
        case CMessageBox::Choice::Later: return false;
        }
    }
    return Saved(m_files.SaveProject(m_program, m_files.m_projectName));
}

bool CProjectController::SaveProjectAs()
{
    QString folder, name;
    if (!m_user.ChooseSaveLocation(ProjectsFolder(m_files.m_projectFolder), folder, name))
        return false;
    return Saved(m_files.SaveProjectAs(m_program, folder.toStdString(), name.toStdString()));
}

QString CProjectController::ProjectsFolder(const std::string& near)
{
    QDir dir(QString::fromStdString(near));
    // A project's own folder NAME holds NAME.rpj: the projects are one folder up.
    if (!near.empty() && dir.exists(dir.dirName() + QStringLiteral(".rpj")) && dir.cdUp())
        return dir.path();
    // Started from the home folder (the desktop's menu) or the root: a folder of its own.
    const QString path = dir.absolutePath();
    if (near.empty() || path == QDir::homePath() || dir.isRoot()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString projects = QDir(documents).filePath(QStringLiteral("Tovik"));
        if (!documents.isEmpty() && QDir().mkpath(projects))
            return projects;
    }
    return path;
}

bool CProjectController::QuerySave(const QString& question)
{
    if (m_program.ChipCount() <= 1 || !m_program.m_modified)
        return true;
    // Without a way to save there is nothing to offer; the question would only mislead.
    if (!m_saver)
        return false;
    if (!m_user.Ask(question))
        return true;
    m_saver();
    return !m_program.m_modified;
}

CViewUpdate CProjectController::ExitCommand()
{
    CViewUpdate update;
    if (m_busy())
        return update;
    m_settled = QuerySave(QString::fromLatin1(Msg::SaveBeforeClosing));
    m_exitAsked = true;
    update.close = m_user.Ask(QString::fromLatin1(Msg::ExitProgram)) && !m_busy();
    return update;
}

bool CProjectController::Closing()
{
    if (!m_exitAsked) {
        m_exitAsked = true;
        m_settled = QuerySave(QString::fromLatin1(Msg::SaveBeforeClosing));
    }
    return m_settled;
}

const CProjectFiles& CProjectController::Files() const { return m_files; }

} // namespace tovik
