#pragma once
// CRobotLink: the editor's side of the conversation with the robot.
//
// Owns the serial port, the received text and the workers; knows the port
// settings (port number and the device it stands for), the robot's liveness,
// the command protocol, the download flow with its checks and the port
// search. It has no user interface: the handlers return the messages to
// show (CLinkResult), and what happens on other threads arrives through
// CLinkEvents. The editor's view and the command line each own one.
//
// Threads: the On* handlers, the port operations and the Run* calls belong
// to the owner's thread. The port's reader thread runs OnPortReceive; the
// download worker and the search worker run their exchanges. The received
// text has its own lock; flags are atomics. Every worker is stopped and
// joined before the object goes away.
//
// For a command line, the Run* calls do a whole flow synchronously.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "downloadhost.h"
#include "downloadsource.h"
#include "linkevents.h"
#include "portmap.h"
#include "rxtext.h"
#include "serialowner.h"
#include "serialport.h"

namespace tovik {

class CDownloadWorker;

// What a handler asks the user interface to show, in order, and whether the
// operation succeeded.
struct CLinkResult {
    bool ok = false;
    std::vector<std::string> messages;
    // The messages joined by newlines (the last word of a command-line run).
    std::string Text() const;
};

class CRobotLink : private ISerialOwner, private IDownloadHost {
public:
    static constexpr int kLivenessMs = 500; // silence after which the robot counts as gone
    static constexpr int kVersionWaitMs = 1200; // four looks 300 ms apart
    static constexpr int kSearchListenMs = 1000;
    static constexpr int kReopenMs = 2000; // a lost line is tried again at most this often

    CRobotLink();
    ~CRobotLink() override;

    // The end of the program: a search is cancelled and a download worker stopped, both
    // joined, and the port closed (its reader thread ends). Nothing is reported; the link
    // can be opened again afterwards.
    void Shutdown();
    CRobotLink(const CRobotLink&) = delete;
    CRobotLink& operator=(const CRobotLink&) = delete;

    void SetEvents(CLinkEvents events) { m_events = std::move(events); }
    CPortMap& PortMap() { return m_portMap; }
    // Another port may lead to another robot: what the last download left is unknown there.
    void SetComPort(int port)
    {
        if (m_comPort.exchange(port) != port)
            m_programBroken.store(false);
    }
    int ComPort() const { return m_comPort.load(); }
    // Time without progress after which a download gives up (the protocol
    // itself would wait for ever for a robot that went silent).
    void SetAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }

    // ---- Port settings and search
    // Opening the configured port also says that the owner wants it open: a line that goes
    // away later is closed and tried again (KeepLinkAlive). Closing ends that wish.
    CLinkResult OpenConfiguredPort();
    CLinkResult ClosePort();
    // The link watcher's care of a port the owner wants open, from its timer: a device
    // whose line went away (the adapter unplugged, the simulator ended) is closed at once,
    // and a closed port is opened again, at most every kReopenMs, so the robot is heard
    // again as soon as it is back. Nothing while a download, a search or the firmware
    // updater runs. True when the port was closed or opened. Quiet: no messages.
    bool KeepLinkAlive();
    // Serial devices came or went (an adapter plugged in or out): the next KeepLinkAlive
    // opens a wanted port at once instead of after kReopenMs.
    void DevicesChanged();
    // A click on the link picture: a port that is open but silent or whose line is gone is
    // closed and opened again; a closed one is opened.
    CLinkResult Reconnect();
    // Why the last opening failed, naming the device (permissions included).
    const std::string& PortOpenError() const { return m_openError; }
    // Tries ports 1..10 for a robot on the calling thread; reports the end
    // through searchFinished and returns whether one was found (no message).
    CLinkResult SearchPort();
    // SearchPort on a worker thread; CancelSearch ends it early.
    void StartSearch();
    void CancelSearch();
    // The answer to searchFinished: joins the worker, hides the progress,
    // returns "Comport Successfully Find!!!" or "Comport Search Fail !!!".
    CLinkResult OnSearchDone(bool found);

    // ---- Protocol
    void SendHex(std::string_view hex) { SendHex(hex, nullptr); }
    // How the robot answered the version query: with a version it accepts, with one too
    // old, not at all (nothing heard), or with bytes that are no version frame.
    enum class VersionAnswer { Accepted, TooOld, Silent, Garbled };
    // Asks the robot for its firmware version. Only a whole frame counts: AA, the version,
    // AA and the idle byte 55 the robot sends right after it. `version` receives the
    // version byte when there was one.
    VersionAnswer QueryRobotVersion(int* version = nullptr);
    // RUN and STOP: refused like a download when the robot does not answer its version;
    // a robot that falls silent right after the command is reported, as it may not have
    // taken it. RUN after a download that failed (its verification, say) is refused: the
    // robot holds no valid program and would do nothing.
    CLinkResult OnRun() { return RunOrStop(true); }
    // A download into the robot on this port began and failed, and none succeeded since.
    bool ProgramBroken() const { return m_programBroken.load(); }
    CLinkResult OnStop() { return RunOrStop(false); }
    // A byte for the firmware updater: written, then a 1 ms pause.
    void OnWriteByte(uint8_t byte);
    // While set, received chunks go to `receiver` (count, bytes at 1..count)
    // instead of the protocol; an empty function ends firmware mode.
    void SetFirmwareReceiver(std::function<void(int count, const unsigned char* bytes)> receiver);
    // The 200 ms liveness tick.
    void OnLinkTimer();
    // Waits until a byte has been heard from the robot; true when it was.
    bool WaitRobotHeard(std::chrono::milliseconds timeout);

