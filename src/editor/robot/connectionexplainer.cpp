#include "connectionexplainer.h"

#include <QCoreApplication>

#include "link/linkmessages.h"

namespace tovik {

namespace {

QString Translated(const char* format, const std::vector<std::string>& args)
{
    QString text = QCoreApplication::translate("tovik::LinkMsg::Doctor", format);
    for (const std::string& arg : args) {
        // The name of "another program" is itself a text of the doctor.
        const QString value = arg == LinkMsg::Doctor::BusyUnknown
            ? QCoreApplication::translate("tovik::LinkMsg::Doctor", LinkMsg::Doctor::BusyUnknown)
            : QString::fromStdString(arg);
        text = text.arg(value);
    }
    return text;
}

} // namespace

CDiagnosis CConnectionExplainer::Diagnose(const std::string& device, RobotProbe probe)
{
    return CConnectionDoctor(CSystemView::Rooted("")).Diagnose(device, probe);
}

QString CConnectionExplainer::Pupil(const CDiagnosis& diagnosis)
{
    return Translated(diagnosis.pupil, diagnosis.args);
}

QString CConnectionExplainer::Details(const CDiagnosis& diagnosis)
{
    return QCoreApplication::translate("tovik::CConnectionExplainer", "%1\n\nFor the teacher: %2")
        .arg(Pupil(diagnosis), Translated(diagnosis.teacher, diagnosis.args));
}

QString CConnectionExplainer::WithReason(const std::string& message, const std::string& device,
                                         const std::vector<std::string>& messages)
{
    if (message != LinkMsg::ConnectionError)
        return QString::fromStdString(message);
    return QString::fromStdString(message) + QStringLiteral("\r\n\r\n") +
        Pupil(Diagnose(device, CConnectionDoctor::ProbeOf(false, messages)));
}

} // namespace tovik
