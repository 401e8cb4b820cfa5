#include "projectcontroller.h"

#include "core/apppaths.h"
#include "core/messages.h"
#include "core/program.h"
#include "userdialogs.h"

namespace tovik {

CProjectController::CProjectController(CProgram& program, IUserDialogs& user, std::function<bool()> busy)
    : m_program(program), m_user(user), m_busy(std::move(busy))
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
    if (!opened)
        m_program.Reset();
    m_program.RelayoutAll();
    CViewUpdate update;
    update.programReplaced = true;
    return update;
}

void CProjectController::QuerySave(const QString& question)
{
    // Without a way to save there is nothing to offer; the question would only mislead.
    if (!m_saver)
        return;
    if (m_program.ChipCount() > 1 && m_program.m_modified && m_user.Ask(question))
        m_saver();
}

CViewUpdate CProjectController::ExitCommand()
{
    CViewUpdate update;
    if (m_busy())
        return update;
    QuerySave(QString::fromLatin1(Msg::SaveBeforeClosing));
    m_exitAsked = true;
    update.close = m_user.Ask(QString::fromLatin1(Msg::ExitProgram)) && !m_busy();
    return update;
}

void CProjectController::Closing()
{
    if (m_exitAsked)
        return;
    m_exitAsked = true;
    QuerySave(QString::fromLatin1(Msg::SaveBeforeClosing));
}

} // namespace tovik