    // ---- Download
    // DOWN: checks, version, compilation, size rule, padding, then the worker.
    // ok when the download runs; otherwise the messages say why not.
    CLinkResult OnDown(IDownloadSource& source);
    // The answer to downloadFinished (and Cancel of the progress display with
    // false): ends the worker, returns the final message.
    CLinkResult OnDownloadDone(bool success);

    // ---- Whole flows for a command line (blocking)
    // Opens the configured port when it is closed and waits up to a second
    // for the robot's idle bytes.
    CLinkResult Connect();
    // DOWN to the end: percent 0..100 through `progress` (from this thread);
    // *cancel ends it as Cancel would.
    CLinkResult RunDownload(IDownloadSource& source, const std::function<void(int percent)>& progress = {},
                            const std::atomic<bool>* cancel = nullptr);
    // The robot's version as docs/robot.md writes it: two hex digits ("0F").
    CLinkResult RunVersion(std::string& version);
    CLinkResult RunCommand(bool run);
    CLinkResult RunSearch();
    // Port numbers 1..10 (more when the system has more devices) and devices.
    std::vector<std::pair<int, std::string>> Ports() const;

    // ---- State
    bool IsPortOpen() const { return m_portOpen.load(); }
    bool IsRobotHeard() const { return m_robotHeard.load(); }
    bool IsDownloading() const { return m_downloading.load(); }
    bool IsSearching() const { return m_searching.load(); }
    bool HasDownloadWorker() const;
    std::atomic<int32_t>& Progress() override { return m_compiledCount; }
    const std::vector<std::string>& Image() const { return m_image; }

private:
    // ISerialOwner, on the reader thread.
    void OnPortReceive(const uint8_t* bytes, int count) override;
    void OnPortLost() override;
    // IDownloadHost, on the download worker.
    bool PortUsable() override;
    void SendHex(std::string_view hex, const std::atomic<bool>* cancel) override;
    CRxText& RxText() override { return m_rxText; }
    void ProgressLine(int line, const std::string& text) override;
    void ProgressRange(int maximum) override;
    void DownloadFinished(bool success, const std::string& why) override;

    CLinkResult RunOrStop(bool run);
    // Whether the robot is still heard within kLivenessMs of a command that has no answer.
    bool HeardAfterSending();
    // The messages for a robot that was not accepted.
    CLinkResult Refused(VersionAnswer answer, int version) const;
    CLinkResult PortAlreadyOpen() const;
    void StopWorker();
    void EndDownloadState();
    // Closes the device without changing what the owner wants.
    void CloseDevice();
    void RefreshIndicator();
    void ProgressShow(bool show, int mode);
    bool OpenPort(int port);
    bool SleepUnlessCancelled(std::chrono::milliseconds time);

    CSerialPort m_port;
    CPortMap m_portMap;
    CLinkEvents m_events;
    CRxText m_rxText;
    std::atomic<bool> m_portOpen{false};
    std::atomic<bool> m_robotHeard{false};
    std::atomic<int64_t> m_lastRxTime{0}; // steady clock, ms
    std::atomic<uint64_t> m_heardBytes{0}; // every byte received since the link was made
    std::atomic<bool> m_downloading{false};
    std::atomic<bool> m_programBroken{false};
    std::atomic<bool> m_searching{false};
    std::atomic<bool> m_keepOpen{false}; // the owner wants the port open
    int64_t m_lastReopen = 0; // steady clock, ms; the owner's thread only
    std::atomic<int> m_comPort{1};
    std::atomic<int32_t> m_compiledCount{0};
    std::atomic<int> m_progressMax{0}; // the progress display's range, for RunDownload
    std::atomic<bool> m_verifying{false}; // line 2 shows the verification
    std::vector<std::string> m_image;
    std::string m_openError;
    std::mutex m_failMutex;
    std::string m_failReason; // why the last download failed, from the worker
    std::chrono::milliseconds m_answerTimeout{3000};

    mutable std::mutex m_workerMutex; // the worker pointer, seen by the reader thread
    std::unique_ptr<CDownloadWorker> m_downloadThread;
    std::unique_ptr<CDownloadWorker> m_retiredWorker; // ended from its own thread; joined later

    std::mutex m_firmwareMutex;
    std::function<void(int, const unsigned char*)> m_firmwareReceiver;
    std::atomic<bool> m_firmwareMode{false};

    std::thread m_searchThread;
    std::atomic<bool> m_searchCancel{false};

    // The end of the current download for the blocking RunDownload.
    std::mutex m_doneMutex;
    std::condition_variable m_doneChanged;
    int m_doneResult = -1; // -1 running, 0 failure, 1 success
};

} // namespace tovik
