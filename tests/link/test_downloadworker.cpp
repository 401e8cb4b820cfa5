// The download exchange's states driven step by step against a fake host: what
// it sends, when it waits, and every way it fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <ostream>

#include "core/robotconst.h"
#include "link/downloadexchange.h"
#include "link/downloadhost.h"
#include "link/downloadworker.h"
#include "link/linkmessages.h"
#include "link/rxtext.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;

// Records everything the exchange sends and reports; the mutex guards the containers because
// CDownloadWorker calls in from its own thread while the test polls.
class FakeHost : public IDownloadHost {
public:
    bool PortUsable() override { return usable.load(); }
    // The stop flag is ignored; each chunk is stored whole so TakeSent can join them.
    void SendHex(std::string_view hex, const std::atomic<bool>*) override
    {
        std::lock_guard lock(mutex);
        sent.emplace_back(hex);
    }
    CRxText& RxText() override { return rx; }
    std::atomic<int32_t>& Progress() override { return progress; }
    void ProgressLine(int line, const std::string& text) override
    {
        std::lock_guard lock(mutex);
        lines[line] = text;
    }
    // range is written without the lock; only the single-threaded step tests read it.
    void ProgressRange(int maximum) override { range = maximum; }
    void DownloadFinished(bool success, const std::string& why) override
    {
        std::lock_guard lock(mutex);
        results.push_back(success);
        reasons.push_back(why);
    }

    // What was sent since the last call, joined.
    std::string TakeSent()
    {
        std::lock_guard lock(mutex);
        std::string all;
        for (const auto& s : sent)
            all += s;
        sent.clear();
        return all;
    }
    // Returns a copy taken under the lock, so WaitFor can poll it while the worker thread appends.
    std::vector<bool> Results()
    {
        std::lock_guard lock(mutex);
        return results;
    }

    std::mutex mutex;
    std::atomic<bool> usable{true};
    CRxText rx;
    std::atomic<int32_t> progress{0};
    std::vector<std::string> sent;
    std::string lines[3];
    int range = 0;
    std::vector<bool> results;
    std::vector<std::string> reasons;
};

// Takes two characters every three, skipping the separating spaces; "01 00 03" has size 8 and
// gives three entries, and i + 1 < size stops before a lone trailing character.
std::vector<std::string> Entries(const std::string& spaced)
{
    std::vector<std::string> entries;
    for (size_t i = 0; i + 1 < spaced.size(); i += 3)
        entries.push_back(spaced.substr(i, 2));
    return entries;
}

// Stops at the end of entries, so a count reaching past it gives a shorter text instead of
// throwing.
std::string Joined(const std::vector<std::string>& entries, size_t from, size_t count)
{
    std::string text;
    for (size_t i = from; i < from + count && i < entries.size(); ++i)
        text += entries[i];
    return text;
}

// Sums 16 entries starting at from and keeps the low byte; sums of 0x1E2 and 0xE2 both give "E2".
// It needs 16 entries from from, with no bounds check.
std::string Checksum(const std::vector<std::string>& entries, size_t from)
{
    unsigned sum = 0;
    for (size_t i = from; i < from + 16; ++i)
        sum += static_cast<unsigned>(std::stoul(entries[i], nullptr, 16));
    char text[4];
    std::snprintf(text, sizeof text, "%02X", sum & 0xFF);
    return text;
}

// The LOOP example: 32 entries, two pages.
const std::vector<std::string> kImage = Entries(
    "01 00 03 50 00 00 50 00 05 60 50 10 00 51 10 54 03 41 03 00 1C 12 01 4C 10 03 00 0F 61 1F 00 00");

class DownloadWorkerSteps : public ::testing::Test {
protected:
    using State = CDownloadExchange::State;

    // Appends the robot's bytes (hex text) as the receive handler would, then
    // takes one step.
    void Answer(const std::string& hex)
    {
        // Two hex characters make one byte; an odd trailing character is dropped.
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        host.rx.Append(bytes.data(), static_cast<int>(bytes.size()), true);
        // Exactly one step per answer, which lets the tests see each state as it is reached.
        exchange.Step();
    }

