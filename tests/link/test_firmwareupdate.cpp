// The firmware updater's flash picture, page frames and its exchange with the boot loader,
// checked on the bytes it writes; the host is a recorder whose timers the tests fire.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "link/firmwareupdate.h"
#include "link/flashimage.h"
#include "link/linkmessages.h"
#include "robot/firmware/firmwareimages.h"

namespace tovik {
namespace {

// One Intel HEX record with its checksum.
std::string Record(int type, int address, const std::vector<uint8_t>& data)
{
    // Room for two hex digits and the terminating null that snprintf writes.
    char text[16];
    std::string line = ":";
    // Running total of every byte put so far; the checksum is derived from its low byte.
    unsigned sum = 0;
    auto put = [&](unsigned byte) {
        // Masking keeps one byte, so "%02X" always yields exactly two digits.
        std::snprintf(text, sizeof text, "%02X", byte & 0xFF);
        line += text;
        sum += byte;
    };
    // Field order is byte count, address high byte, address low byte, record type, then the data.
    put(static_cast<unsigned>(data.size()));
    put(static_cast<unsigned>(address >> 8));
    put(static_cast<unsigned>(address));
    put(static_cast<unsigned>(type));
    for (uint8_t b : data)
        put(b);
    // The checksum is the two's complement of the low byte of the sum, so all bytes including it
    // add up to 0 modulo 256; for the end record, 00+00+00+01 = 1 gives 0x100-1 = FF, which is
    // ":00000001FF".
    put((0x100 - (sum & 0xFF)) & 0xFF);
    return line;
}

// An image shaped like the built-in ones: a type 02 record, 404 records of 16 bytes and one
// of 11 from address 0 (the highest data byte at 194A), the end record. The bytes are a
// pattern of their address; the record at 0x0100 is left out, so that range is a gap.
struct CTestImage {
    // Owns the record strings that the views in lines point into.
    std::vector<std::string> text;
    // Views into text; they must be rebuilt by Refresh whenever text changes, or they no longer
    // show its current contents.
    std::vector<std::string_view> lines;

    // Each address gets a byte that depends on both its low and high byte, so a byte written to
    // the wrong place is detected; for example, address 3 gives 21 = 0x15.
    static uint8_t ByteAt(int address) { return static_cast<uint8_t>(address * 7 + (address >> 8)); }

