#pragma once
// IDownloadSource: what the download flow needs from the program: its three
// checks and its compilation into image entries. The editor and the command
// line hand one to CRobotLink::OnDown; the program and the compiler stay
// theirs. CFixedImageSource serves an image that is already compiled.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tovik {

// The structure check's answer: the chip count, or 0 with the message that
// refuses the program.
struct CDownloadCheck {
    int chipCount = 0;
    std::string message;
};

class IDownloadSource {
public:
    virtual ~IDownloadSource() = default;
    virtual CDownloadCheck CheckProgram() = 0;
    virtual bool RebuildVariables() = 0; // false: "Variable Define Error !!!"
    virtual bool CheckVariableUse() = 0; // false: "Undefined Variable Error !!!"
    // After a failed CheckVariableUse: which chip or name fails it (may be empty).
    virtual std::string VariableUseProblem() { return {}; }
    // The image as two-digit upper-case hex entries, not padded yet; the
    // source counts its progress in `compiledCount`.
    virtual std::vector<std::string> CompileImage(std::atomic<int32_t>& compiledCount) = 0;
};

} // namespace tovik
