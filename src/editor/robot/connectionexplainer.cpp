#include "connectionexplainer.h"

#include <QCoreApplication>

#include "link/linkmessages.h"

namespace tovik {

namespace {

QString Translated(const char* format, const std::vector<std::string>& args)
{
    return CConnectionExplainer::Filled("tovik::LinkMsg::Doctor", format, args);
}

} // namespace

QString CConnectionExplainer::Filled(const char* context, const char* format,
                                     const std::vector<std::string>& args)
{
    // %1..%9 as the doctor fills them: a sentence may leave out an argument another needs.
    const QString text = QCoreApplication::translate(context, format);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1') &&
            text[i + 1] <= QLatin1Char('9')) {
            const size_t n = static_cast<size_t>(text[i + 1].unicode() - '1');
            const std::string arg = n < args.size() ? args[n] : std::string();
            // The name of "another program" is itself a text of the doctor.
            out += arg == LinkMsg::Doctor::BusyUnknown
                ? QCoreApplication::translate("tovik::LinkMsg::Doctor", LinkMsg::Doctor::BusyUnknown)
                : QString::fromStdString(arg);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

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
        return QCoreApplication::translate("tovik::LinkMsg", message.c_str());
    return QString::fromStdString(message) + QStringLiteral("\r\n\r\n") +
        Pupil(Diagnose(device, CConnectionDoctor::ProbeOf(false, messages)));
}

} // namespace tovik