    // Without the gap the image is contiguous from 0 to 194A, which the page-frame test needs for
    // a fully filled page.
    explicit CTestImage(bool withGap = true)
    {
        // A type 02 record with segment 0 leaves the base at 0, as in the built-in images.
        text.push_back(Record(2, 0, {0, 0}));
        for (int r = 0; r < 405; ++r) {
            const int address = r * 16;
            // Record 404 starts at 404*16 = 0x1940, and its 11 bytes end at 0x194A.
            const int count = r == 404 ? 11 : 16;
            // 0x100 is the start of page 4 (4*64), so the gap fills offsets 0 to 15 of that page.
            if (withGap && address == 0x100)
                continue;
            std::vector<uint8_t> data;
            for (int i = 0; i < count; ++i)
                data.push_back(ByteAt(address + i));
            text.push_back(Record(0, address, data));
        }
        text.push_back(Record(1, 0, {}));
        // Refresh runs only after every push_back, so that the views point into the strings in
        // their final place.
        Refresh();
    }
    void Refresh() { lines.assign(text.begin(), text.end()); }
};

// ---- ASCII2HEX and FillFlash ----

struct CDigitCase {
    char digit;
    int value;
    // Makes gtest name each case by its digit in the test output.
    friend void PrintTo(const CDigitCase& c, std::ostream* os) { *os << "'" << c.digit << "'"; }
};

class FlashImageDigits : public testing::TestWithParam<CDigitCase> {};

TEST_P(FlashImageDigits, GivesTheValueOfOneDigitAndZeroForAnythingElse)
{
    EXPECT_EQ(CFlashImage::ASCII2HEX(GetParam().digit), GetParam().value);
}

// G, g, space and colon are outside the hex digits and are expected to give 0, the same value as
// '0'.
INSTANTIATE_TEST_SUITE_P(Digits, FlashImageDigits,
                         testing::Values(CDigitCase{'0', 0}, CDigitCase{'9', 9}, CDigitCase{'a', 10},
                                         CDigitCase{'A', 10}, CDigitCase{'f', 15}, CDigitCase{'F', 15},
                                         CDigitCase{'G', 0}, CDigitCase{'g', 0}, CDigitCase{' ', 0},
                                         CDigitCase{':', 0}));

TEST(FlashImage, AnImageEndingAt194AFillsPages0To101AndLeavesGapsErased)
{
    CTestImage image;
    CFlashImage flash;
    ASSERT_TRUE(flash.FillFlash(image.lines)) << flash.Error();
    EXPECT_EQ(flash.MinAddress(), 0);
    EXPECT_EQ(flash.MaxAddress(), 0x194A);
    // 0x194A / 64 = 101 with a remainder, so the last page that holds data is page 101, which
    // makes 102 pages.
    EXPECT_EQ(flash.PageCount(), 102);
    EXPECT_EQ(flash.Flash()[0x194A], CTestImage::ByteAt(0x194A));
    for (int a = 0x100; a < 0x110; ++a)
        EXPECT_EQ(flash.Flash()[static_cast<size_t>(a)], 0xFF) << a;
    // ASSERT stops at the first wrong byte instead of reporting thousands of failures across the
    // rest of the flash.
    for (int a = 0x194B; a < CFlashImage::kFlashSize; ++a)
        ASSERT_EQ(flash.Flash()[static_cast<size_t>(a)], 0xFF) << a;
    // The gap travels as FF inside its page (page 4, offsets 0..15).
    const CFlashImage::Frame frame = flash.PageFrame(4);
    // A frame is laid out as two header bytes, 64 data bytes from index 2, and the sum at index
    // 66; so frame[2] is offset 0 of page 4, which falls inside the gap.
    EXPECT_EQ(frame[2], 0xFF);
    // Offset 3 is sent complemented, so the erased FF of the gap travels as 00.
    EXPECT_EQ(frame[2 + 3], 0x00); // a complemented position
    // Offset 16 of page 4 is address 0x110, the first byte after the gap.
    EXPECT_EQ(frame[2 + 16], CTestImage::ByteAt(0x110));
}

TEST(FlashImage, AddressRecordsMoveTheBaseAndOtherTypesAreOnlyChecksummed)
{
    // The type 02 record sets segment 0100, so data at 0x0010 lands at 0x1010. The type 04 record
    // with 0000 then sets the base back to 0. The type 05 record must pass its checksum but
    // changes nothing.
    const std::vector<std::string> text = {Record(2, 0, {0x01, 0x00}), Record(0, 0x0010, {0xAB}),
                                           Record(4, 0, {0x00, 0x00}), Record(0, 0x0020, {0xCD}),
                                           Record(5, 0, {0, 0, 0, 0}), Record(1, 0, {})};
    const std::vector<std::string_view> lines(text.begin(), text.end());
    CFlashImage flash;
    ASSERT_TRUE(flash.FillFlash(lines)) << flash.Error();
    EXPECT_EQ(flash.Flash()[0x1010], 0xAB); // segment 0100 << 4 = 0x1000
    EXPECT_EQ(flash.Flash()[0x0020], 0xCD); // linear base 0
    // MinAddress and MaxAddress follow the final, base-adjusted addresses of the data bytes, not
    // the order in which the records come.
    EXPECT_EQ(flash.MinAddress(), 0x0020);
    EXPECT_EQ(flash.MaxAddress(), 0x1010);
}

struct CBadImageCase {
    const char* name;
    std::vector<std::string> text;
    const char* error;
    friend void PrintTo(const CBadImageCase& c, std::ostream* os) { *os << c.name; }
};

class FlashImageRefuses : public testing::TestWithParam<CBadImageCase> {};

TEST_P(FlashImageRefuses, ABrokenImage)
{
    const std::vector<std::string_view> lines(GetParam().text.begin(), GetParam().text.end());
    CFlashImage flash;
    EXPECT_FALSE(flash.FillFlash(lines));
    // Only a substring of the error text is required, so the check holds even if the message is
    // worded around it.
    EXPECT_NE(flash.Error().find(GetParam().error), std::string::npos) << flash.Error();
}

std::string WithWrongChecksum(std::string record)
{
    // Flipping the last hex digit between '0' and another digit always changes the checksum byte,
    // and the rest of the record stays well formed.
    record.back() = record.back() == '0' ? '1' : '0';
    return record;
}

// The checks cover five cases. CutShort declares 16 data bytes but carries none. BeyondTheFlash
// puts its second byte at 0x2000, just past the 8 KB. LinearBaseBeyondTheFlash sets the base to
// 0x10000 before a one-byte record. NoEndRecord has valid data but no type 01 record. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Images, FlashImageRefuses,
    testing::Values(CBadImageCase{"NoColon", {"10000000", Record(1, 0, {})}, "begin with ':'"},
                    CBadImageCase{"WrongChecksum",
                                  {WithWrongChecksum(Record(0, 0, {1, 2, 3})), Record(1, 0, {})},
                                  "wrong checksum"},
                    CBadImageCase{"CutShort", {":10000000", Record(1, 0, {})}, "cut short"},
                    CBadImageCase{
                        "BeyondTheFlash", {Record(0, 0x1FFF, {1, 2}), Record(1, 0, {})}, "beyond the 8 KB"},
                    CBadImageCase{"LinearBaseBeyondTheFlash",
                                  {Record(4, 0, {0, 1}), Record(0, 0, {1}), Record(1, 0, {})},
                                  "beyond the 8 KB"},
                    CBadImageCase{"NoEndRecord", {Record(0, 0, {1})}, "no end-of-file record"}),
    [](const testing::TestParamInfo<CBadImageCase>& info) { return info.param.name; });

TEST(FlashImage, APageFrameCarriesItsNumberComplementedPositionsAndThePlainSum)
{
    // No gap, so the page under test comes from a contiguous image.
    CTestImage image(false);
    CFlashImage flash;
    ASSERT_TRUE(flash.FillFlash(image.lines));
    const int page = 101;
    // Page 101 covers 0x1940 to 0x197F, so it has 11 data bytes followed by erased FF.
    const CFlashImage::Frame frame = flash.PageFrame(page);
    // The header is 00 followed by the page number.
    EXPECT_EQ(frame[0], 0x00);
    EXPECT_EQ(frame[1], 101);
    unsigned sum = 0;
    for (int i = 0; i < CFlashImage::kPageSize; ++i) {
        const uint8_t plain = flash.Flash()[static_cast<size_t>(page * 64 + i)];
        sum += plain;
        // Exactly these four offsets of the 64 are sent inverted.
        const bool complemented = i == 3 || i == 17 || i == 42 || i == 60;
        EXPECT_EQ(CFlashImage::IsComplemented(i), complemented) << i;
        EXPECT_EQ(frame[static_cast<size_t>(2 + i)], complemented ? 0xFF - plain : plain) << i;
    }
    // The trailing byte is the low byte of the sum of the plain bytes, not of the bytes as sent
    // with complements.
    EXPECT_EQ(frame[66], sum & 0xFF);
}

TEST(FlashImage, BothBuiltInFirmwareImagesConvertAndLeaveTheBootLoaderFree)
{
    CFlashImage dd, ee;
    ASSERT_TRUE(dd.FillFlash(BuiltInFirmware(kFirmwareImageDD))) << dd.Error();
    ASSERT_TRUE(ee.FillFlash(BuiltInFirmware(kFirmwareImageEE))) << ee.Error();
    for (const CFlashImage* flash : {&dd, &ee}) {
        EXPECT_EQ(flash->MinAddress(), 0);
        // Staying below 0x1C00 keeps the top of the 8 KB free for the boot loader; a maximum above
        // 0x0400 shows the image is not trivially small.
        EXPECT_LT(flash->MaxAddress(), 0x1C00);
        EXPECT_GT(flash->MaxAddress(), 0x0400);
    }
    EXPECT_NE(dd.Flash(), ee.Flash()); // the motor code differs
    // An image kind that is neither built-in one yields no lines.
    EXPECT_TRUE(BuiltInFirmware(16).empty());
    EXPECT_EQ(BuiltInFirmware(kFirmwareImageEE).front(), ":020000020000FC");
    EXPECT_EQ(BuiltInFirmware(kFirmwareImageEE).back(), ":00000001FF");
}

// ---- The exchange ----

class CRecordingHost : public IFirmwareUpdateHost {
public:
    void WriteByte(uint8_t byte) override { written.push_back(byte); }
    // Keeps the last period started for each timer, so a test can read back how long the updater
    // asked to wait.
    void StartTimer(UpdateTimer timer, int ms) override { timers[timer] = ms; }
    // Erasing the timer makes Running report false, which Fire depends on.
    void StopTimer(UpdateTimer timer) override { timers.erase(timer); }
    void ShowStep(UpdateStep step) override { steps.push_back(step); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowProgress(int position, int maximum) override
    {
        progress = position;
        progressMax = maximum;
    }

    bool Running(UpdateTimer timer) const { return timers.count(timer) != 0; }
    // Hands over everything written since the last Take and clears it, so each check sees only new
    // bytes.
    std::vector<uint8_t> Take()
    {
        std::vector<uint8_t> out;
        out.swap(written);
        return out;
    }

    std::vector<uint8_t> written;
    std::map<UpdateTimer, int> timers;
    std::vector<UpdateStep> steps;
    std::vector<std::string> messages;
    // Both values stay -1 until the updater reports progress for the first time.
    int progress = -1;
    int progressMax = -1;
};

// A fixed challenge makes the expected answer, challenge plus offset, known in advance.
constexpr uint8_t kChallenge = 0x40;

class FirmwareUpdate : public testing::Test {
protected:
    // The image source records which kind was asked for and hands out the fixture's current lines.
    // Because image and host are declared before update, both exist before update is built.
    FirmwareUpdate()
        : update(host, [this](int kind) {
              requestedKind = kind;
              return std::span<const std::string_view>(image.lines);
          })
    {
        // The challenge source is replaced before Start, so no drawn value reaches the first
        // greeting.
        update.SetChallengeSource([] { return kChallenge; });
        update.Start();
    }

