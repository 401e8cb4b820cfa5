// The simulator's boot loader on the bytes of the line: the power switch, the announcement,
// the answer to the challenge per model, page frames with good and bad checksums, the end of
// an update and the hand-over to the firmware, which never starts half-written.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "core/robotconst.h"
#include "support/linktesthelpers.h"

namespace {

using linktest::ReadFile;
using linktest::SimProcess;
using linktest::TempDir;

// The updater's end of the line, opened raw on the simulator's device.
class CLine {
public:
    explicit CLine(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios tio{};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_fd, TCSANOW, &tio);
    }
    ~CLine()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Open() const { return m_fd >= 0; }
    void Send(const std::vector<uint8_t>& bytes) const
    {
        ASSERT_EQ(write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The next byte that is not an idle byte, or -1 when none comes within `limitMs` (idle
    // bytes of a running firmware do not extend the wait).
    int Next(int limitMs = 3000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, 20) <= 0)
                continue;
            uint8_t byte = 0;
            if (read(m_fd, &byte, 1) == 1 && byte != TOVIK_IDLE_BYTE)
                return byte;
        }
        return -1;
    }
    // Whether anything at all arrives within `ms`.
    bool Quiet(int ms) const
    {
        tcflush(m_fd, TCIFLUSH);
        pollfd pfd{m_fd, POLLIN, 0};
        return poll(&pfd, 1, ms) == 0;
    }
    // Whether an idle byte arrives within `ms`: the firmware runs.
    bool Idles(int ms) const
    {
        pollfd pfd{m_fd, POLLIN, 0};
        for (int waited = 0; waited < ms; waited += 20) {
            uint8_t byte = 0;
            if (poll(&pfd, 1, 20) > 0 && read(m_fd, &byte, 1) == 1 && byte == TOVIK_IDLE_BYTE)
                return true;
        }
        return false;
    }

private:
    int m_fd;
};

// The frame of page `page` holding `fill`, as the updater sends it.
std::vector<uint8_t> Frame(int page, uint8_t fill, bool goodSum = true)
{
    static constexpr unsigned char kComplemented[] = TOVIK_BOOT_COMPLEMENTED;
    std::vector<uint8_t> frame = {static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page)};
    unsigned sum = 0;
    for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i) {
        const uint8_t byte = static_cast<uint8_t>(fill + i);
        sum += byte;
        bool flip = false;
        for (unsigned char p : kComplemented)
            flip = flip || p == i;
        frame.push_back(flip ? static_cast<uint8_t>(0xFF - byte) : byte);
    }
    frame.push_back(static_cast<uint8_t>(sum + (goodSum ? 0 : 1)));
    return frame;
}

class SimBootLoader : public testing::Test {
protected:
    SimProcess& Start(const std::string& model)
    {
        m_sim = std::make_unique<SimProcess>(
            m_dir / "robot", m_dir / "robot.log",
            std::vector<std::string>{"--bootloader", model, "--flash-out", m_dir / "flash.bin"});
        EXPECT_TRUE(m_sim->Ready());
        return *m_sim;
    }
    void PowerCycle(const CLine& line)
    {
        m_sim->Signal(SIGUSR1);
        ASSERT_TRUE(m_sim->WaitLog("LINK POWER OFF"));
        EXPECT_TRUE(line.Quiet(300));
        m_sim->Signal(SIGUSR1);
    }

    TempDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(SimBootLoader, AnEEBootLoaderTakesPagesChecksThemAndHandsOverToTheFirmware)
{
    Start("EE");
    CLine line(m_dir / "robot");
    ASSERT_TRUE(line.Open());
    ASSERT_TRUE(line.Idles(2000)); // switched on, in its firmware
    PowerCycle(line);
    EXPECT_EQ(line.Next(), 0xEE);
    line.Send({0x30});
    EXPECT_EQ(line.Next(), 0x30 + TOVIK_BOOT_OFFSET_PLAIN);
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send(Frame(0, 0x10));
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send(Frame(1, 0x80, false)); // a wrong checksum: the page again
    EXPECT_EQ(line.Next(), TOVIK_BOOT_RESEND);
    line.Send(Frame(1, 0x80));
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send({0xFF, 0xFF});
    ASSERT_TRUE(m_sim->WaitLog("LINK BOOT DONE 2"));
    EXPECT_TRUE(line.Idles(2000)); // the new firmware runs
    const std::string flash = ReadFile(m_dir / "flash.bin");
    ASSERT_EQ(flash.size(), 8192u);
    EXPECT_EQ(static_cast<uint8_t>(flash[0]), 0x10);
    EXPECT_EQ(static_cast<uint8_t>(flash[3]), 0x13); // complemented on the line, plain in flash
    EXPECT_EQ(static_cast<uint8_t>(flash[64 + 63]), static_cast<uint8_t>(0x80 + 63));
    EXPECT_EQ(static_cast<uint8_t>(flash[128]), 0xFF);
    const std::string log = m_sim->Log();
    EXPECT_NE(log.find("LINK BOOT CHALLENGE 30 ANSWER 47"), std::string::npos) << log;
    EXPECT_NE(log.find("LINK BOOT BAD_PAGE 1"), std::string::npos);
}

TEST_F(SimBootLoader, ADDBootLoaderAnswersWithTheOtherOffsetAndWaitsForTheEraseCommand)
{
    Start("DD");
    CLine line(m_dir / "robot");
    ASSERT_TRUE(line.Open());
    PowerCycle(line);
    EXPECT_EQ(line.Next(), 0xDD);
    line.Send({0x9F});
    EXPECT_EQ(line.Next(), (0x9F + TOVIK_BOOT_OFFSET_COMMAND) & 0xFF);
    EXPECT_EQ(line.Next(300), -1); // no page request before the erase command
    line.Send({TOVIK_BOOT_EXTRA_COMMAND});
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    EXPECT_TRUE(m_sim->WaitLog("LINK BOOT ERASE"));
}

TEST_F(SimBootLoader, WithoutAnUpdaterTheFirmwareStartsAfterASecond)
{
    Start("EE");
    CLine line(m_dir / "robot");
    ASSERT_TRUE(line.Open());
    PowerCycle(line);
    EXPECT_EQ(line.Next(), 0xEE);
    EXPECT_TRUE(m_sim->WaitLog("LINK BOOT TIMEOUT"));
    EXPECT_TRUE(line.Idles(2000));
}

TEST_F(SimBootLoader, GivingUpAfterARefusedPageLeavesTheBootLoaderSilent)
{
    m_sim = std::make_unique<SimProcess>(m_dir / "robot", m_dir / "robot.log",
                                         std::vector<std::string>{"--bootloader", "EE", "--boot-resend-storm",
                                                                  "--flash-out", m_dir / "flash.bin"});
    CLine line(m_dir / "robot");
    ASSERT_TRUE(line.Open());
    PowerCycle(line);
    EXPECT_EQ(line.Next(), 0xEE);
    line.Send({0x20});
    EXPECT_EQ(line.Next(), 0x20 + TOVIK_BOOT_OFFSET_PLAIN);
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send(Frame(0, 0));
    EXPECT_EQ(line.Next(), TOVIK_BOOT_RESEND);
    std::vector<uint8_t> abort = {0xFF, 0xFF};
    abort.insert(abort.end(), 300, TOVIK_BOOT_ABORT);
    line.Send(abort);
    EXPECT_TRUE(m_sim->WaitLog("LINK BOOT ABORTED"));
    EXPECT_TRUE(line.Quiet(1500)); // no firmware runs from a half-written flash
    EXPECT_TRUE(ReadFile(m_dir / "flash.bin").empty());
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct CBrokenUpdate {
    const char* model;
    uint8_t announcement;
    std::vector<uint8_t> afterAnswer; // what the updater sends before the first page
};

void PrintTo(const CBrokenUpdate& c, std::ostream* out) { *out << c.model; }

class SimBootLoaderBroken : public SimBootLoader, public testing::WithParamInterface<CBrokenUpdate> {};

TEST_P(SimBootLoaderBroken, APowerCutMidUpdateLeavesTheBootLoaderWaitingUntilAnUpdateCompletes)
{
    const CBrokenUpdate& c = GetParam();
    Start(c.model);
    CLine line(m_dir / "robot");
    ASSERT_TRUE(line.Open());
    PowerCycle(line);
    // Two pages of an update, then the power goes.
    EXPECT_EQ(line.Next(), c.announcement);
    line.Send({0x30});
    line.Next(); // the answer
    line.Send(c.afterAnswer);
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send(Frame(0, 0x10));
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send(Frame(1, 0x80));
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    for (int cycle = 0; cycle < 2; ++cycle) {
        PowerCycle(line);
        EXPECT_EQ(line.Next(), c.announcement);
        // Told once every power-on, after the second a firmware would have had to start in.
        ASSERT_TRUE(linktest::WaitFor([&] {
            return Count(m_sim->Log(), "LINK BOOT NO_FIRMWARE") == size_t(cycle) + 1;
        })) << m_sim->Log();
        EXPECT_FALSE(m_sim->LogHas("LINK BOOT TIMEOUT")) << "half a firmware started";
        EXPECT_TRUE(line.Quiet(300)) << "no idle bytes: no firmware runs";
    }
    // A whole update later, the new firmware starts.
    line.Send({0x40});
    line.Next();
    line.Send(c.afterAnswer);
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send(Frame(0, 0x10));
    EXPECT_EQ(line.Next(), TOVIK_BOOT_NEXT_PAGE);
    line.Send({0xFF, 0xFF});
    ASSERT_TRUE(m_sim->WaitLog("LINK BOOT DONE 1"));
    EXPECT_TRUE(line.Idles(2000));
    const std::string flash = ReadFile(m_dir / "flash.bin");
    ASSERT_EQ(flash.size(), 8192u);
    EXPECT_EQ(static_cast<uint8_t>(flash[0]), 0x10) << "the first page, written last";
}

INSTANTIATE_TEST_SUITE_P(Models, SimBootLoaderBroken,
                         testing::Values(CBrokenUpdate{"EE", 0xEE, {}},
                                         CBrokenUpdate{"DD", 0xDD, {TOVIK_BOOT_EXTRA_COMMAND}}),
                         [](const auto& info) { return std::string(info.param.model); });

} // namespace
