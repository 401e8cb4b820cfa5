#include "flashimage.h"

namespace tovik {

namespace {

// Reads the two-digit bytes of one record and keeps their running sum.
class CRecordReader {
public:
    explicit CRecordReader(std::string_view line) : m_line(line) {}

    bool Byte(uint8_t& value)
    {
        if (m_at + 2 > m_line.size())
            return false;
        value = static_cast<uint8_t>(CFlashImage::ASCII2HEX(m_line[m_at]) * 16 +
                                     CFlashImage::ASCII2HEX(m_line[m_at + 1]));
        m_at += 2;
        m_sum = static_cast<uint8_t>(m_sum + value);
        return true;
    }
    uint8_t Sum() const { return m_sum; }

private:
    std::string_view m_line;
    size_t m_at = 1; // after the colon
    uint8_t m_sum = 0;
};

} // namespace

unsigned char CFlashImage::ASCII2HEX(char digit)
{
    if (digit >= '0' && digit <= '9')
        return static_cast<unsigned char>(digit - '0');
    if (digit >= 'a' && digit <= 'f')
        return static_cast<unsigned char>(digit - 'a' + 10);
    if (digit >= 'A' && digit <= 'F')
        return static_cast<unsigned char>(digit - 'A' + 10);
    return 0;
}

bool CFlashImage::Fail(size_t line, const char* why)
{
    m_error = "line " + std::to_string(line + 1) + ": " + why;
    return false;
}

bool CFlashImage::FillFlash(std::span<const std::string_view> lines)
{
    m_flash.fill(0xFF);
    m_minAddress = kNoAddress;
    m_maxAddress = 0;
    m_error.clear();
    uint32_t base = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty() || line[0] != ':')
            return Fail(n, "a record must begin with ':'");
        CRecordReader reader(line);
        uint8_t count = 0, high = 0, low = 0, type = 0;
        if (!reader.Byte(count) || !reader.Byte(high) || !reader.Byte(low) || !reader.Byte(type))
            return Fail(n, "the record is cut short");
        uint8_t data[255];
        for (int i = 0; i < count; ++i)
            if (!reader.Byte(data[i]))
                return Fail(n, "the record is cut short");
        uint8_t checksum = 0;
        if (!reader.Byte(checksum))
            return Fail(n, "the record has no checksum");
        if (reader.Sum() != 0)
            return Fail(n, "wrong checksum");

        switch (type) {
        case 0x00: {
            const uint32_t address = base + (uint32_t(high) << 8 | low);
            if (static_cast<int64_t>(address) < m_minAddress)
                m_minAddress = static_cast<int32_t>(address);
            for (int i = 0; i < count; ++i) {
                const uint32_t at = address + static_cast<uint32_t>(i);
                if (at >= kFlashSize)
                    return Fail(n, "data beyond the 8 KB of flash");
                m_flash[at] = data[i];
                if (static_cast<int32_t>(at) > m_maxAddress)
                    m_maxAddress = static_cast<int32_t>(at);
            }
            break;
        }
        case 0x01: return true;
        case 0x02:
        case 0x04: {
            if (count < 2)
                return Fail(n, "an address record without its address");
            const uint32_t value = uint32_t(data[0]) << 8 | data[1];
            base = type == 0x02 ? value << 4 : value << 16;
            break;
        }
        default: break; // read for its checksum only
        }
    }
    return Fail(lines.empty() ? 0 : lines.size() - 1, "no end-of-file record");
}

bool CFlashImage::IsComplemented(int offset)
{
    static constexpr unsigned char kPositions[] = TOVIK_BOOT_COMPLEMENTED;
    for (unsigned char p : kPositions)
        if (p == offset)
            return true;
    return false;
}

CFlashImage::Frame CFlashImage::PageFrame(int page) const
{
    Frame frame{};
    frame[0] = static_cast<uint8_t>(page >> 8);
    frame[1] = static_cast<uint8_t>(page);
    uint8_t sum = 0;
    const int start = page * kPageSize;
    for (int i = 0; i < kPageSize; ++i) {
        const uint8_t byte = start + i < kFlashSize ? m_flash[static_cast<size_t>(start + i)] : 0xFF;
        sum = static_cast<uint8_t>(sum + byte);
        frame[static_cast<size_t>(2 + i)] = IsComplemented(i) ? static_cast<uint8_t>(0xFF - byte) : byte;
    }
    frame[kFrameSize - 1] = sum;
    return frame;
}

} // namespace tovik
