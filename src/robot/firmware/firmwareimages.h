#pragma once
// The two robot firmware images the updater carries, one per controller model, as the lines
// of Intel HEX text that the build makes from firmware/firmware.c (see docs/robot.md for what
// differs between the models). The text lives in the program's read-only data; callers only
// look at it.

#include <span>
#include <string_view>

#include "core/robotconst.h"

namespace tovik {

constexpr int kFirmwareImageDD = TOVIK_BOOT_IMAGE_15; // the boot loader announces DD
constexpr int kFirmwareImageEE = TOVIK_BOOT_IMAGE_20; // the boot loader announces EE

// The HEX lines of the image of `imageKind` (15 or 20); empty for any other number.
std::span<const std::string_view> BuiltInFirmware(int imageKind);

} // namespace tovik