    // Runs the exchange up to the point where the read-back is expected.
    void UpToReadBack()
    {
        // The first step sends the begin command; the four acknowledgements then move it through
        // size, both pages and the verify command, and the marker leaves it waiting for the
        // read-back.
        exchange.Step();
        Answer(TOVIK_ROBOT_ACK);
        Answer(TOVIK_ROBOT_ACK);
        Answer(TOVIK_ROBOT_ACK);
        Answer(TOVIK_ROBOT_ACK);
        Answer(TOVIK_VERIFY_MARK);
        // ASSERT inside a void helper only returns from the helper, so a failure here still lets
        // the calling test run on.
        ASSERT_EQ(exchange.GetState(), State::Compare);
        host.TakeSent();
    }

    FakeHost host;
    std::atomic<bool> stop{false};
    // Declared after host and stop because members are built in declaration order and the exchange
    // is constructed with both.
    CDownloadExchange exchange{host, kImage, stop};
};

TEST_F(DownloadWorkerSteps, SendsSizePagesAndChecksumsThenVerifies)
{
    exchange.Step();
    EXPECT_EQ(host.TakeSent(), TOVIK_CMD_DOWNLOAD);
    EXPECT_EQ(host.lines[1], LinkMsg::Downloading);
    // The 32 image entries plus 6.
    EXPECT_EQ(host.range, 32 + 6);

    Answer("55" TOVIK_ROBOT_ACK); // the idle byte in front is dropped
    // The 32 entries as a four-digit hex size.
    EXPECT_EQ(host.TakeSent(), "0020");

    Answer(TOVIK_ROBOT_ACK);
    // Each page is 16 entries followed by their checksum, 17 bytes in all.
    EXPECT_EQ(host.TakeSent(), Joined(kImage, 0, 16) + Checksum(kImage, 0));
    EXPECT_EQ(exchange.GetState(), State::Pages);
    Answer(TOVIK_ROBOT_ACK);
    EXPECT_EQ(host.TakeSent(), Joined(kImage, 16, 16) + Checksum(kImage, 16));
    EXPECT_EQ(exchange.GetState(), State::BeginVerify);
    // 34, two more than the image's 32 entries; the checksum bytes are not counted.
    EXPECT_EQ(host.progress.load(), 2 + 32);

    Answer(TOVIK_ROBOT_ACK);
    EXPECT_EQ(host.TakeSent(), TOVIK_CMD_VERIFY);
    EXPECT_EQ(host.lines[2], LinkMsg::Verifying);
    // Progress starts again from zero for the verify pass.
    EXPECT_EQ(host.progress.load(), 0);

    Answer(TOVIK_VERIFY_MARK);
    EXPECT_EQ(host.TakeSent(), TOVIK_CMD_GO_ON);

    // The read-back arrives in pieces; the marker stayed at the front.
    const std::string frame = Joined(kImage, 0, 32) + TOVIK_VERIFY_MARK;
    // 64 image characters plus the marker; after the first 60 characters the frame is still
    // incomplete and the state stays Compare.
    Answer(frame.substr(0, 20));
    Answer(frame.substr(20, 40));
    EXPECT_EQ(exchange.GetState(), State::Compare);
    Answer(frame.substr(60));
    EXPECT_EQ(host.TakeSent(), TOVIK_CMD_GO_ON);
    EXPECT_EQ(host.progress.load(), 32);
    EXPECT_EQ(exchange.GetState(), State::Done);

    Answer(TOVIK_ROBOT_ACK);
    // The final acknowledgement reports success and returns the exchange to Begin.
    EXPECT_EQ(host.Results(), std::vector<bool>{true});
    EXPECT_EQ(exchange.GetState(), State::Begin);
}

