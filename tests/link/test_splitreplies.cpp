// A robot that answers in small pieces, with an idle byte in front of every
// reply, over a pseudo-terminal: the link must read replies split across
// chunks and drop the leading idle bytes, from the version query to the
// end of the verification.
#include <gtest/gtest.h>

#include "link/fixedimagesource.h"
#include "link/linkmessages.h"
#include "link/robotlink.h"
#include "robot/vm/robotserial.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;

class PiecemealRobot {
public:
    explicit PiecemealRobot(const linktest::PtyPair& pty) : m_pty(pty)
    {
        m_io.ctx = this;
        m_io.send = [](void* c, uint8_t b) { static_cast<PiecemealRobot*>(c)->m_out.push_back(b); };
        m_io.eeprom_write = [](void* c, uint16_t a, uint8_t b) {
            static_cast<PiecemealRobot*>(c)->eeprom[a] = b;
        };
        m_io.readback = [](void* c, uint16_t a) { return static_cast<PiecemealRobot*>(c)->eeprom[a]; };
        m_io.run = [](void*) {};
        m_io.stop = [](void*) {};
        m_io.event = nullptr;
        tovik_rs_init(&m_rs, 0x0F);
        m_thread = std::thread([this] { Serve(); });
    }
    ~PiecemealRobot()
    {
        m_stop.store(true);
        m_thread.join();
    }

    std::vector<uint8_t> eeprom = std::vector<uint8_t>(512, 0xFF);
    std::atomic<int> pieces{0};

private:
    void Serve()
    {
        auto lastIdle = std::chrono::steady_clock::now();
        while (!m_stop.load()) {
            pollfd pfd{m_pty.Master(), POLLIN, 0};
            if (poll(&pfd, 1, 10) > 0) {
                uint8_t buffer[64];
                const ssize_t n = read(m_pty.Master(), buffer, sizeof buffer);
                for (ssize_t i = 0; i < n; ++i) {
                    m_out.clear();
                    tovik_rs_byte(&m_rs, &m_io, buffer[i]);
                    if (m_out.empty())
                        continue;
                    // Short replies (acknowledgement, marker, version frame) get
                    // an idle byte in front; the read-back frame does not.
                    if (m_out.size() <= 4)
                        m_out.insert(m_out.begin(), 0x55);
                    for (size_t at = 0; at < m_out.size();) {
                        const size_t size = std::min<size_t>(1 + at % 3, m_out.size() - at);
                        m_pty.Send(std::vector<uint8_t>(m_out.begin() + static_cast<long>(at),
                                                        m_out.begin() + static_cast<long>(at + size)));
                        ++pieces;
                        at += size;
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                }
            }
            if (tovik_rs_idle(&m_rs) &&
                std::chrono::steady_clock::now() - lastIdle > std::chrono::milliseconds(50)) {
                m_pty.Send({0x55});
                lastIdle = std::chrono::steady_clock::now();
            }
        }
    }

    const linktest::PtyPair& m_pty;
    tovik_rs m_rs{};
    tovik_rs_io m_io{};
    std::vector<uint8_t> m_out;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(SplitReplies, AreReadAcrossChunksWithLeadingIdleBytes)
{
    linktest::PtyPair pty;
    PiecemealRobot robot(pty);
    CRobotLink link;
    link.PortMap() = CPortMap("/nonexistent", "/nonexistent");
    link.PortMap().SetDevice(1, pty.Device());

    std::string version;
    EXPECT_TRUE(link.RunVersion(version).ok);
    EXPECT_EQ(version, "0F");

    std::vector<std::string> image = {"01", "00", "03", "12", "01", "1F"};
    for (int i = 0; i < 30; ++i)
        image.emplace_back(i % 2 ? "55" : "AA"); // the idle and frame bytes as data
    CFixedImageSource source(image);
    EXPECT_EQ(link.RunDownload(source).Text(), LinkMsg::DownloadOk);
    EXPECT_EQ(robot.eeprom[5], 0x1F);
    EXPECT_EQ(robot.eeprom[6], 0xAA);
    EXPECT_EQ(robot.eeprom[7], 0x55);
    EXPECT_GT(robot.pieces.load(), 20);
}

} // namespace