    void Receive(std::vector<uint8_t> bytes)
    {
        // ReceiveData reads its data from index 1 up to the count, so a dummy byte fills index 0
        // and the count leaves it out.
        bytes.insert(bytes.begin(), 0); // position 0 is no data byte
        update.ReceiveData(static_cast<int>(bytes.size() - 1), bytes.data());
    }
    void Fire(UpdateTimer timer)
    {
        // Firing only a running timer makes each test fail if the updater never started that
        // timer.
        ASSERT_TRUE(host.Running(timer)) << static_cast<int>(timer);
        update.OnTimer(timer);
    }
    // Switched off (a silent second), NEXT, switched on: step 1.
    void ToPowerOn()
    {
        // A PowerWatch expiry stands for a second without bytes, which counts the robot as
        // switched off, so NEXT goes on at once.
        Fire(UpdateTimer::PowerWatch);
        update.OnNext();
        ASSERT_EQ(update.Step(), UpdateStep::PowerOn);
    }
    // The greeting of an EE boot loader answered with the plain offset: step 2.
    void ToTransfer()
    {
        ToPowerOn();
        // An announcement is answered by writing the challenge; the reply of challenge plus the
        // plain offset then starts the transfer.
        Receive({TOVIK_BOOT_ANNOUNCE_20});
        ASSERT_EQ(host.Take(), std::vector<uint8_t>{kChallenge});
        Receive({static_cast<uint8_t>(kChallenge + TOVIK_BOOT_OFFSET_PLAIN)});
        ASSERT_EQ(update.Step(), UpdateStep::Transfer);
    }
    std::vector<uint8_t> FrameBytes(int page) const
    {
        // Frames are taken from the updater's own flash image, so they match exactly what it
        // sends.
        const CFlashImage::Frame f = update.FlashImage().PageFrame(page);
        return {f.begin(), f.end()};
    }

