#pragma once
// IDownloadHost: what the download worker uses of its owner (CRobotLink): the
// line, the received text, the progress display and the end notice. A test
// can put a fake behind it and drive the worker's states step by step.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovik {

class CRxText;

class IDownloadHost {
public:
    virtual ~IDownloadHost() = default;
    virtual bool PortUsable() = 0;
    // Writes the bytes spelled by the hex pairs one at a time with the
    // protocol's pause after each; stops early when *cancel becomes true.
    virtual void SendHex(std::string_view hex, const std::atomic<bool>* cancel) = 0;
    virtual CRxText& RxText() = 0;
    virtual std::atomic<int32_t>& Progress() = 0;
    virtual void ProgressLine(int line, const std::string& text) = 0;
    virtual void ProgressRange(int maximum) = 0;
    // The end of the exchange: success, or failure and why (a FailReason text). Called
    // once per download.
    virtual void DownloadFinished(bool success, const std::string& why) = 0;
};

} // namespace tovik
