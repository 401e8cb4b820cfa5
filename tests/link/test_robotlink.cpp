// CRobotLink against the robot simulator over a real pseudo-terminal: the
// download and its failures, the version check, RUN and STOP, Cancel, the
// checks of DOWN in their order, the port operations and the port search.
#include <gtest/gtest.h>

#include <ostream>

#include "core/robotconst.h"
#include "link/fixedimagesource.h"
#include "link/linkmessages.h"
#include "link/robotlink.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;
using linktest::SimProcess;
using linktest::TempDir;

std::vector<std::string> Entries(const std::string& spaced)
{
    std::vector<std::string> entries;
    for (size_t i = 0; i + 1 < spaced.size(); i += 3)
        entries.push_back(spaced.substr(i, 2));
    return entries;
}

// 19 entries: VAR A = 5, then port 1 on for 0.1 s, port 2 on for 0.1 s.
const std::vector<std::string> kSmallImage =
    Entries("01 00 03 50 00 05 12 01 02 01 13 01 12 02 02 01 13 02 1F");

// The EEPROM file's bytes, in order.
std::vector<std::string> EepromBytes(const std::string& text)
{
    std::vector<std::string> bytes;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        bytes.push_back(word);
    return bytes;
}

class LinkWithSim : public ::testing::Test {
protected:
    // Starts the simulator on port 1 (ports 2..10 stand for no device).
    void StartSim(std::vector<std::string> extra = {})
    {
        extra.insert(extra.end(), {"--eeprom-out", dir / "eeprom.hex"});
        sim = std::make_unique<SimProcess>(dir / "robot", dir / "sim.log", extra);
        ASSERT_TRUE(sim->Ready());
        link.PortMap() = CPortMap(dir / "nosys", dir / "nodev");
        link.PortMap().SetDevice(1, dir / "robot");
        link.SetComPort(1);
    }

    TempDir dir;
    std::unique_ptr<SimProcess> sim;
    CRobotLink link;
};

TEST_F(LinkWithSim, DownloadSucceedsAndTheEepromHoldsThePaddedImage)
{
    StartSim();
    std::vector<int> percents;
    CFixedImageSource source(kSmallImage);
    const CLinkResult result = link.RunDownload(source, [&](int p) { percents.push_back(p); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.Text(), LinkMsg::DownloadOk);
    EXPECT_FALSE(link.IsDownloading());
    EXPECT_FALSE(link.HasDownloadWorker());

    std::vector<std::string> padded = kSmallImage;
    padded.resize(32, "00");
    EXPECT_EQ(link.Image(), padded);
    ASSERT_TRUE(sim->WaitLog("LINK VERIFY_OK"));
    const std::vector<std::string> eeprom = EepromBytes(linktest::ReadFile(dir / "eeprom.hex"));
    ASSERT_EQ(eeprom.size(), 512u);
    EXPECT_EQ(std::vector<std::string>(eeprom.begin(), eeprom.begin() + 32), padded);
    EXPECT_EQ(eeprom[32], "FF"); // beyond the image: untouched
    EXPECT_TRUE(sim->LogHas("LINK SIZE 32"));
    EXPECT_TRUE(sim->LogHas("LINK STORED 32"));

    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);

    // RUN starts the stored program, STOP reaches the robot too.
    EXPECT_TRUE(link.OnRun().ok);
    ASSERT_TRUE(sim->WaitLog("PORT_OFF 02"));
    EXPECT_TRUE(sim->LogHas("PORT_ON 01"));
    EXPECT_TRUE(link.OnStop().ok);
    EXPECT_TRUE(sim->WaitLog("LINK STOP"));
}

TEST_F(LinkWithSim, AFullSizeImageIsPaddedTo512AndDownloaded)
{
    StartSim();
    std::vector<std::string> image(511, "12");
    image.front() = "01";
    image.back() = "1F";
    CFixedImageSource source(image);
    const CLinkResult result = link.RunDownload(source);
    EXPECT_EQ(result.Text(), LinkMsg::DownloadOk);
    ASSERT_EQ(link.Image().size(), 512u);
    EXPECT_EQ(link.Image().back(), "00");
    ASSERT_TRUE(sim->WaitLog("LINK VERIFY_OK"));
    const std::vector<std::string> eeprom = EepromBytes(linktest::ReadFile(dir / "eeprom.hex"));
    EXPECT_EQ(eeprom, link.Image());
}