    CTestImage image;
    CRecordingHost host;
    int requestedKind = 0;
    CFirmwareUpdate update;
};

TEST_F(FirmwareUpdate, StartsOnTheFirstStepWatchingForSilence)
{
    // Start has already shown the power-off step and started a 1000 ms watch for silence.
    EXPECT_EQ(host.steps, std::vector<UpdateStep>{UpdateStep::PowerOff});
    EXPECT_EQ(host.timers[UpdateTimer::PowerWatch], 1000);
    // Until a silent second has passed, the robot is assumed to be powered.
    EXPECT_TRUE(update.RobotPowered());
    EXPECT_TRUE(update.Idle());
    // Kind 20 is the default until an announcement says otherwise.
    EXPECT_EQ(update.ImageKind(), 20);
}

TEST_F(FirmwareUpdate, NextWhileTheRobotStillTalksWaitsAndAsksForThePowerOff)
{
    // Any byte received shows the robot is still on, so NEXT cannot go on yet.
    Receive({0x55});
    update.OnNext();
    EXPECT_EQ(update.Step(), UpdateStep::PowerOff);
    EXPECT_EQ(host.timers[UpdateTimer::NextWait], 1000);
    Receive({0x55, 0x55}); // idle bytes keep the robot counted as on
    // When the wait runs out and bytes are still arriving, the updater only asks for the power-off
    // and stays on step 0.
    Fire(UpdateTimer::NextWait);
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::RobotPowerOff});
    EXPECT_EQ(update.Step(), UpdateStep::PowerOff);

