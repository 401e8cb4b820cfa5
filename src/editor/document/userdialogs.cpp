/*
 * Answers IUserDialogs with modal dialogs over the parent window: message boxes go to CMessageBox,
 * and the choosers run with exec() and copy their answers out only on OK, so the caller's values
 * stay as they were on Cancel.
 */
#include "userdialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "core/messages.h"
#include "datafolder.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/comportdlg.h"
#include "dialogs/messagebox.h"
#include "dialogs/saveprojectdlg.h"

namespace tovik {

void CWindowDialogs::Tell(const QString& text, QMessageBox::Icon icon)
{
    CMessageBox::Tell(m_parent, text, icon);
}

bool CWindowDialogs::Ask(const QString& question) { return CMessageBox::Ask(m_parent, question); }

QString CWindowDialogs::ChooseProjectFile(const QString& folder)
{
    QFileDialog dialog(m_parent, QString::fromLatin1(Msg::OpenWorkspaceTitle), folder,
                       QString::fromLatin1(Msg::ProjectFilter));
    dialog.setObjectName(QStringLiteral("openWorkspace"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The examples one click away, beside the places the dialog offers anyway.
    const QString examples = CDataFolder::Examples();
    // The examples folder joins the sidebar only when it exists as a folder.
    if (QFileInfo(examples).isDir())
        dialog.setSidebarUrls(dialog.sidebarUrls() << QUrl::fromLocalFile(examples));
    // Cancel and an empty selection both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool CWindowDialogs::ChooseSaveLocation(const QString& startFolder, QString& folder, QString& name)
{
    CSaveProjectDlg dialog(m_parent);
    dialog.SetStartPath(startFolder);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder = dialog.FolderPath();
    name = dialog.NewName();
    return true;
}

bool CWindowDialogs::TellOrAct(const QString& text, const QString& actionFace)
{
    return CMessageBox::Offer(m_parent, text, actionFace);
}

bool CWindowDialogs::ChoosePort(CPortChoice& choice, const CPortDialogHooks& hooks)
{
    CComPortDlg dialog(choice.port, {}, m_parent);
    if (hooks.ports)
        dialog.SetPorts(hooks.ports());
    dialog.SetWhy(hooks.why);
    // An adapter plugged in or out while the dialog is open shows at once.
    QMetaObject::Connection watching;
    // The refresh lambda holds the dialog and the hooks by reference, so it is disconnected right
    // after exec, before the dialog is destroyed; without both hooks the connection stays empty
    // and disconnecting it does nothing.
    if (hooks.ports && hooks.watch)
        watching = hooks.watch([&dialog, &hooks] { dialog.SetPorts(hooks.ports()); });
    const int answer = dialog.exec();
    QObject::disconnect(watching);
    if (answer != QDialog::Accepted)
        return false;
    choice.port = dialog.ComPort();
    choice.autoSearch = dialog.AutoSearch();
    choice.socket = dialog.Socket();
    choice.socketName = dialog.SocketName();
    return true;
}

void CWindowDialogs::ShowAbout(const QString& program, const QString& robot, const QString& webAddress)
{
    CAboutDialog about(m_parent);
    about.SetVersions(program, robot);
    about.SetWebAddress(webAddress);
    about.exec();
}

CMessageBox::Choice CWindowDialogs::Choose(const QString& question, const QStringList& faces)
{
    // The faces go on to CMessageBox, unlike the interface's default, which drops them.
    return CMessageBox::AskOrLater(m_parent, question, faces);
}

CMessageBox::Choice CWindowDialogs::AskOrLater(const QString& question)
{
    return CMessageBox::AskOrLater(m_parent, question);
}

} // namespace tovik
