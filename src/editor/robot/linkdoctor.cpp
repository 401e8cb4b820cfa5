#include "linkdoctor.h"

#include <QCoreApplication>

#include <chrono>

#include "connectionexplainer.h"
#include "dialogs/comportdlg.h"
#include "editor/document/userdialogs.h"
#include "link/robotlink.h"

namespace tovik {

namespace {

QString FixText(const char* format, const std::vector<std::string>& args = {})
{
    return CConnectionExplainer::Filled("tovik::LinkMsg::Fix", format, args);
}

} // namespace

CLinkDoctor::CLinkDoctor(CRobotLink& link, IUserDialogs& user, CSystemView system, CSerialFix::Runner runner)
    : m_link(link), m_user(user), m_system(std::move(system)), m_fix(std::move(runner))
{}

RobotProbe CLinkDoctor::Probe() const
{
    if (!m_link.IsPortOpen())
        return RobotProbe::NotTried;
    // A robot on a port just opened needs a moment before its idle bytes arrive.
    if (m_link.IsRobotHeard() || m_link.WaitRobotHeard(std::chrono::milliseconds(kHearRobotMs)))
        return RobotProbe::Heard;
    if (m_link.IsDownloading() || m_link.IsSearching())
        return RobotProbe::Silent;
    switch (m_link.QueryRobotVersion()) {
    case CRobotLink::VersionAnswer::Accepted:
    case CRobotLink::VersionAnswer::TooOld: return RobotProbe::Heard;
    case CRobotLink::VersionAnswer::Garbled: return RobotProbe::Foreign;
    case CRobotLink::VersionAnswer::Silent: break;
    }
    return RobotProbe::Silent;
}

CDiagnosis CLinkDoctor::Examine(int port, bool probeOpenPort) const
{
    // Only the port in use is asked; another port is only looked at.
    RobotProbe probe = RobotProbe::NotTried;
    if (port == m_link.ComPort() && m_link.IsPortOpen())
        probe = probeOpenPort ? Probe() : (m_link.IsRobotHeard() ? RobotProbe::Heard : RobotProbe::Silent);
    return CConnectionDoctor(m_system).Diagnose(m_link.PortMap().DeviceOf(port), probe);
}

void CLinkDoctor::OnLinkLight(bool virtualRobotInUse)
{
    if (virtualRobotInUse || m_link.IsDownloading() || m_link.IsSearching())
        return;
    const CDiagnosis diagnosis = Examine(m_link.ComPort(), true);
    if (diagnosis.cause != DoctorCause::Healthy)
        Tell(diagnosis);
}

void CLinkDoctor::Explain(int port)
{
    if (port == CComPortDlg::kVirtualRobotPort) {
        m_user.Tell(QCoreApplication::translate("tovik::CLinkDoctor",
                                                "The virtual robot is built into Tovik: it is always there."),
                    QMessageBox::Information);
        return;
    }
    Tell(Examine(port, false));
}

void CLinkDoctor::Tell(const CDiagnosis& diagnosis)
{
    const QString text = CConnectionExplainer::Details(diagnosis);
    const FixAction action = CSerialFix::ActionFor(diagnosis.cause);
    if (action == FixAction::None) {
        m_user.Tell(
            text, diagnosis.cause == DoctorCause::Healthy ? QMessageBox::Information : QMessageBox::Warning);
        return;
    }
    if (!m_user.TellOrAct(text, QStringLiteral("FIX_IT")))
        return;
    if (*CSerialFix::Warning(action) &&
        !m_user.Ask(FixText(CSerialFix::Warning(action)) + QStringLiteral("\n\n") +
                    QCoreApplication::translate("tovik::CLinkDoctor", "Make the fix anyway?")))
        return;
    const CFixResult result = m_fix.Run(action);
    m_user.Tell(FixText(result.message, result.args),
                result.ok ? QMessageBox::Information : QMessageBox::Warning);
}

} // namespace tovik