    // Switched off: a second of silence, then NEXT goes on at once.
    Fire(UpdateTimer::PowerWatch);
    EXPECT_FALSE(update.RobotPowered());
    update.OnNext();
    EXPECT_EQ(update.Step(), UpdateStep::PowerOn);
    EXPECT_TRUE(host.written.empty()); // nothing was said to the robot
}

TEST_F(FirmwareUpdate, NextWaitsASecondAndGoesOnWhenTheRobotFellSilentMeanwhile)
{
    // The robot is counted as on at first, so NEXT starts the one-second wait. The silence that
    // ends first lets the wait's expiry go on without any message.
    update.OnNext();
    Fire(UpdateTimer::PowerWatch);
    Fire(UpdateTimer::NextWait);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(update.Step(), UpdateStep::PowerOn);
}

struct CGreetingCase {
    uint8_t announcement;
    int imageKind;
    int offset;
    // Empty for the plain offset; the command offset makes the updater send one extra command byte
    // before the transfer.
    std::vector<uint8_t> before; // written between the answer and the transfer
    friend void PrintTo(const CGreetingCase& c, std::ostream* os)
    {
        *os << (c.announcement == 0xDD ? "DD" : "EE") << (c.before.empty() ? " plain" : " with command");
    }
};

class FirmwareUpdateGreeting : public FirmwareUpdate, public testing::WithParamInterface<CGreetingCase> {};