TEST_F(LinkWithSim, ACorruptedReadBackIsReportedToTheRobotAndTheUser)
{
    StartSim({"--corrupt-readback"});
    CFixedImageSource source(kSmallImage);
    // The simulator spoils the last byte of the image (address 1F, sent as 00).
    EXPECT_EQ(
        link.RunDownload(source).Text(),
        "DownLoad Fail !!!\r\n\r\nThe image read back differs at address 001F: 00 was sent, FF came back.");
    EXPECT_TRUE(sim->WaitLog("LINK VERIFY_FAIL"));
    EXPECT_FALSE(link.IsDownloading());
}

TEST_F(LinkWithSim, ASilentRobotIsAConnectionError)
{
    StartSim({"--silent"});
    CFixedImageSource source(kSmallImage);
    EXPECT_EQ(link.RunDownload(source).Text(), LinkMsg::ConnectionError);
    EXPECT_TRUE(link.IsPortOpen());
    EXPECT_FALSE(link.IsRobotHeard());
    EXPECT_FALSE(link.IsDownloading());
    EXPECT_EQ(link.OnRun().Text(), LinkMsg::ConnectionError);
}

struct VersionCase {
    const char* version;
    bool accepted;
    const char* shown; // as docs/robot.md writes versions
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.version; }

class LinkVersion : public LinkWithSim, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LinkVersion, IsCheckedAgainstTheLowestAccepted)
{
    StartSim({"--version", GetParam().version});
    std::string version;
    const CLinkResult result = link.RunVersion(version);
    EXPECT_EQ(result.ok, GetParam().accepted) << result.Text();
    EXPECT_EQ(version, GetParam().shown);
    CFixedImageSource source(kSmallImage);
    const CLinkResult download = link.RunDownload(source);
    const std::string refused = std::string(LinkMsg::RobotVersion) +
        "\r\n\r\nThe robot's firmware is version " + GetParam().shown + "; Tovik needs 0F or newer.";
    EXPECT_EQ(result.Text(), GetParam().accepted ? "" : refused);
    EXPECT_EQ(download.Text(), GetParam().accepted ? LinkMsg::DownloadOk : refused);
    if (!GetParam().accepted) {
        EXPECT_FALSE(sim->LogHas("LINK DOWNLOAD"));
    }
}

INSTANTIATE_TEST_SUITE_P(Link, LinkVersion,
                         ::testing::Values(VersionCase{"0E", false, "0E"}, VersionCase{"0F", true, "0F"},
                                           VersionCase{"1A", true, "1A"}),
                         [](const auto& info) { return std::string(info.param.version); });

// Runs a download on this thread while `during` acts on the robot from
// another one; returns the result and how long after `during` it came.
CLinkResult DownloadWhile(CRobotLink& link, IDownloadSource& source, const std::function<void()>& during,
                          std::chrono::steady_clock::duration& afterwards)
{
    std::chrono::steady_clock::time_point acted{};
    std::thread other([&] {
        during();
        acted = std::chrono::steady_clock::now();
    });
    CLinkResult result = link.RunDownload(source);
    const auto ended = std::chrono::steady_clock::now();
    other.join();
    afterwards = ended - acted;
    return result;
}

TEST_F(LinkWithSim, ARobotKilledMidDownloadFailsAndLeavesNoThread)
{
    const int before = linktest::ThreadCount();
    StartSim();
    CFixedImageSource source(std::vector<std::string>(200, "12"));
    std::chrono::steady_clock::duration afterwards{};
    const CLinkResult result = DownloadWhile(
        link, source,
        [&] {
            ASSERT_TRUE(sim->WaitLog("LINK PAGE 1"));
            sim->Stop(SIGKILL);
        },
        afterwards);
    EXPECT_EQ(result.Text(), "DownLoad Fail !!!\r\n\r\nThe line to the robot was lost.");
    EXPECT_LT(afterwards, std::chrono::seconds(10)); // the line's hang-up ends it at once
    EXPECT_FALSE(link.HasDownloadWorker());
    link.ClosePort();
    EXPECT_EQ(linktest::ThreadCount(), before);
}