TEST_F(DownloadWorkerSteps, WaitsWhileNoWholeAnswerIsThere)
{
    exchange.Step();
    host.TakeSent();
    Answer("55"); // a lone idle byte
    // Six hex characters make one answer, so two bytes are not enough and nothing is sent.
    Answer("5A06"); // two thirds of an answer
    EXPECT_EQ(exchange.GetState(), State::Size);
    EXPECT_EQ(host.TakeSent(), "");
    Answer("F9");
    EXPECT_EQ(exchange.GetState(), State::Pages);
}

// Only the last entry changes, at index 31, which the message shows as address 001F.
TEST_F(DownloadWorkerSteps, AReadBackDifferingInItsLastByteSendsVerificationFailed)
{
    UpToReadBack();
    std::vector<std::string> wrong = kImage;
    wrong.back() = "01";
    Answer(Joined(wrong, 0, 32) + TOVIK_VERIFY_MARK);
    EXPECT_EQ(host.TakeSent(), TOVIK_CMD_VERIFY_FAIL);
    EXPECT_EQ(host.Results(), std::vector<bool>{false});
    EXPECT_EQ(host.reasons.back(),
              "The image read back differs at address 001F: " + kImage.back() + " was sent, 01 came back.");
    // The receive text is emptied after the failure.
    EXPECT_EQ(host.rx.Text(), "");
}

TEST_F(DownloadWorkerSteps, ImageBytesSpellingTheMarkerDoNotEndTheFrameEarly)
{
    std::vector<std::string> image = kImage;
    image[29] = "5A"; // the last three bytes spell VerifyMark
    image[30] = "16";
    image[31] = "E9";
    CDownloadExchange marked(host, image, stop);
    marked.Step();
    // These answers are appended as text through With instead of through Append.
    for (const char* answer :
         {TOVIK_ROBOT_ACK, TOVIK_ROBOT_ACK, TOVIK_ROBOT_ACK, TOVIK_ROBOT_ACK, TOVIK_VERIFY_MARK}) {
        host.rx.With([&](std::string& t) { return t += answer; });
        marked.Step();
    }
    host.TakeSent();
    // Marker and the image without its closing marker: not complete yet.
    host.rx.With([&](std::string& t) { return t += Joined(image, 0, 32); });
    // Bytes at the image's end that equal the marker must not close the frame; the real closing
    // marker still has to follow.
    marked.Step();
    EXPECT_EQ(host.TakeSent(), "");
    host.rx.With([&](std::string& t) { return t += TOVIK_VERIFY_MARK; });
    marked.Step();
    EXPECT_EQ(host.TakeSent(), TOVIK_CMD_GO_ON);
}

TEST_F(DownloadWorkerSteps, AnIncompleteReadBackFailsOnThe21stLook)
{
    UpToReadBack();
    Answer(Joined(kImage, 0, 32)); // 2n + 6 characters, no closing marker
    // Answer's step is the first look, so after this loop kMaxRetries looks have passed with no
    // result; the next step is the one that fails.
    for (int look = 1; look < CDownloadExchange::kMaxRetries; ++look)
        exchange.Step();
    EXPECT_TRUE(host.Results().empty());
    EXPECT_EQ(exchange.Retries(), CDownloadExchange::kMaxRetries);
    exchange.Step();
    EXPECT_EQ(host.Results(), std::vector<bool>{false});
    EXPECT_EQ(host.reasons.back(), LinkMsg::FailReason::Incomplete);
}

struct WrongAnswerCase {
    const char* name;
    int acksFirst; // good acknowledgements before the wrong answer
    std::string answer; // what comes instead
    std::string reason; // the line under "DownLoad Fail !!!"
};

void PrintTo(const WrongAnswerCase& c, std::ostream* os) { *os << c.name; }

class DownloadWorkerWrongAnswer : public DownloadWorkerSteps,
                                  public ::testing::WithParamInterface<WrongAnswerCase> {};

