// The image listing: one instruction per line with its address, bytes and meaning.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bytecodecompiler.h"
#include "core/imagedisassembler.h"

namespace tovik {
namespace {

std::vector<std::string> Entries(const std::string& text)
{
    std::vector<std::string> entries;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        entries.push_back(text.substr(i, end - i));
        i = end;
    }
    return entries;
}

TEST(ImageDisassembler, ListsTheLoopImageWithVariableNamesAndPadding)
{
    auto image = Entries("01 00 03 50 00 00 50 00 05 60 50 10 00 51 10 54 03 41 03 00 1C 12 01 4C 10 "
                         "03 00 0F 61 1F 00 00");
    std::vector<std::string> expected = {
        "0000  01 00 03      go to the main program at 0003",
        "MAIN:",
        "0003  50 00 00      A = 0",
        "0006  50 00 05      A = 5",
        "0009  60            counted loop begins",
        "000A  50 10 00      loop counter = 0",
        "000D  51 10         left = loop counter",
        "000F  54 03         right = 3",
        "0011  41            test: left < right",
        "0012  03 00 1C      if the test fails: jump to 001C",
        "0015  12 01         output ports on: 1",
        "0017  4C 10         loop counter + 1",
        "0019  03 00 0F      jump to 000F",
        "001C  61            counted loop ends",
        "001D  1F            end of program",
        "001E  00 x 2        padding (2 entries)",
    };
    EXPECT_EQ(CImageDisassembler::Disassemble(image, {}, {{"A", 5}}), expected);
}

TEST(ImageDisassembler, NamesFunctionsAndDecodesOperands)
{
    auto image = Entries("01 00 16 10 47 11 04 0F 31 70 05 01 02 03 04 05 06 07 08 09 0A 31 30 00 03 "
                         "30 00 09 70 92 41 22 03 52 FF 1F");
    std::vector<std::string> expected = {
        "0000  01 00 16      go to the main program at 0016",
        "FUNCTION TURN:",
        "0003  10 47         motor 2 backward, speed 7",
        "0005  11 04 0F      servo 3 to position 10",
        "0008  31            return from the function",
        "FUNCTION SHOW:",
        "0009  70 05 01 02 03 04 05 06 07 08 09 0A  dot matrix on port 3: pattern",
        "0015  31            return from the function",
        "MAIN:",
        "0016  30 00 03      call function TURN at 0003",
        "0019  30 00 09      call function SHOW at 0009",
        "001C  70 92 41      dot matrix on port 2: character 65, colour 1, rotation 2",
        "001F  22 03         test: remote keys 1 2 pressed",
        "0021  52 FF         left = -1",
        "0023  1F            end of program",
    };
    EXPECT_EQ(CImageDisassembler::Disassemble(image, {"TURN", "0003", "SHOW", "0009"}), expected);
}

TEST(ImageDisassembler, ShowsOpenPlaceholdersAndCutInstructions)
{
    auto image = Entries("01 00 03 03 WHILEBREAK XX 00 1F 03 00");
    std::vector<std::string> expected = {
        "0000  01 00 03      go to the main program at 0003",
        "MAIN:",
        "0003  03 WHILEBREAK XX  jump to WHILEBREAK (not resolved)",
        "0006  00            unknown byte",
        "0007  1F            end of program",
        "0008  03 00         incomplete instruction",
    };
    EXPECT_EQ(CImageDisassembler::Disassemble(image), expected);
}

} // namespace
} // namespace tovik