TEST_P(FirmwareUpdateGreeting, TheAnnouncementChoosesTheImageAndTheAnswerStartsTheTransfer)
{
    const CGreetingCase& c = GetParam();
    ToPowerOn();
    // 0xEE selects kind 20 and 0xDD selects kind 15.
    Receive({c.announcement});
    EXPECT_EQ(update.ImageKind(), c.imageKind);
    EXPECT_EQ(host.Take(), std::vector<uint8_t>{kChallenge});
    EXPECT_EQ(host.timers[UpdateTimer::Answer], 1000);
    EXPECT_TRUE(update.AwaitingAnswer());
    Receive({static_cast<uint8_t>(kChallenge + c.offset)});
    // A correct answer stops the answer timer.
    EXPECT_FALSE(host.Running(UpdateTimer::Answer));
    EXPECT_EQ(host.Take(), c.before);
    EXPECT_EQ(requestedKind, c.imageKind);
    EXPECT_EQ(update.Step(), UpdateStep::Transfer);
    EXPECT_EQ(host.progress, 0);
    // The progress maximum is the image's highest address, 0x194A for the test image.
    EXPECT_EQ(host.progressMax, 0x194A);
    // The boot loader asks for page 0.
    Receive({TOVIK_BOOT_NEXT_PAGE});
    EXPECT_EQ(host.Take(), FrameBytes(0));
    // Each page sent starts a 200 ms wait for the boot loader's next request, and progress
    // advances by one page of 64.
    EXPECT_EQ(host.timers[UpdateTimer::PageAnswer], 200);
    EXPECT_EQ(host.progress, 64);
}

INSTANTIATE_TEST_SUITE_P(
    Models, FirmwareUpdateGreeting,
    testing::Values(CGreetingCase{0xEE, 20, TOVIK_BOOT_OFFSET_PLAIN, {}},
                    CGreetingCase{0xEE, 20, TOVIK_BOOT_OFFSET_COMMAND, {TOVIK_BOOT_EXTRA_COMMAND}},
                    CGreetingCase{0xDD, 15, TOVIK_BOOT_OFFSET_PLAIN, {}},
                    CGreetingCase{0xDD, 15, TOVIK_BOOT_OFFSET_COMMAND, {TOVIK_BOOT_EXTRA_COMMAND}}));

TEST_F(FirmwareUpdate, PageRequestsBeforeTheGreetingAreIgnored)
{
    ToPowerOn();
    // Before any announcement, page requests and resends are dropped without a reply.
    Receive({TOVIK_BOOT_NEXT_PAGE, TOVIK_BOOT_RESEND, 0x55, TOVIK_BOOT_NEXT_PAGE});
    EXPECT_TRUE(host.written.empty());
    EXPECT_EQ(update.Step(), UpdateStep::PowerOn);
    // Also while the answer is awaited: the first byte is the answer, and a wrong one.
    Receive({TOVIK_BOOT_ANNOUNCE_20});
    host.Take();
    // Once the challenge is out, the next byte is taken as the answer, so this page request counts
    // as a wrong answer.
    Receive({TOVIK_BOOT_NEXT_PAGE});
    EXPECT_TRUE(host.written.empty());
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::UpdateGreetingWrong});
    EXPECT_EQ(update.Step(), UpdateStep::PowerOn);
}

TEST_F(FirmwareUpdate, AWrongAnswerSaysTheUpdateDidNotStartAndANewGreetingCanFollow)
{
    ToPowerOn();
    Receive({TOVIK_BOOT_ANNOUNCE_20});
    host.Take();
    // Any value other than challenge plus a known offset is refused.
    Receive({static_cast<uint8_t>(kChallenge + 1)});
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::UpdateGreetingWrong});
    EXPECT_TRUE(host.written.empty());
    EXPECT_EQ(update.Step(), UpdateStep::PowerOn);
    // The announcement and its answer arrive in one call; each byte is handled in order, so the
    // greeting completes and the kind becomes 15.
    Receive({TOVIK_BOOT_ANNOUNCE_15, static_cast<uint8_t>(kChallenge + TOVIK_BOOT_OFFSET_PLAIN)});
    EXPECT_EQ(update.Step(), UpdateStep::Transfer);
    EXPECT_EQ(update.ImageKind(), 15);
}