TEST_P(DownloadWorkerWrongAnswer, FailsTheStep)
{
    exchange.Step();
    // acksFirst picks the step that gets the wrong answer: 0 the begin command, 1 the size, 2 and
    // 3 the pages, 4 the verify command. The bytes named in the reasons add up as 3, then +2 = 5,
    // +17 = 22, +17 = 39, +3 = 42.
    for (int i = 0; i < GetParam().acksFirst; ++i)
        Answer(TOVIK_ROBOT_ACK);
    host.TakeSent();
    Answer(GetParam().answer);
    EXPECT_EQ(host.Results(), std::vector<bool>{false});
    EXPECT_EQ(host.reasons.back(), GetParam().reason);
    EXPECT_EQ(exchange.GetState(), State::Begin);
    // A failure resets both the state and the page counter.
    EXPECT_EQ(exchange.Page(), 0);
    // Finished: a later message starts nothing new.
    Answer(TOVIK_ROBOT_ACK);
    // A finished exchange neither sends nor reports again.
    exchange.Step();
    EXPECT_EQ(host.TakeSent(), "");
    EXPECT_EQ(host.Results().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Link, DownloadWorkerWrongAnswer,
    ::testing::Values(WrongAnswerCase{"RefusedBegin", 0, TOVIK_ROBOT_NAK,
                                      "After byte 3 the robot answered 5A 15 EA where 5A "
                                      "06 F9 was expected."},
                      WrongAnswerCase{"RefusedSize", 1, TOVIK_ROBOT_NAK,
                                      "After byte 5 the robot answered 5A 15 EA where 5A "
                                      "06 F9 was expected."},
                      WrongAnswerCase{"RefusedPage", 2, TOVIK_ROBOT_NAK,
                                      "After byte 22 the robot answered 5A 15 EA where 5A "
                                      "06 F9 was expected."},
                      WrongAnswerCase{"GarbageAfterLastPage", 3, "010203",
                                      "After byte 39 the robot answered 01 02 03 where 5A "
                                      "06 F9 was expected."},
                      WrongAnswerCase{"AckInsteadOfMarker", 4, TOVIK_ROBOT_ACK,
                                      "After byte 42 the robot answered 5A 06 F9 where 5A "
                                      "16 E9 was expected."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadWorkerSteps, APortThatClosedFailsTheNextStep)
{
    exchange.Step();
    // The port is marked unusable before the answer arrives, so the step fails on the lost line
    // rather than reading the acknowledgement.
    host.usable.store(false);
    Answer(TOVIK_ROBOT_ACK);
    EXPECT_EQ(host.Results(), std::vector<bool>{false});
    EXPECT_EQ(host.reasons.back(), LinkMsg::FailReason::LineLost);
}

TEST_F(DownloadWorkerSteps, ATimeOutFailsOnce)
{
    exchange.Step();
    exchange.TimeOut();
    // The second time-out must not add a second result.
    exchange.TimeOut();
    EXPECT_EQ(host.Results(), std::vector<bool>{false});
    EXPECT_EQ(host.reasons.back(), "No answer from the robot since byte 3 of the download.");
}

TEST(DownloadWorkerThread, GivesUpOnASilentRobotAndStopsAtOnce)
{
    FakeHost host;
    const int before = linktest::ThreadCount();
    {
        // A 200 ms time-out keeps the wait for the silent robot short.
        CDownloadWorker worker(host, kImage, std::chrono::milliseconds(200));
        worker.Start();
        // Posting kDataWaiting triggers the first step, which sends the begin command; nothing
        // answers, so the time-out ends the download.
        worker.Post(CDownloadWorker::kDataWaiting); // first step: the begin command
        ASSERT_TRUE(linktest::WaitFor([&] { return !host.Results().empty(); }));
        EXPECT_EQ(host.Results(), std::vector<bool>{false});
        EXPECT_EQ(host.TakeSent(), TOVIK_CMD_DOWNLOAD);
        worker.Stop();
        // Stop must end the worker's thread before it returns, so the thread count is already back
        // here.
        EXPECT_EQ(linktest::ThreadCount(), before);
    }
    // Destroying the worker after Stop reports no further result.
    EXPECT_EQ(host.Results().size(), 1u);
}

} // namespace
