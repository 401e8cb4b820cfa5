// The boot loader's end of the firmware update, byte by byte, on a flash of our
// own that behaves like the ATmega8's (a write only clears bits of an erased
// page): the greeting of each model, the page frames with their complemented
// bytes and checksum, resends, the end of the transfer, and page 0 written last
// so that an update that broke off leaves no application to start.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/robotconst.h"
#include "robot/vm/robotboot.h"

namespace {

constexpr uint8_t kNext = TOVIK_BOOT_NEXT_PAGE;
constexpr uint8_t kResend = TOVIK_BOOT_RESEND;

class RobotBoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        flash.fill(0x00); // an old application everywhere
        io.ctx = this;
        io.send = [](void* c, uint8_t b) { static_cast<RobotBoot*>(c)->sent.push_back(b); };
        io.erase = [](void* c, uint16_t page) {
            auto* self = static_cast<RobotBoot*>(c);
            self->erased.push_back(page);
            for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
                self->flash.at(static_cast<size_t>(page * TOVIK_BOOT_PAGE_SIZE + i)) = 0xFF;
        };
        io.write = [](void* c, uint16_t page, const uint8_t* data) {
            auto* self = static_cast<RobotBoot*>(c);
            self->written.push_back(page);
            for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
                self->flash.at(static_cast<size_t>(page * TOVIK_BOOT_PAGE_SIZE + i)) &= data[i];
        };
    }

    std::vector<uint8_t> Feed(const std::vector<uint8_t>& bytes)
    {
        sent.clear();
        for (uint8_t b : bytes)
            tovik_boot_byte(&boot, &io, b);
        return sent;
    }

    // The bytes of page p as the update sends them: different on every page.
    static std::array<uint8_t, TOVIK_BOOT_PAGE_SIZE> Contents(int page)
    {
        std::array<uint8_t, TOVIK_BOOT_PAGE_SIZE> data{};
        for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
            data[static_cast<size_t>(i)] = static_cast<uint8_t>(page * 7 + i * 3);
        return data;
    }

    // The frame of page p: number, bytes with positions 3, 17, 42 and 60 complemented, sum.
    static std::vector<uint8_t> Frame(int page, bool goodSum = true)
    {
        std::vector<uint8_t> frame = {static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page)};
        const auto data = Contents(page);
        uint8_t sum = 0;
        for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i) {
            const uint8_t b = data[static_cast<size_t>(i)];
            const bool complemented = i == 3 || i == 17 || i == 42 || i == 60;
            frame.push_back(complemented ? static_cast<uint8_t>(0xFF - b) : b);
            sum = static_cast<uint8_t>(sum + b);
        }
        frame.push_back(goodSum ? sum : static_cast<uint8_t>(sum + 1));
        return frame;
    }

    bool PageHolds(int page) const
    {
        const auto data = Contents(page);
        for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
            if (flash[static_cast<size_t>(page * TOVIK_BOOT_PAGE_SIZE + i)] != data[static_cast<size_t>(i)])
                return false;
        return true;
    }
    bool ApplicationPresent() const { return flash[0] != 0xFF || flash[1] != 0xFF; }

    tovik_boot boot{};
    tovik_boot_io io{};
    std::vector<uint8_t> sent;
    std::vector<uint16_t> erased, written;
    std::array<uint8_t, TOVIK_BOOT_FLASH_SIZE> flash{};
};

struct Greeting {
    uint8_t model;
    uint8_t offset;
    bool erasesFirst; // waits for the erase command, then erases the whole application
};

class RobotBootGreeting : public RobotBoot, public ::testing::WithParamInterface<Greeting> {};

