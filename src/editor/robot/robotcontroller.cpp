#include "robotcontroller.h"

#include <QCoreApplication>
#include <QThread>

#include "connectionexplainer.h"
#include "core/apppaths.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/programproblem.h"
#include "core/settings.h"
#include "core/version.h"
#include "dialogs/comportdlg.h"
#include "dialogs/popupmenu.h"
#include "dialogs/progressdlg.h"
#include "editor/document/userdialogs.h"
#include "link/linkevents.h"
#include "link/programsource.h"
#include "link/robotlink.h"
#include "linkprogress.h"
#include "linkwatcher.h"

namespace tovik {

namespace {

// The pause between closing a port and opening one, so the line settles.
constexpr int kReopenPauseMs = 100;
// How long the About box waits for a robot on a port it has just opened.
constexpr int kHearRobotMs = 500;

} // namespace

CRobotController::CRobotController(CRobotLink& link, CLinkWatcher& watcher, IUserDialogs& user,
                                   CProgram& program, CProgressDlg& progress)
    : m_link(link), m_watcher(watcher), m_user(user), m_program(program), m_progress(progress)
{
    m_reports = std::make_unique<CLinkProgress>(m_progress, m_link.Progress());
    QObject::connect(m_reports.get(), &CLinkProgress::downloadFinished, m_reports.get(),
                     [this](bool success) { OnDownloadFinished(success); });
    QObject::connect(m_reports.get(), &CLinkProgress::searchFinished, m_reports.get(),
                     [this](bool found) { OnSearchFinished(found); });
    QObject::connect(&m_progress, &CProgressDlg::cancelled, m_reports.get(),
                     [this](int mode) { OnCancel(mode); });
}

CRobotController::~CRobotController()
{
    // The link's workers report through this controller: they end before it goes.
    if (!m_closing)
        Closing();
}

void CRobotController::InstallEvents(CLinkEvents& events) { m_reports->Install(events); }

CViewUpdate CRobotController::LinkStatus() const
{
    CViewUpdate update;
    update.linkStatus = true;
    return update;
}

CViewUpdate CRobotController::Start()
{
    m_settings = std::make_unique<CSettings>(CAppPaths::SettingsFile());
    const int comPort = m_settings->Startup();
    if (!m_settings->Problem().empty())
        TellSettingsProblem();
    // Port n may be named in the settings (COMM, DEVICE<n>); otherwise it is the n-th device.
    for (int n = 1; n <= CPortMap::kSearchPorts; ++n) {
        std::string device = m_settings->File().Get("COMM", CPortMap::SettingsKey(n));
        if (!device.empty())
            m_link.PortMap().SetDevice(n, device);
    }
    m_link.SetComPort(comPort);
    OpenPort();
    m_watcher.Start();
    return LinkStatus();
}

void CRobotController::TellSettingsProblem()
{
    const QString reason = QCoreApplication::translate("tovik::Msg", m_settings->ProblemReason().c_str());
    const QString text = QCoreApplication::translate("tovik::Msg", Msg::SettingsUnusable)
                             .arg(QString::fromStdString(m_settings->Path()), reason) +
        QStringLiteral("\r\n\r\n") + QCoreApplication::translate("tovik::Msg", Msg::SettingsForThisRun);
    m_user.Tell(text, QMessageBox::Warning);
}

int CRobotController::ComPort() const { return m_link.ComPort(); }

bool CRobotController::OpenPort()
{
    Report(m_link.OpenConfiguredPort());
    return m_watcher.PortOpen();
}

CViewUpdate CRobotController::OnLinkPicture()
{
    // A port that is open but dead or silent is opened afresh: the device may be new.
    Report(m_link.Reconnect());
    return LinkStatus();
}

bool CRobotController::Busy() const { return m_link.IsDownloading() || m_link.IsSearching(); }

bool CRobotController::Report(const CLinkResult& result, bool goodNews)
{
    // The progress window goes before the message comes.
    m_reports->Flush();
    // Good news (a download stored, a robot found) is no warning.
    const auto icon = goodNews && result.ok ? QMessageBox::Information : QMessageBox::Warning;
    if (!m_closing)
        for (const std::string& m : result.messages)
            m_user.Tell(CConnectionExplainer::WithReason(m, m_link.PortMap().DeviceOf(m_link.ComPort()),
                                                         result.messages),
                        icon);
    m_watcher.Sync();
    return result.ok;
}

CViewUpdate CRobotController::OnDown()
{
    CProgramSource source(m_program, m_compiler);
    CLinkResult result = m_link.OnDown(source);
    // The link refuses in the checks' own words; the same checks say which chip and why.
    if (!result.ok && result.messages.size() == 1) {
        const CProgramProblem problem = CProgramProblem::Find(m_program);
        const std::string& told = result.messages.front();
        auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\r')); };
        if (!problem.Ok() && firstLine(problem.message) == firstLine(told)) {
            result.messages.front() = problem.message;
            if (problem.chip != nullptr && m_problemShown)
                m_problemShown(*problem.chip);
        }
    }
    Report(result);
    return LinkStatus();
}

void CRobotController::OnDownloadFinished(bool success) { Report(m_link.OnDownloadDone(success), true); }

void CRobotController::OnCancel(int mode)
{
    if (mode == CProgressDlg::ModeDownload)
        OnDownloadFinished(false);
    else if (mode == CProgressDlg::ModeSearch)
        m_link.CancelSearch(); // the search ends and reports as it always does
}

CViewUpdate CRobotController::OnRun()
{
    Report(m_link.OnRun());
    return LinkStatus();
}

CViewUpdate CRobotController::OnStop()
{
    Report(m_link.OnStop());
    return LinkStatus();
}

void CRobotController::OnBlank() { m_compiler.CompileImage(m_program); }

QStringList CRobotController::PortDevices() const
{
    QStringList devices;
    for (int port = 1; port <= CPortMap::kSearchPorts; ++port)
        devices.append(QString::fromStdString(m_link.PortMap().DeviceOf(port)));
    return devices;
}

void CRobotController::StoreComPort()
{
    if (m_settings)
        m_settings->SetComPort(m_link.ComPort());
}

CViewUpdate CRobotController::OnRs232Menu(int result)
{
    if (Busy())
        return {};
    switch (result) {
    case CPopupMenu::Rs232Setting: PortSettings(); break;
    case CPopupMenu::Rs232Open:
        // An open port is closed first, so it is never "already open".
        m_link.ClosePort();
        QThread::msleep(kReopenPauseMs);
        OpenPort();
        break;
    case CPopupMenu::Rs232Close: Report(m_link.ClosePort()); break;
    default: break;
    }
    return LinkStatus();
}

void CRobotController::NamePort(int port, const std::string& device)
{
    m_link.PortMap().SetDevice(port, device);
    if (m_settings) {
        m_settings->File().Set("COMM", CPortMap::SettingsKey(port), device);
        m_settings->Save();
    }
}

void CRobotController::PortSettings()
{
    CPortChoice choice;
    choice.port = m_link.ComPort();
    CPortDialogHooks hooks = m_portDialog;
    if (!hooks.ports)
        hooks.ports = [this] {
            QList<CPortEntry> entries;
            for (const QString& device : PortDevices())
                entries.append(CPortEntry{device, {}, {}, {}});
            return entries;
        };
    if (!m_user.ChoosePort(choice, hooks)) {
        StoreComPort();
        return;
    }
    const int port = choice.port;
    const bool search = choice.autoSearch;
    // A port kept on its USB socket is named by the socket's by-path name from now on.
    if (choice.socket == SocketChoice::Keep)
        NamePort(port, choice.socketName.toStdString());
    else if (choice.socket == SocketChoice::Forget)
        NamePort(port, {});
    const bool wasOpen = m_link.IsPortOpen();
    m_portBeforeSearch = wasOpen ? m_link.ComPort() : -1;
    m_link.SetComPort(port);
    // Closed even when it is not open, so the link timer does not open it under the search.
    m_link.ClosePort();
    if (wasOpen)
        QThread::msleep(kReopenPauseMs);
    if (search) {
        // On the link's worker; the port found is stored when the search reports.
        m_link.StartSearch();
        m_watcher.Sync();
        return;
    }
    OpenPort();
    StoreComPort();
}

void CRobotController::OnSearchFinished(bool found)
{
    Report(m_link.OnSearchDone(found), true);
    StoreComPort();
    if (m_searchDone)
        m_searchDone(found, m_portBeforeSearch);
}

QString CRobotController::RobotVersion()
{
    if (!m_link.IsPortOpen()) {
        OpenPort();
        // A robot on a port just opened needs a moment before it is heard.
        m_link.WaitRobotHeard(std::chrono::milliseconds(kHearRobotMs));
    }
    QString text = QStringLiteral("Unknown");
    int version = 0;
    if (m_link.IsPortOpen() && !Busy()) {
        const CRobotLink::VersionAnswer answer = m_link.QueryRobotVersion(&version);
        if (answer == CRobotLink::VersionAnswer::Accepted || answer == CRobotLink::VersionAnswer::TooOld)
            text = QStringLiteral("%1").arg(version, 3, 10, QLatin1Char('0'));
    }
    m_watcher.Sync();
    return text;
}

QString CRobotController::WebAddress() const
{
    return m_settings ? WebAddress(m_settings->File()) : QString::fromLatin1(kDefaultWebAddress);
}

QString CRobotController::WebAddress(const CIniFile& settings)
{
    const std::string address = settings.Get("WWW", "URL");
    return address.empty() ? QString::fromLatin1(kDefaultWebAddress) : QString::fromStdString(address);
}

void CRobotController::ShowAbout()
{
    const QString robot = RobotVersion();
    m_user.ShowAbout(QString::fromLatin1(ProgramVersion()), robot, WebAddress());
}

void CRobotController::Closing()
{
    m_closing = true;
    m_watcher.Stop();
    if (m_link.IsDownloading() || m_link.HasDownloadWorker())
        m_link.OnDownloadDone(false);
    if (m_link.IsSearching()) {
        m_link.CancelSearch();
        m_link.OnSearchDone(false); // joins the search's worker
    }
    m_progress.ShowProgress(false);
    // The link's threads end with the window, so the program leaves at once.
    m_link.Shutdown();
}

} // namespace tovik
