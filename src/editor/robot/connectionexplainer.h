#pragma once
// CConnectionExplainer: the connection doctor's answer in the user's language. The robot
// controller puts its sentence under "RS232 Connection Error!!!"; the port dialog's Why?
// button shows the sentence and the teacher's fix. Owns nothing; every call reads the
// system afresh.

#include <QString>
#include <string>
#include <vector>

#include "link/connectiondoctor.h"

namespace tovik {

class CConnectionExplainer {
public:
    // Why the robot on `device` (empty: the port stands for none) is not heard, given what
    // asking it gave.
    static CDiagnosis Diagnose(const std::string& device, RobotProbe probe);
    // `format` translated in `context`, its %1..%9 filled from `args` (a missing one is empty).
    static QString Filled(const char* context, const char* format, const std::vector<std::string>& args);
    // The sentence for the pupil, translated.
    static QString Pupil(const CDiagnosis& diagnosis);
    // The sentence, then "For the teacher:" and the fix, translated.
    static QString Details(const CDiagnosis& diagnosis);
    // `message` with the doctor's sentence as its second line when it is the link's
    // connection error; any other message unchanged.
    static QString WithReason(const std::string& message, const std::string& device,
                              const std::vector<std::string>& messages);
};

} // namespace tovik
