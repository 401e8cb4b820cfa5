// Our boot loader on a simulated ATmega8, which can program its own flash: the
// firmware updater of tovik-cli re-flashes the robot through the UART's pty,
// power cycle included, and the new firmware starts. Model DD erases the whole
// application first and here replaces a firmware that runs; model EE erases
// page by page and here fills a robot that has no firmware yet.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "../core/test_project_support.h"
#include "../link/linktesthelpers.h"
#include "robot/avrsim.h"
#include "robot/robotboot.h"

namespace tovik::test {
namespace {

const std::string kDir = TOVIK_FIRMWARE_DIR;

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

} // namespace
} // namespace tovik::test