TEST_F(FirmwareUpdate, AnUnansweredGreetingSaysSoAndEndsTheGreeting)
{
    ToPowerOn();
    Receive({TOVIK_BOOT_ANNOUNCE_20});
    // Without an answer within the 1000 ms, the greeting ends and the updater waits for a new
    // announcement.
    Fire(UpdateTimer::Answer);
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::UpdateGreetingSilent});
    EXPECT_FALSE(update.AwaitingAnswer());
    EXPECT_EQ(update.Step(), UpdateStep::PowerOn);
    // Switched off and on again, the boot loader greets anew.
    host.Take();
    Receive({TOVIK_BOOT_ANNOUNCE_20});
    EXPECT_EQ(host.Take(), std::vector<uint8_t>{kChallenge});
}

TEST_F(FirmwareUpdate, AWholeTransferSends102PagesInOrderThenFFFFAndCompletes)
{
    ToTransfer();
    std::vector<uint8_t> expected;
    for (int page = 0; page < 102; ++page) {
        Receive({TOVIK_BOOT_NEXT_PAGE});
        const std::vector<uint8_t> frame = FrameBytes(page);
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(update.Step(), UpdateStep::Transfer);
    // Every one of the 102 pages has gone out, so a further request is answered with FF FF and the
    // update completes.
    Receive({TOVIK_BOOT_NEXT_PAGE}); // the 103rd request
    expected.push_back(0xFF);
    expected.push_back(0xFF);
    EXPECT_EQ(host.Take(), expected);
    EXPECT_EQ(update.Step(), UpdateStep::Complete);
    EXPECT_EQ(host.steps.back(), UpdateStep::Complete);
    // No page wait is left running after completion.
    EXPECT_FALSE(host.Running(UpdateTimer::PageAnswer));
    EXPECT_TRUE(update.Idle());
    EXPECT_EQ(update.Percent(), 100);
}

TEST_F(FirmwareUpdate, AResendRepeatsTheSamePageWithTheSameContents)
{
    ToTransfer();
    // Two requests send pages 0 and 1, so a resend refers to page 1.
    Receive({TOVIK_BOOT_NEXT_PAGE, TOVIK_BOOT_NEXT_PAGE});
    host.Take();
    Receive({TOVIK_BOOT_RESEND});
    // The repeated page is identical to the first sending, and the retry counter rises.
    EXPECT_EQ(host.Take(), FrameBytes(1));
    EXPECT_EQ(update.RetryCount(), 1);
    // A following request moves on normally to page 2.
    Receive({TOVIK_BOOT_NEXT_PAGE});
    EXPECT_EQ(host.Take(), FrameBytes(2));
}

TEST_F(FirmwareUpdate, MoreThanThreeResendsAbortWithFFFFAndThreeHundredDashes)
{
    ToTransfer();
    Receive({TOVIK_BOOT_NEXT_PAGE, TOVIK_BOOT_RESEND, TOVIK_BOOT_RESEND, TOVIK_BOOT_RESEND});
    EXPECT_EQ(update.Step(), UpdateStep::Transfer);
    // Three resends are within the limit; the fourth is still answered, with RetryCount reaching
    // 4.
    Receive({TOVIK_BOOT_RESEND}); // the fourth resend is still sent
    EXPECT_EQ(update.RetryCount(), 4);
    host.Take();
    // The fifth resend exceeds the limit and aborts the transfer.
    Receive({TOVIK_BOOT_RESEND});
    std::vector<uint8_t> expected = {0xFF, 0xFF};
    // 300 bytes of 0x2D follow the FF FF.
    expected.insert(expected.end(), 300, 0x2D);
    expected.insert(expected.end(), 20, 0x40); // the failure screen's
    EXPECT_EQ(host.Take(), expected);
    EXPECT_EQ(update.Step(), UpdateStep::Failed);
    EXPECT_FALSE(host.Running(UpdateTimer::PageAnswer));
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::UpdateDisturbed});
    // The failure screen only watches the line; nothing more is sent.
    Receive({TOVIK_BOOT_NEXT_PAGE, TOVIK_BOOT_ANNOUNCE_20});
    EXPECT_TRUE(host.written.empty());
}

