// Our boot loader on a simulated ATmega8, which can program its own flash: the
// firmware updater of tovik-cli re-flashes the robot through the UART's pty,
// power cycle included, and the new firmware starts. Model DD erases the whole
// application first and here replaces a firmware that runs; model EE erases
// page by page and here fills a robot that has no firmware yet. An update cut
// off by the power never lets half a firmware start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "../core/test_project_support.h"
#include "robot/vm/robotboot.h"
#include "support/avrsim.h"
#include "support/linktesthelpers.h"

namespace tovik::test {
namespace {

const std::string kDir = TOVIK_FIRMWARE_DIR;

// tovik-cli's updater gives the chip seconds, not 200 ms, for each page (its answer window,
// read from the environment): a busy machine may keep the simulated chip waiting that long.
void WidenTheAnswerWindow() { setenv("TOVIK_ANSWER_WINDOW_MS", "3000", 1); }

struct Update {
    const char* model; // "DD" or "EE"
    const char* runningFirmware; // what the robot holds before, "" none
};

void PrintTo(const Update& update, std::ostream* out) { *out << update.model; }

class BootLoaderOnChip : public ::testing::TestWithParam<Update> {};

TEST_P(BootLoaderOnChip, TovikCliFlashReplacesTheFirmwareThroughThePty)
{
    const Update& update = GetParam();
    const std::string model = update.model;
    const std::string name = model == "DD" ? "dd" : "ee";
    WidenTheAnswerWindow();
    CScratchFolder home;
    const std::string link = (home.Path() / "robot").string();

    CAvrSim chip;
    std::string error;
    ASSERT_TRUE(chip.Load(kDir + "/tovik-bootloader-" + name + ".hex", error)) << error;
    if (*update.runningFirmware) {
        ASSERT_TRUE(chip.Load(kDir + "/" + update.runningFirmware, error)) << error;
    }
    chip.SetResetAddress(TOVIK_BOOT_START); // BOOTRST: every reset starts the boot loader
    ASSERT_TRUE(chip.OpenUart(link, error)) << error;
    // Switched on: a second for a challenge, then the firmware starts, if there is one.
    chip.RunFor(1.2);
    if (*update.runningFirmware) {
        EXPECT_NE(chip.UartOutput().find('\x55'), std::string::npos) << "the old firmware runs";
    } else {
        EXPECT_EQ(chip.UartOutput().size(), 1u) << "no firmware: the boot loader waits after its greeting";
    }
    chip.SetRealTime(true);

    linktest::ChildProcess cli(home.Path().string(),
                               {TOVIK_CLI, "flash", "--model", model, "--device", link});
    auto said = [&](const char* text) { return cli.Err().find(text) != std::string::npos; };
    // Powered: until the updater asks for the power to go off.
    int looks = 0;
    chip.RunFor(10,
                [&] { return ++looks % 20 == 0 && (said("Switch the robot's power off") || cli.Exited()); });
    ASSERT_TRUE(said("1. Switch the robot's power off.")) << cli.Err();
    // Off: the chip says nothing until the updater asks for the power to come on.
    for (int i = 0; i < 200 && !said("2. Switch the robot's power on.") && !cli.Exited(); ++i)
        usleep(50000);
    ASSERT_TRUE(said("2. Switch the robot's power on.")) << cli.Err();
    chip.Reset();
    chip.SetRealTime(true);
    const size_t before = chip.UartOutput().size();
    chip.RunFor(60, [&] { return ++looks % 20 == 0 && cli.Exited(); });
    ASSERT_TRUE(cli.Exited()) << cli.Err();
    EXPECT_EQ(cli.Status(), 0) << cli.Err();
    EXPECT_EQ(cli.Out(), "4. The upgrade is complete.\n") << cli.Err();
    EXPECT_EQ(chip.UartOutput()[before],
              static_cast<char>(model == "DD" ? TOVIK_BOOT_ANNOUNCE_15 : TOVIK_BOOT_ANNOUNCE_20));
    // The updater has written its last bytes (FF FF); the chip may still have them to read.
    chip.SetRealTime(false);
    const size_t done = chip.UartOutput().size();
    chip.RunFor(0.3);

    // The application's flash holds the image the updater carries for the model.
    CAvrSim reference;
    ASSERT_TRUE(reference.Load(kDir + "/tovik-firmware-" + name + ".hex", error)) << error;
    const std::vector<uint8_t> flash = chip.Flash(), image = reference.Flash();
    size_t differing = 0;
    for (size_t a = 0; a < TOVIK_BOOT_START; ++a)
        differing += flash[a] != image[a];
    EXPECT_EQ(differing, 0u) << "bytes of the application that differ from the image";

    // And the new firmware runs: idle bytes, and its answer to the version query.
    EXPECT_NE(chip.UartOutput().find('\x55', done), std::string::npos)
        << "no idle byte from the new firmware";
    chip.SendToUart("\xA5\x01\xFE");
    chip.RunFor(0.05);
    EXPECT_NE(chip.UartOutput().find("\xAA\x0F\xAA", done), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Models, BootLoaderOnChip,
                         ::testing::Values(Update{"DD", "tovik-firmware-ee.hex"}, Update{"EE", ""}),
                         [](const auto& info) { return std::string(info.param.model); });

// The frame of page `page` of `flash` as the updater sends it.
std::string PageFrame(const std::vector<uint8_t>& flash, int page)
{
    static constexpr unsigned char kComplemented[] = TOVIK_BOOT_COMPLEMENTED;
    std::string frame = {static_cast<char>(page >> 8), static_cast<char>(page & 0xFF)};
    unsigned sum = 0;
    for (int i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i) {
        const uint8_t byte = flash[static_cast<size_t>(page * TOVIK_BOOT_PAGE_SIZE + i)];
        sum += byte;
        bool flip = false;
        for (unsigned char p : kComplemented)
            flip = flip || p == i;
        frame += static_cast<char>(flip ? 0xFF - byte : byte);
    }
    frame += static_cast<char>(sum & 0xFF);
    return frame;
}

class BrokenUpdateOnChip : public ::testing::TestWithParam<Update> {};

TEST_P(BrokenUpdateOnChip, APowerCutMidUpdateLeavesTheBootLoaderWaiting)
{
    const std::string model = GetParam().model;
    const std::string name = model == "DD" ? "dd" : "ee";
    CAvrSim chip;
    std::string error;
    ASSERT_TRUE(chip.Load(kDir + "/tovik-bootloader-" + name + ".hex", error)) << error;
    ASSERT_TRUE(chip.Load(kDir + "/tovik-firmware-" + name + ".hex", error)) << error;
    chip.SetResetAddress(TOVIK_BOOT_START);
    CAvrSim reference;
    ASSERT_TRUE(reference.Load(kDir + "/tovik-firmware-" + name + ".hex", error)) << error;
    const std::vector<uint8_t> image = reference.Flash();

    // Bytes the chip sent from `from` on, once `count` of them are there (or 2 s passed).
    auto await = [&](size_t from, size_t count) {
        chip.RunFor(2, [&] { return chip.UartOutput().size() >= from + count; });
        return chip.UartOutput().substr(from);
    };
    ASSERT_EQ(await(0, 1), std::string(1, static_cast<char>(model == "DD" ? 0xDD : 0xEE)));
    size_t seen = 1;
    chip.SendToUart("\x30");
    seen += await(seen, 1).size(); // the answer
    if (model == "DD")
        chip.SendToUart(std::string(1, static_cast<char>(TOVIK_BOOT_EXTRA_COMMAND)));
    ASSERT_EQ(await(seen, 1), "!");
    ++seen;
    for (int page = 0; page < 3; ++page) {
        chip.SendToUart(PageFrame(image, page));
        ASSERT_EQ(await(seen, 1), "!") << "page " << page;
        ++seen;
    }

    // The power goes, and comes back twice: the boot loader greets and waits each time.
    for (int cycle = 0; cycle < 2; ++cycle) {
        chip.Reset();
        const size_t start = chip.UartOutput().size();
        chip.RunFor(2.5);
        EXPECT_EQ(chip.UartOutput().substr(start),
                  std::string(1, static_cast<char>(model == "DD" ? 0xDD : 0xEE)))
            << "power-on " << cycle << ": no idle byte, no firmware runs";
    }
    const std::vector<uint8_t> flash = chip.Flash();
    EXPECT_EQ(flash[0] & flash[1], 0xFF) << "the first page waits for the update's end";
}

INSTANTIATE_TEST_SUITE_P(Models, BrokenUpdateOnChip, ::testing::Values(Update{"DD", ""}, Update{"EE", ""}),
                         [](const auto& info) { return std::string(info.param.model); });

} // namespace
} // namespace tovik::test
