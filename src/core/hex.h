#pragma once
// Hexadecimal text as the download image, the received text and the line protocol spell
// it: upper-case digits, two per byte, an address as four digits with the high byte first.
// Reading takes either case.

#include <string>
#include <string_view>

namespace tovik::Hex {

inline constexpr char kDigits[] = "0123456789ABCDEF";

// The two digits of the low byte of `value`.
inline std::string Byte(unsigned value) { return {kDigits[(value >> 4) & 15], kDigits[value & 15]}; }

inline void AppendByte(std::string& text, unsigned value)
{
    text += kDigits[(value >> 4) & 15];
    text += kDigits[value & 15];
}

// The four digits of the low 16 bits of `value`.
inline std::string Word(unsigned value) { return Byte(value >> 8) + Byte(value); }

// The value of one digit, -1 for a character that is none.
constexpr int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Exactly two digits as a byte, -1 for any other text.
constexpr int ByteValue(std::string_view text)
{
    if (text.size() != 2 || DigitValue(text[0]) < 0 || DigitValue(text[1]) < 0)
        return -1;
    return DigitValue(text[0]) * 16 + DigitValue(text[1]);
}

} // namespace tovik::Hex
