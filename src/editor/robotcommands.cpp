#include "robotcommands.h"

#include <QThread>

#include "core/settings.h"
#include "core/version.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/comportdlg.h"
#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/progressdlg.h"
#include "link/linkevents.h"
#include "link/programsource.h"
#include "link/robotlink.h"
#include "linkprogress.h"

namespace tovik {

namespace {

// The pause between closing a port and opening one, so the line settles.
constexpr int kReopenPauseMs = 100;

} // namespace

CRobotCommands::CRobotCommands(IRobotHost& host, CRobotLink& link, CProgram& program, QObject* parent)
    : QObject(parent), m_host(host), m_link(link), m_program(program)
{
    m_progress = std::make_unique<CProgressDlg>(host.DialogParent());
    m_reports = std::make_unique<CLinkProgress>(*m_progress, m_link.Progress());
    connect(m_reports.get(), &CLinkProgress::downloadFinished, this, &CRobotCommands::OnDownloadFinished);
    connect(m_reports.get(), &CLinkProgress::searchFinished, this, &CRobotCommands::OnSearchFinished);
    connect(m_progress.get(), &CProgressDlg::cancelled, this, &CRobotCommands::OnCancel);
}

CRobotCommands::~CRobotCommands() = default;

void CRobotCommands::InstallEvents(CLinkEvents& events) { m_reports->Install(events); }

bool CRobotCommands::Busy() const { return m_link.IsDownloading() || m_link.IsSearching(); }

bool CRobotCommands::Report(const CLinkResult& result)
{
    m_reports->Flush();
    if (!m_shuttingDown)
        for (const std::string& m : result.messages)
            CMessageBox::Tell(m_host.DialogParent(), QString::fromStdString(m));
    m_host.LinkChanged();
    return result.ok;
}

void CRobotCommands::OnDown()
{
    CProgramSource source(m_program, m_compiler);
    Report(m_link.OnDown(source));
}

void CRobotCommands::OnDownloadFinished(bool success) { Report(m_link.OnDownloadDone(success)); }

void CRobotCommands::OnCancel(int mode)
{
    if (mode == CProgressDlg::ModeDownload)
        OnDownloadFinished(false);
    else if (mode == CProgressDlg::ModeSearch)
        m_link.CancelSearch(); // the search ends and reports as it always does
}

void CRobotCommands::OnRun() { Report(m_link.OnRun()); }

void CRobotCommands::OnStop() { Report(m_link.OnStop()); }

void CRobotCommands::OnBlank() { m_compiler.CompileImage(m_program); }

QStringList CRobotCommands::PortDevices() const
{
    QStringList devices;
    for (int port = 1; port <= CComPortDlg::kPorts; ++port)
        devices.append(QString::fromStdString(m_link.PortMap().DeviceOf(port)));
    return devices;
}

void CRobotCommands::StoreComPort()
{
    if (CSettings* settings = m_host.Settings())
        settings->SetComPort(m_link.ComPort());
}

void CRobotCommands::OnRs232Menu(int result)
{
    if (Busy())
        return;
    switch (result) {
    case CPopupMenu::Rs232Setting: PortSettings(); break;
    case CPopupMenu::Rs232Open:
        m_link.ClosePort();
        QThread::msleep(kReopenPauseMs);
        Report(m_link.OpenConfiguredPort());
        break;
    case CPopupMenu::Rs232Close: Report(m_link.ClosePort()); break;
    default: break;
    }
    m_host.LinkChanged();
}

void CRobotCommands::PortSettings()
{
    CComPortDlg dialog(m_link.ComPort(), PortDevices(), m_host.DialogParent());
    if (dialog.exec() != QDialog::Accepted) {
        StoreComPort();
        return;
    }
    m_link.SetComPort(dialog.ComPort());
    if (m_link.IsPortOpen()) {
        m_link.ClosePort();
        QThread::msleep(kReopenPauseMs);
    }
    if (dialog.AutoSearch()) {
        // The port found is stored when the search reports.
        m_link.StartSearch();
        return;
    }
    Report(m_link.OpenConfiguredPort());
    StoreComPort();
}

void CRobotCommands::OnSearchFinished(bool found)
{
    Report(m_link.OnSearchDone(found));
    StoreComPort();
}

QString CRobotCommands::RobotVersion()
{
    if (!m_link.IsPortOpen()) {
        m_link.OpenConfiguredPort();
        m_host.LinkChanged();
        // A robot just connected needs a moment before it is heard.
        m_link.WaitRobotHeard(std::chrono::milliseconds(500));
    }
    QString text = QStringLiteral("Unknown");
    int version = 0;
    if (m_link.IsPortOpen() && !Busy()) {
        const CRobotLink::VersionAnswer answer = m_link.QueryRobotVersion(&version);
        if (answer == CRobotLink::VersionAnswer::Accepted || answer == CRobotLink::VersionAnswer::TooOld)
            text = QStringLiteral("%1").arg(version, 3, 10, QLatin1Char('0'));
    }
    m_host.LinkChanged();
    return text;
}

void CRobotCommands::ShowAbout(const QString& webAddress)
{
    const QString robot = RobotVersion();
    CAboutDialog about(m_host.DialogParent());
    about.SetVersions(QString::fromLatin1(ProgramVersion()), robot);
    about.SetWebAddress(webAddress);
    about.exec();
}

void CRobotCommands::Shutdown()
{
    m_shuttingDown = true;
    if (m_link.IsDownloading() || m_link.HasDownloadWorker())
        m_link.OnDownloadDone(false);
    if (m_link.IsSearching()) {
        m_link.CancelSearch();
        m_link.OnSearchDone(false); // joins the search's worker
    }
    m_progress->ShowProgress(false);
}

} // namespace tovik