TEST_P(RobotBootGreeting, AnnouncesAnswersAndCarriesAWholeUpdate)
{
    const Greeting& g = GetParam();
    tovik_boot_start(&boot, &io, g.model);
    EXPECT_EQ(sent, std::vector<uint8_t>{g.model});
    // Stray bytes outside the challenge range leave the application alone.
    EXPECT_TRUE(Feed({0xA5, 0x01, 0xFE, 0xAA, 0x0F, 0xA0}).empty());
    EXPECT_TRUE(tovik_boot_waiting(&boot));

    const uint8_t challenge = 0x42;
    if (g.erasesFirst) {
        EXPECT_EQ(Feed({challenge}), std::vector<uint8_t>{static_cast<uint8_t>(challenge + g.offset)});
        EXPECT_TRUE(tovik_boot_waiting(&boot)) << "nothing erased before the erase command";
        EXPECT_TRUE(Feed({0x11}).empty());
        EXPECT_TRUE(erased.empty());
        EXPECT_EQ(Feed({TOVIK_BOOT_EXTRA_COMMAND}), std::vector<uint8_t>{kNext});
        EXPECT_EQ(erased.size(), static_cast<size_t>(TOVIK_BOOT_APP_PAGES));
    } else {
        EXPECT_EQ(Feed({challenge}),
                  (std::vector<uint8_t>{static_cast<uint8_t>(challenge + g.offset), kNext}));
        EXPECT_EQ(erased, std::vector<uint16_t>{0});
    }
    EXPECT_FALSE(tovik_boot_waiting(&boot));
    EXPECT_FALSE(ApplicationPresent())
        << "page 0 goes at the start, so a broken update leaves no application";

    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(Feed(Frame(page)), std::vector<uint8_t>{kNext}) << "page " << page;
    EXPECT_FALSE(ApplicationPresent()) << "page 0 is written last";
    EXPECT_TRUE(PageHolds(1));
    EXPECT_TRUE(PageHolds(2));
    EXPECT_TRUE(Feed({TOVIK_BOOT_END, TOVIK_BOOT_END}).empty());
    EXPECT_EQ(boot.state, TOVIK_BOOT_DONE);
    EXPECT_EQ(written.back(), 0);
    EXPECT_TRUE(PageHolds(0));
    EXPECT_TRUE(ApplicationPresent());
    // Pages nobody sent are erased (DD) or keep the old application (EE).
    EXPECT_EQ(flash[3 * TOVIK_BOOT_PAGE_SIZE], g.erasesFirst ? 0xFF : 0x00);
}

INSTANTIATE_TEST_SUITE_P(Models, RobotBootGreeting,
                         ::testing::Values(Greeting{TOVIK_BOOT_ANNOUNCE_15, TOVIK_BOOT_OFFSET_COMMAND, true},
                                           Greeting{TOVIK_BOOT_ANNOUNCE_20, TOVIK_BOOT_OFFSET_PLAIN, false}),
                         [](const auto& info) {
                             return info.param.model == TOVIK_BOOT_ANNOUNCE_15 ? "DD" : "EE";
                         });

TEST_F(RobotBoot, AWrongFrameIsAskedForAgainAndNothingOfItIsWritten)
{
    tovik_boot_start(&boot, &io, TOVIK_BOOT_ANNOUNCE_20);
    Feed({0x10});
    EXPECT_EQ(Feed(Frame(0)), std::vector<uint8_t>{kNext});
    EXPECT_EQ(Feed(Frame(1, false)), std::vector<uint8_t>{kResend}) << "wrong checksum";
    EXPECT_EQ(Feed(Frame(TOVIK_BOOT_APP_PAGES)), std::vector<uint8_t>{kResend})
        << "a page in the boot loader";
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Feed(Frame(1)), std::vector<uint8_t>{kNext}) << "the page again";
    EXPECT_EQ(written, std::vector<uint16_t>{1});
    EXPECT_TRUE(PageHolds(1));
}

TEST_F(RobotBoot, TheUpdaterGivingUpLeavesNoApplication)
{
    tovik_boot_start(&boot, &io, TOVIK_BOOT_ANNOUNCE_20);
    Feed({0x9F});
    EXPECT_EQ(sent, (std::vector<uint8_t>{0x9F + TOVIK_BOOT_OFFSET_PLAIN, kNext}));
    Feed(Frame(0));
    EXPECT_EQ(Feed(Frame(1, false)), std::vector<uint8_t>{kResend});
    // FF FF after a refused page, then the updater's three hundred '-'.
    EXPECT_TRUE(Feed({TOVIK_BOOT_END, TOVIK_BOOT_END}).empty());
    EXPECT_EQ(boot.state, TOVIK_BOOT_HALTED);
    EXPECT_TRUE(Feed(std::vector<uint8_t>(300, TOVIK_BOOT_ABORT)).empty());
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(ApplicationPresent());
}

TEST_F(RobotBoot, AnEndBeforePageZeroArrivedIsNoUpdate)
{
    tovik_boot_start(&boot, &io, TOVIK_BOOT_ANNOUNCE_20);
    Feed({0x20});
    EXPECT_TRUE(Feed({TOVIK_BOOT_END, TOVIK_BOOT_END}).empty());
    EXPECT_EQ(boot.state, TOVIK_BOOT_HALTED);
    EXPECT_FALSE(ApplicationPresent());
}

} // namespace