TEST_F(LinkWithSim, ARobotThatFallsSilentMidDownloadFailsWithinSeconds)
{
    StartSim({"--drop-after", "40"}); // 3 + 2 + one page and a half, counting the version query
    CFixedImageSource source(std::vector<std::string>(64, "12"));
    std::chrono::steady_clock::duration afterwards{};
    const CLinkResult result = DownloadWhile(
        link, source, [&] { ASSERT_TRUE(sim->WaitLog("LINK DROPPED")); }, afterwards);
    // The robot took the version query and 37 bytes of the download; the worker sent the
    // second page whole before it waited in vain.
    EXPECT_EQ(result.Text(),
              "DownLoad Fail !!!\r\n\r\nNo answer from the robot since byte 39 of the download.");
    EXPECT_LT(afterwards, std::chrono::seconds(15)); // the 3 s answer time-out, with room
    EXPECT_FALSE(link.HasDownloadWorker());
}

TEST_F(LinkWithSim, CancelEndsTheDownloadAndTheNextStartsFresh)
{
    StartSim();
    ASSERT_TRUE(link.Connect().ok);
    CFixedImageSource big(std::vector<std::string>(256, "12"));
    ASSERT_TRUE(link.OnDown(big).ok);
    EXPECT_TRUE(link.IsDownloading());
    EXPECT_EQ(link.OnDown(big).Text(), LinkMsg::CurrentDownload); // DOWN again while busy
    ASSERT_TRUE(sim->WaitLog("LINK PAGE 0"));
    const CLinkResult cancelled = link.OnDownloadDone(false); // Cancel in the progress display
    EXPECT_EQ(cancelled.Text(), "DownLoad Fail !!!\r\n\r\nCancelled.");
    EXPECT_FALSE(link.IsDownloading());
    EXPECT_FALSE(link.HasDownloadWorker());
    EXPECT_TRUE(link.OnDownloadDone(false).messages.empty()); // a late second notice says nothing

    // The robot gives up on the broken exchange after a quiet while and idles again.
    ASSERT_TRUE(sim->WaitLog("LINK TIMEOUT"));
    CFixedImageSource small(kSmallImage);
    EXPECT_EQ(link.RunDownload(small).Text(), LinkMsg::DownloadOk);
    EXPECT_TRUE(sim->WaitLog("LINK SIZE 32"));
}

// A program source that records which checks ran and refuses at one of them.
class CheckingSource : public IDownloadSource {
public:
    explicit CheckingSource(int refuseAt) : m_refuseAt(refuseAt) {}
    CDownloadCheck CheckProgram() override
    {
        calls += "C";
        return m_refuseAt == 1 ? CDownloadCheck{0, "Empty Program !!!"} : CDownloadCheck{5, {}};
    }
    bool RebuildVariables() override
    {
        calls += "R";
        return m_refuseAt != 2;
    }
    bool CheckVariableUse() override
    {
        calls += "V";
        return m_refuseAt != 3;
    }
    std::vector<std::string> CompileImage(std::atomic<int32_t>& count) override
    {
        calls += "I";
        count.store(5);
        return m_refuseAt == 4 ? std::vector<std::string>(512, "00") : kSmallImage;
    }
    std::string calls;

private:
    int m_refuseAt;
};

struct CheckCase {
    const char* name;
    int refuseAt;
    std::string message;
    std::string calls;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class LinkDownChecks : public LinkWithSim, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(LinkDownChecks, StopAtTheFirstFailureWithItsMessage)
{
    StartSim();
    ASSERT_TRUE(link.Connect().ok);
    std::vector<int> ranges;
    CLinkEvents events;
    events.progressRange = [&](int maximum) { ranges.push_back(maximum); };
    link.SetEvents(events);
    CheckingSource source(GetParam().refuseAt);
    const CLinkResult result = link.OnDown(source);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Text(), GetParam().message);
    EXPECT_EQ(source.calls, GetParam().calls);
    EXPECT_FALSE(link.IsDownloading());
    EXPECT_FALSE(link.HasDownloadWorker());
    // The robot is asked for its version only after the program's checks.
    EXPECT_EQ(sim->LogHas("LINK VERSION"), GetParam().refuseAt == 4);
    if (GetParam().refuseAt == 4) {
        EXPECT_EQ(ranges, std::vector<int>{8 * (5 - 2)});
    }
    EXPECT_FALSE(sim->LogHas("LINK DOWNLOAD"));
}