struct CSilenceCase {
    const char* name;
    int pagesAsked;
    // The page wait the updater started: 1500 ms before any page, 200 ms after one.
    int period;
    friend void PrintTo(const CSilenceCase& c, std::ostream* os) { *os << c.name; }
};

class FirmwareUpdateSilence : public FirmwareUpdate, public testing::WithParamInterface<CSilenceCase> {};

TEST_P(FirmwareUpdateSilence, ABootLoaderThatStopsAskingEndsOnTheFailureScreen)
{
    ToTransfer();
    for (int i = 0; i < GetParam().pagesAsked; ++i)
        Receive({TOVIK_BOOT_NEXT_PAGE});
    EXPECT_EQ(host.timers[UpdateTimer::PageAnswer], GetParam().period);
    host.Take();
    // When the wait runs out, the transfer breaks off and the 20 bytes of 0x40 of the failure
    // screen are written, with no FF FF.
    Fire(UpdateTimer::PageAnswer);
    EXPECT_EQ(update.Step(), UpdateStep::Failed);
    EXPECT_EQ(host.Take(), std::vector<uint8_t>(20, 0x40));
    // What happened, and that the robot needs the update run again.
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::UpdateBrokenOff});
    EXPECT_NE(host.steps.back(), UpdateStep::Complete);
}

INSTANTIATE_TEST_SUITE_P(Moments, FirmwareUpdateSilence,
                         testing::Values(CSilenceCase{"BeforeTheFirstPage", 0, 1500},
                                         CSilenceCase{"AfterAPage", 3, 200}),
                         [](const testing::TestParamInfo<CSilenceCase>& info) { return info.param.name; });

TEST_F(FirmwareUpdate, AnImageWithAWrongChecksumSendsNothingAndFails)
{
    // Index 5 is a data record, since index 0 is the type 02 record; the views are rebuilt because
    // the fixture's source hands them out.
    image.text[5] = WithWrongChecksum(image.text[5]);
    image.Refresh();
    ToPowerOn();
    Receive({TOVIK_BOOT_ANNOUNCE_20});
    host.Take();
    // The correct answer is followed by a page request, yet nothing is written, because the
    // damaged image cannot be converted.
    Receive({static_cast<uint8_t>(kChallenge + TOVIK_BOOT_OFFSET_PLAIN), TOVIK_BOOT_NEXT_PAGE});
    EXPECT_TRUE(host.written.empty());
    EXPECT_EQ(update.Step(), UpdateStep::Failed);
    EXPECT_EQ(host.messages, std::vector<std::string>{LinkMsg::UpdateImageDamaged});
}

TEST(FirmwareUpdateChallenge, IsDrawnFromTheBootLoadersRange)
{
    CRecordingHost host;
    // With no image source and no challenge source set, the updater draws its own challenge.
    CFirmwareUpdate update(host, {});
    update.Start();
    update.OnTimer(UpdateTimer::PowerWatch);
    update.OnNext();
    // 200 greetings sample the drawn challenge; each one writes exactly one byte.
    for (int i = 0; i < 200; ++i) {
        const unsigned char bytes[] = {0, TOVIK_BOOT_ANNOUNCE_20};
        update.ReceiveData(1, bytes);
        ASSERT_EQ(host.written.size(), 1u);
        EXPECT_GE(host.written[0], TOVIK_BOOT_CHALLENGE_MIN);
        EXPECT_LE(host.written[0], TOVIK_BOOT_CHALLENGE_MAX);
        host.written.clear();
        // Ending each greeting through the answer timeout lets the next announcement draw a fresh
        // challenge.
        update.OnTimer(UpdateTimer::Answer);
    }
}

} // namespace
} // namespace tovik
