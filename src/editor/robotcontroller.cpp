#include "robotcontroller.h"

#include <QApplication>
#include <QString>
#include <QThread>

#include "core/apppaths.h"
#include "core/settings.h"
#include "link/robotlink.h"
#include "linkwatcher.h"
#include "userdialogs.h"

namespace tovik {

CRobotController::CRobotController(CRobotLink& link, CLinkWatcher& watcher, IUserDialogs& user)
    : m_link(link), m_watcher(watcher), m_user(user)
{}

CRobotController::~CRobotController() = default;

CViewUpdate CRobotController::Start()
{
    m_settings = std::make_unique<CSettings>(CAppPaths::SettingsFile());
    m_comPort = m_settings->Startup();
    // Port n may be named in the settings (COMM, DEVICE<n>); otherwise it is the n-th device.
    for (int n = 1; n <= CPortMap::kSearchPorts; ++n) {
        std::string device = m_settings->File().Get("COMM", CPortMap::SettingsKey(n));
        if (!device.empty())
            m_link.PortMap().SetDevice(n, device);
    }
    m_link.SetComPort(m_comPort);
    OpenPort();
    m_watcher.Start();
    CViewUpdate update;
    update.linkStatus = true;
    return update;
}

bool CRobotController::OpenPort()
{
    CLinkResult r = m_link.OpenConfiguredPort();
    for (const std::string& m : r.messages)
        m_user.Tell(QString::fromStdString(m));
    m_watcher.Sync();
    return m_watcher.PortOpen();
}

CViewUpdate CRobotController::OnLinkPicture()
{
    if (!m_watcher.PortOpen())
        OpenPort();
    CViewUpdate update;
    update.linkStatus = true;
    return update;
}

void CRobotController::Closing()
{
    m_watcher.Stop();
    while (m_link.IsDownloading()) {
        QApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
}

} // namespace tovik