INSTANTIATE_TEST_SUITE_P(Link, LinkDownChecks,
                         ::testing::Values(CheckCase{"EmptyProgram", 1, "Empty Program !!!", "C"},
                                           CheckCase{"VariableDefine", 2, LinkMsg::VariableDefine, "CR"},
                                           CheckCase{"UndefinedVariable", 3, LinkMsg::UndefinedVariable,
                                                     "CRV"},
                                           CheckCase{"EepromOverflow", 4, LinkMsg::EepromOverflow, "CRVI"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkWithSim, DownWithoutAnOpenPortIsAConnectionError)
{
    CheckingSource source(0);
    EXPECT_EQ(link.OnDown(source).Text(), LinkMsg::ConnectionError);
    EXPECT_EQ(source.calls, "");
}

TEST_F(LinkWithSim, OpeningAnOpenPortAsksToCloseItFirst)
{
    StartSim();
    ASSERT_TRUE(link.OpenConfiguredPort().ok);
    const CLinkResult again = link.OpenConfiguredPort();
    EXPECT_FALSE(again.ok);
    ASSERT_EQ(again.messages.size(), 2u);
    EXPECT_EQ(again.messages[0], "Already Port No.1 Opened !!! (" + (dir / "robot") + ")");
    EXPECT_EQ(again.messages[1], LinkMsg::CloseAndRetry);
    EXPECT_EQ(link.SearchPort().messages, again.messages);
    EXPECT_TRUE(link.ClosePort().ok);
    EXPECT_FALSE(link.IsPortOpen());
    EXPECT_TRUE(link.OpenConfiguredPort().ok);
    EXPECT_TRUE(link.WaitRobotHeard(std::chrono::seconds(20)));
}

TEST_F(LinkWithSim, LivenessClearsAfterHalfASecondOfSilence)
{
    StartSim();
    ASSERT_TRUE(link.Connect().ok);
    ASSERT_TRUE(link.IsRobotHeard());
    link.OnLinkTimer();
    EXPECT_TRUE(link.IsRobotHeard()); // idle bytes every 50 ms
    sim->Signal(SIGSTOP); // the robot freezes
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CRobotLink::kLivenessMs));
    link.OnLinkTimer();
    EXPECT_FALSE(link.IsRobotHeard());
    sim->Stop(SIGKILL);
}

TEST_F(LinkWithSim, SearchFindsTheRobotBehindPortsThatDoNotExist)
{
    StartSim();
    link.PortMap().SetDevice(1, dir / "none1");
    link.PortMap().SetDevice(2, dir / "none2");
    link.PortMap().SetDevice(3, dir / "robot");
    bool reported = false, found = false;
    CLinkEvents events;
    events.searchFinished = [&](bool f) {
        reported = true;
        found = f;
    };
    link.SetEvents(events);
    const CLinkResult result = link.RunSearch();
    EXPECT_EQ(result.Text(), LinkMsg::SearchOk);
    EXPECT_TRUE(reported && found);
    EXPECT_EQ(link.ComPort(), 3);
    EXPECT_TRUE(link.IsPortOpen());
    EXPECT_FALSE(link.IsSearching());
}

TEST_F(LinkWithSim, SearchWithoutARobotFailsAndClosesThePort)
{
    StartSim({"--silent"}); // a port that opens but never speaks
    const CLinkResult result = link.RunSearch();
    EXPECT_EQ(result.Text(), LinkMsg::SearchFail);
    EXPECT_FALSE(link.IsPortOpen());
    EXPECT_EQ(link.ComPort(), 1);
}

TEST_F(LinkWithSim, CancelEndsASearchInTheBackground)
{
    StartSim({"--silent"});
    for (int port = 1; port <= CPortMap::kSearchPorts; ++port)
        link.PortMap().SetDevice(port, dir / "robot");
    const int before = linktest::ThreadCount();
    std::atomic<int> reports{0};
    std::atomic<bool> found{true};
    CLinkEvents events;
    events.searchFinished = [&](bool f) {
        found = f;
        ++reports;
    };
    link.SetEvents(events);
    link.StartSearch();
    ASSERT_TRUE(linktest::WaitFor([&] { return link.IsPortOpen(); }));
    link.CancelSearch();
    ASSERT_TRUE(linktest::WaitFor([&] { return reports.load() > 0; }, std::chrono::seconds(5)));
    EXPECT_FALSE(found.load());
    EXPECT_EQ(link.OnSearchDone(false).Text(), LinkMsg::SearchFail);
    EXPECT_EQ(reports.load(), 1);
    EXPECT_FALSE(link.IsPortOpen());
    EXPECT_EQ(linktest::ThreadCount(), before);
}

} // namespace
