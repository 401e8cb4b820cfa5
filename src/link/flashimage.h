#pragma once
// CFlashImage: the robot controller's 8 KB program memory as the firmware updater sends it.
//
// FillFlash turns the Intel HEX text of a firmware image into the flash picture (0xFF where
// the image has no data) and notes the lowest and highest addresses written; PageFrame
// gives the 67 bytes that carry one 64-byte page to the boot loader: the page number (high
// byte first), the page with a few positions complemented, and the sum of the plain bytes.
// The object owns its picture; the image text stays the caller's.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/robotconst.h"

namespace tovik {

class CFlashImage {
public:
    static constexpr int kPageSize = TOVIK_BOOT_PAGE_SIZE;
    static constexpr int kFlashSize = TOVIK_BOOT_FLASH_SIZE;
    static constexpr int kFrameSize = 2 + kPageSize + 1;
    static constexpr int32_t kNoAddress = 0xFFFF; // m_minAddress before any data

    using Frame = std::array<uint8_t, kFrameSize>;

    // The value of one hexadecimal digit, either case; any other character gives 0.
    static unsigned char ASCII2HEX(char digit);

    // Builds the picture from HEX records (types 00 data, 01 end, 02 and 04 address bases;
    // other types are only checksummed). False, with Error() saying why, on a line that is
    // no record, a wrong checksum, data at 8192 or above, or no end record.
    bool FillFlash(std::span<const std::string_view> lines);

    // The frame of page `page` (0 .. kFlashSize / kPageSize - 1).
    Frame PageFrame(int page) const;
    // Whether byte `offset` of a page travels complemented.
    static bool IsComplemented(int offset);

    // Pages up to the highest data byte, the last one included.
    int PageCount() const { return m_maxAddress / kPageSize + 1; }
    const std::array<uint8_t, kFlashSize>& Flash() const { return m_flash; }
    int32_t MinAddress() const { return m_minAddress; }
    int32_t MaxAddress() const { return m_maxAddress; }
    const std::string& Error() const { return m_error; }

private:
    bool Fail(size_t line, const char* why);

    std::array<uint8_t, kFlashSize> m_flash{};
    int32_t m_minAddress = kNoAddress;
    int32_t m_maxAddress = 0;
    std::string m_error;
};

} // namespace tovik
