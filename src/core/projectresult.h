#pragma once
// CProjectResult: how a project operation (load, open, save) ended, with the system's
// messages to show, in order. Failures are values; the GUI decides how to show them and
// the command line prints them.

#include <string>
#include <vector>

namespace tovik {

struct CProjectResult {
    enum Outcome { Done, Ignored, Failed };
    Outcome outcome = Done;
    std::vector<std::string> messages;
    // What was wrong, in one sentence, for the line under "File Loading Error !!!" (a load
    // that failed); empty otherwise.
    std::string reason;

    bool Ok() const { return outcome == Done; }
    static CProjectResult Fail(std::string message = {})
    {
        CProjectResult r;
        r.outcome = Failed;
        if (!message.empty())
            r.messages.push_back(std::move(message));
        return r;
    }
};

} // namespace tovik
