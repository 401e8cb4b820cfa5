// The robot's end of the protocol, byte by byte: version frame, download with
// size and page checks, read-back, and the commands found among stray bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/robotconst.h"
#include "robot/vm/robotserial.h"

namespace {

class RobotSerial : public ::testing::Test {
protected:
    void SetUp() override
    {
        eeprom.assign(512, 0xFF);
        io.ctx = this;
        io.send = [](void* c, uint8_t b) { static_cast<RobotSerial*>(c)->sent.push_back(b); };
        io.eeprom_write = [](void* c, uint16_t a, uint8_t b) {
            static_cast<RobotSerial*>(c)->eeprom.at(a) = b;
        };
        io.readback = [](void* c, uint16_t a) { return static_cast<RobotSerial*>(c)->eeprom.at(a); };
        io.run = [](void* c) { ++static_cast<RobotSerial*>(c)->runs; };
        io.stop = [](void* c) { ++static_cast<RobotSerial*>(c)->stops; };
        io.event = nullptr;
        tovik_rs_init(&rs, 0x0F);
    }

    // Feeds hex text ("A5 01 FE" or "A501FE") and returns what the robot sent, as hex.
    std::string Feed(const std::string& hex)
    {
        sent.clear();
        std::string digits;
        for (char c : hex)
            if (c != ' ')
                digits += c;
        for (size_t i = 0; i + 1 < digits.size(); i += 2)
            tovik_rs_byte(&rs, &io, static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
        std::string out;
        char t[4];
        for (uint8_t b : sent) {
            std::snprintf(t, sizeof t, "%02X", b);
            out += t;
        }
        return out;
    }

    // A page of 16 bytes with its checksum.
    static std::string Page(uint8_t first, bool goodSum = true)
    {
        std::string hex;
        unsigned sum = 0;
        char t[4];
        for (int i = 0; i < 16; ++i) {
            std::snprintf(t, sizeof t, "%02X", (first + i) & 0xFF);
            hex += t;
            sum += (first + i) & 0xFF;
        }
        std::snprintf(t, sizeof t, "%02X", (sum + (goodSum ? 0 : 1)) & 0xFF);
        return hex + t;
    }

    tovik_rs rs{};
    tovik_rs_io io{};
    std::vector<uint8_t> sent;
    std::vector<uint8_t> eeprom;
    int runs = 0, stops = 0;
};

TEST_F(RobotSerial, AnswersTheVersionQueryWithAFrameAndAnIdleByte)
{
    EXPECT_EQ(Feed(TOVIK_CMD_VERSION), "AA0FAA55");
    EXPECT_TRUE(tovik_rs_idle(&rs));
}

TEST_F(RobotSerial, FindsCommandsAmongStrayBytes)
{
    EXPECT_EQ(Feed("00 A5 A5 02"), "");
    EXPECT_EQ(Feed("FD"), ""); // A5 02 FD: RUN
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Feed("A5 03 FD"), ""); // wrong complement: nothing
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(Feed(TOVIK_CMD_STOP), "");
    EXPECT_EQ(stops, 1);
}

TEST_F(RobotSerial, DownloadsVerifiesAndConfirms)
{
    EXPECT_EQ(Feed(TOVIK_CMD_DOWNLOAD), TOVIK_ROBOT_ACK);
    EXPECT_EQ(stops, 1); // a running program stops first
    EXPECT_FALSE(tovik_rs_idle(&rs));
    EXPECT_EQ(Feed("0020"), TOVIK_ROBOT_ACK);
    EXPECT_EQ(Feed(Page(0x00)), TOVIK_ROBOT_ACK);
    EXPECT_EQ(Feed(Page(0x10)), TOVIK_ROBOT_ACK);
    EXPECT_EQ(eeprom[0x00], 0x00);
    EXPECT_EQ(eeprom[0x1F], 0x1F);
    EXPECT_EQ(eeprom[0x20], 0xFF);
    EXPECT_FALSE(tovik_rs_idle(&rs)); // no idle bytes until the exchange ends

    EXPECT_EQ(Feed(TOVIK_CMD_VERIFY), TOVIK_VERIFY_MARK);
    const std::string readback = Page(0x00).substr(0, 32) + Page(0x10).substr(0, 32) + TOVIK_VERIFY_MARK;
    EXPECT_EQ(Feed(TOVIK_CMD_GO_ON), readback);
    EXPECT_EQ(Feed(TOVIK_CMD_GO_ON), TOVIK_ROBOT_ACK);
    EXPECT_TRUE(tovik_rs_idle(&rs));
    EXPECT_TRUE(tovik_rs_program_valid(&rs));
}

TEST_F(RobotSerial, AFailedVerificationInvalidatesTheProgram)
{
    Feed(TOVIK_CMD_DOWNLOAD);
    Feed("0010");
    Feed(Page(0x01));
    Feed(TOVIK_CMD_VERIFY);
    Feed(TOVIK_CMD_GO_ON);
    EXPECT_EQ(Feed(TOVIK_CMD_VERIFY_FAIL), "");
    EXPECT_TRUE(tovik_rs_idle(&rs));
    EXPECT_FALSE(tovik_rs_program_valid(&rs));
    Feed(TOVIK_CMD_RUN);
    EXPECT_EQ(runs, 0);
}

struct RefusalCase {
    const char* name;
    std::string afterBegin; // bytes after the download command
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RobotSerialRefuses : public RobotSerial, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RobotSerialRefuses, WithANakAndReturnsToIdle)
{
    Feed(TOVIK_CMD_DOWNLOAD);
    const std::string reply = Feed(GetParam().afterBegin);
    EXPECT_EQ(reply.substr(reply.size() - 6), TOVIK_ROBOT_NAK);
    EXPECT_TRUE(tovik_rs_idle(&rs));
    EXPECT_EQ(eeprom[0], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Robot, RobotSerialRefuses,
    ::testing::Values(RefusalCase{"EmptyImage", "0000"}, RefusalCase{"TooLarge", "0210"},
                      RefusalCase{"NotWholePages", "0011"},
                      RefusalCase{"BadChecksum", "0010" + std::string("000102030405060708090A0B0C0D0E0F79")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RobotSerial, SilenceInAnExchangeReturnsToIdle)
{
    Feed(TOVIK_CMD_DOWNLOAD);
    Feed("00");
    tovik_rs_timeout(&rs, &io);
    EXPECT_TRUE(tovik_rs_idle(&rs));
    EXPECT_EQ(Feed(TOVIK_CMD_VERSION), "AA0FAA55");
}

} // namespace
