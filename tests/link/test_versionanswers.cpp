// Devices that answer the version query with something other than a robot's frame: only
// a whole frame (AA, version, AA, then the idle byte) gives a version; a device that
// talks nonsense is a connection error that says so, not a version error.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "link/linkmessages.h"
#include "link/robotlink.h"
#include "support/linktesthelpers.h"

namespace {

using namespace tovik;

// Answers every chunk it receives with `reply` and sends `idle` every 50 ms.
class ScriptedDevice {
public:
    ScriptedDevice(const linktest::PtyPair& pty, std::vector<uint8_t> reply, std::vector<uint8_t> idle)
        : m_pty(pty), m_reply(std::move(reply)), m_idle(std::move(idle))
    {
        m_thread = std::thread([this] { Serve(); });
    }
    ~ScriptedDevice()
    {
        m_stop.store(true);
        m_thread.join();
    }

private:
    void Serve()
    {
        auto lastIdle = std::chrono::steady_clock::now();
        while (!m_stop.load()) {
            if (!m_pty.Receive(1, std::chrono::milliseconds(10)).empty() && !m_reply.empty())
                m_pty.Send(m_reply);
            if (!m_idle.empty() &&
                std::chrono::steady_clock::now() - lastIdle > std::chrono::milliseconds(50)) {
                m_pty.Send(m_idle);
                lastIdle = std::chrono::steady_clock::now();
            }
        }
    }

    const linktest::PtyPair& m_pty;
    std::vector<uint8_t> m_reply;
    std::vector<uint8_t> m_idle;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct AnswerCase {
    const char* name;
    std::vector<uint8_t> reply;
    std::vector<uint8_t> idle;
    const char* version; // what RunVersion gives, "" for none
    std::string text; // the result's messages, "" when accepted
};

class VersionAnswers : public ::testing::TestWithParam<AnswerCase> {};

const std::string kGarbled = std::string(LinkMsg::ConnectionError) + "\r\n\r\n" + LinkMsg::NoVersionAnswer;

TEST_P(VersionAnswers, OnlyAWholeFrameIsAVersion)
{
    linktest::PtyPair pty;
    ScriptedDevice device(pty, GetParam().reply, GetParam().idle);
    CRobotLink link;
    link.PortMap() = CPortMap("/nonexistent", "/nonexistent");
    link.PortMap().SetDevice(1, pty.Device());
    std::string version;
    CLinkResult result = link.RunVersion(version);
    EXPECT_EQ(result.ok, GetParam().text.empty());
    EXPECT_EQ(result.Text(), GetParam().text);
    EXPECT_EQ(version, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(
    Link, VersionAnswers,
    ::testing::Values(AnswerCase{"Robot", {0xAA, 0x1A, 0xAA, 0x55}, {0x55}, "1A", ""},
                      AnswerCase{"OnlyFrameBytes", {0xAA, 0xAA, 0xAA, 0xAA}, {0xAA}, "", kGarbled},
                      AnswerCase{"Noise", {0x12, 0x34, 0x56}, {0x99}, "", kGarbled},
                      AnswerCase{"FrameWithoutTheIdleByte", {0xAA, 0x1A, 0xAA, 0xAA, 0x12}, {}, "", kGarbled},
                      AnswerCase{"IdleBytesOnly", {}, {0x55}, "", kGarbled},
                      AnswerCase{"Silent", {}, {}, "", LinkMsg::ConnectionError}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
