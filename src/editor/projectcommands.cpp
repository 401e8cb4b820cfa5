#include "projectcommands.h"

#include <QFileDialog>

#include "core/messages.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/saveprojectdlg.h"

namespace tovik {

CProjectCommands::CProjectCommands(IProjectHost& host, CProgram& program, CProjectFiles& files)
    : m_host(host), m_program(program), m_files(files), m_chooser(&CProjectCommands::ChooseProjectFile)
{}

void CProjectCommands::OnFileMenu(int result)
{
    switch (result) {
    case CPopupMenu::FileNew:
        QuerySave(QString::fromLatin1(Msg::SaveWorkSpace));
        NewProject();
        break;
    case CPopupMenu::FileOpen:
        QuerySave(QString::fromLatin1(Msg::SaveWorkSpace));
        OpenProject();
        break;
    case CPopupMenu::FileSave: SaveProjectCommand(); break;
    case CPopupMenu::FileSaveAs: SaveProjectAs(); break;
    default: break;
    }
}

bool CProjectCommands::Report(const CProjectResult& result)
{
    for (const std::string& m : result.messages)
        CMessageBox::Tell(m_host.DialogParent(), QString::fromStdString(m));
    return result.Ok();
}

bool CProjectCommands::QuerySave(const QString& question)
{
    if (m_program.ChipCount() <= 1 || !m_program.m_modified)
        return true;
    if (!CMessageBox::Ask(m_host.DialogParent(), question))
        return true;
    return SaveProjectCommand();
}

void CProjectCommands::NewProject()
{
    m_files.NewProject(m_program);
    m_program.RelayoutAll();
    m_host.ProgramReplaced();
}

QString CProjectCommands::ChooseProjectFile(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QString::fromLatin1(Msg::OpenWorkspaceTitle), folder,
                       QString::fromLatin1(Msg::ProjectFilter));
    dialog.setObjectName(QStringLiteral("openWorkspace"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool CProjectCommands::OpenProject()
{
    const QString path = m_chooser(m_host.DialogParent(), QString::fromStdString(m_files.m_openFolder));
    if (path.isEmpty())
        return false;
    const CProjectResult result = m_files.OpenProject(m_program, path.toStdString());
    if (result.outcome == CProjectResult::Ignored)
        return false; // not a project file: nothing happens
    // A file read, or a failed read that left a new program (a file that vanished in
    // between leaves the program as it was; showing it again does no harm).
    if (result.Ok())
        m_files.m_openFolder = m_files.m_projectFolder; // the next Open starts here
    m_program.RelayoutAll();
    m_host.ProgramReplaced();
    return Report(result);
}

bool CProjectCommands::SaveProjectCommand()
{
    if (m_files.NeedsSaveAs())
        return SaveProjectAs();
    return Report(m_files.SaveProject(m_program, m_files.m_projectName));
}

bool CProjectCommands::SaveProjectAs()
{
    CSaveProjectDlg dialog(m_host.DialogParent());
    dialog.SetStartPath(QString::fromStdString(m_files.m_projectFolder));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return Report(
        m_files.SaveProjectAs(m_program, dialog.FolderPath().toStdString(), dialog.NewName().toStdString()));
}

} // namespace tovik
