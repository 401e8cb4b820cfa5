// CSerialPort on pseudo-terminals: chunks in order, raw bytes both ways,
// Close ending the reader at once, exclusive opening, the reasons an opening
// fails, and the line going away.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

#include "link/serialport.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;
using linktest::PtyPair;

class RecordingOwner : public ISerialOwner {
public:
    void OnPortReceive(const uint8_t* bytes, int count) override
    {
        std::lock_guard lock(mutex);
        chunks.emplace_back(bytes, bytes + count);
        total += static_cast<size_t>(count);
        changed.notify_all();
    }
    void OnPortLost() override
    {
        std::lock_guard lock(mutex);
        ++lost;
        changed.notify_all();
    }
    bool WaitTotal(size_t want)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return total >= want; });
    }
    bool WaitLost()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return lost > 0; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> chunks;
    size_t total = 0;
    int lost = 0;
};

class SerialPortOnPty : public ::testing::Test {
protected:
    bool OpenOn(CSerialPort& p, const std::string& device)
    {
        p.Configure(1, 9600, 8, 0, 0);
        p.SetDevice(device);
        if (!p.CreateEvents() || !p.Open())
            return false;
        p.SetOwner(&owner);
        return true;
    }

    PtyPair pty;
    RecordingOwner owner;
    CSerialPort port;
};

TEST_F(SerialPortOnPty, ABurstOf200BytesArrivesInOrderInChunksOfAtMost80)
{
    ASSERT_TRUE(OpenOn(port, pty.Device())) << port.LastErrorText();
    std::vector<uint8_t> burst(200);
    for (size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<uint8_t>(i * 7 + 3);
    pty.Send(burst);
    ASSERT_TRUE(owner.WaitTotal(200));
    std::lock_guard lock(owner.mutex);
    std::vector<uint8_t> joined;
    for (const auto& chunk : owner.chunks) {
        EXPECT_GE(chunk.size(), 1u);
        EXPECT_LE(chunk.size(), 80u);
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    EXPECT_GE(owner.chunks.size(), 3u);
    EXPECT_EQ(joined, burst);
}

TEST_F(SerialPortOnPty, WritesRawBytes)
{
    ASSERT_TRUE(OpenOn(port, pty.Device()));
    // Bytes a cooked line would eat or change: XON/XOFF, CR, LF, ^C, DEL.
    const std::vector<uint8_t> bytes = {0x11, 0x13, 0x0D, 0x0A, 0x03, 0x7F, 0x00, 0xFF};
    for (uint8_t b : bytes)
        port.Write(&b, 1);
    EXPECT_EQ(pty.Receive(bytes.size()), bytes);
    pty.Send(bytes);
    ASSERT_TRUE(owner.WaitTotal(bytes.size()));
}

TEST_F(SerialPortOnPty, CloseEndsTheReaderAtOnce)
{
    const int before = linktest::ThreadCount();
    ASSERT_TRUE(OpenOn(port, pty.Device()));
    EXPECT_EQ(linktest::ThreadCount(), before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the reader is waiting in poll
    const auto start = std::chrono::steady_clock::now();
    port.Close();
    // The limit is generous for a loaded machine; a reader that waited for a
    // read time-out or a byte would not return at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(linktest::ThreadCount(), before);
}

TEST_F(SerialPortOnPty, CloseWhileTheFarEndKeepsSending)
{
    ASSERT_TRUE(OpenOn(port, pty.Device()));
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop.load()) {
            pty.Send(std::vector<uint8_t>(40, 0x55));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_TRUE(owner.WaitTotal(400));
    port.Close();
    stop.store(true);
    sender.join();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortOnPty, IsExclusiveAndOpensAgainAfterClose)
{
    ASSERT_TRUE(OpenOn(port, pty.Device()));
    CSerialPort second;
    EXPECT_FALSE(OpenOn(second, pty.Device()));
    EXPECT_EQ(second.LastError(), PortError::Busy) << second.LastErrorText();
    port.Shutdown();
    EXPECT_TRUE(OpenOn(second, pty.Device())) << second.LastErrorText();
    second.Shutdown();
    EXPECT_TRUE(OpenOn(port, pty.Device())) << port.LastErrorText();
}

TEST_F(SerialPortOnPty, ReportsTheLineGoingAway)
{
    ASSERT_TRUE(OpenOn(port, pty.Device()));
    pty.CloseFarEnd();
    ASSERT_TRUE(owner.WaitLost());
    EXPECT_TRUE(port.LineLost());
    EXPECT_TRUE(port.IsOpen()); // open until its owner closes it
    port.Close();
    EXPECT_EQ(owner.lost, 1);
}

TEST(SerialPortErrors, SayWhyAnOpeningFailed)
{
    linktest::TempDir dir;
    const std::string plain = dir / "plain";
    std::ofstream(plain) << "x";
    struct Case {
        std::string device;
        PortError error;
        std::string says;
    };
    const std::vector<Case> cases = {{"", PortError::NoDevice, "no serial device"},
                                     {dir / "missing", PortError::NotFound, "does not exist"},
                                     {plain, PortError::NotSerial, "not a serial device"}};
    for (const Case& c : cases) {
        CSerialPort port;
        port.Configure(4, 9600, 8, 0, 0);
        port.SetDevice(c.device);
        EXPECT_FALSE(port.Open()) << c.device;
        EXPECT_EQ(port.LastError(), c.error) << c.device;
        EXPECT_NE(port.LastErrorText().find(c.says), std::string::npos) << port.LastErrorText();
        EXPECT_FALSE(port.IsOpen());
    }
}

TEST(SerialPortErrors, NamesTheDialoutGroupWhenPermissionIsMissing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not apply to root";
    linktest::TempDir dir;
    const std::string locked = dir / "ttyLocked";
    std::ofstream(locked) << "x";
    chmod(locked.c_str(), 0);
    CSerialPort port;
    port.Configure(1, 9600, 8, 0, 0);
    port.SetDevice(locked);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.LastError(), PortError::Permission);
    EXPECT_NE(port.LastErrorText().find("dialout"), std::string::npos) << port.LastErrorText();
}

} // namespace
