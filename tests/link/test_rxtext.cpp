// The received text's filtering at the front, chunk by chunk.
#include <gtest/gtest.h>

#include <ostream>

#include "link/rxtext.h"

namespace {

using tovik::CRxText;

struct FilterCase {
    const char* name;
    bool downloading;
    std::vector<std::string> chunks; // hex text of each chunk
    std::string expected;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

void AppendHex(CRxText& rx, const std::string& hex, bool downloading)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    rx.Append(bytes.data(), static_cast<int>(bytes.size()), downloading);
}

class RxTextFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RxTextFilter, KeepsWhatTheConsumersWant)
{
    CRxText rx;
    for (const std::string& chunk : GetParam().chunks)
        AppendHex(rx, chunk, GetParam().downloading);
    EXPECT_EQ(rx.Text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Link, RxTextFilter,
    ::testing::Values(FilterCase{"IdleByteBeforeAnAnswerIsDropped", true, {"55", "5A06F9"}, "5A06F9"},
                      FilterCase{"IdleBytesInTheSameChunk", true, {"5555555A06F9"}, "5A06F9"},
                      FilterCase{"ALoneIdleByteStays", true, {"55"}, "55"},
                      FilterCase{"IdleBytesCollapseToOne", false, {"55", "55", "55"}, "55"},
                      FilterCase{"AnswerSplitAcrossChunks", true, {"5A", "06", "F9"}, "5A06F9"},
                      FilterCase{"IdleByteInsideIsKept", true, {"5A16E9", "55", "01"}, "5A16E95501"},
                      FilterCase{"StrayBytesBeforeAFrameAreDropped", false, {"0102", "AA0FAA55"}, "AA0FAA55"},
                      FilterCase{"StrayBytesStayDuringADownload", true, {"0102"}, "0102"},
                      FilterCase{"OneStrayByteStays", false, {"0102"}, "02"},
                      FilterCase{"LowerCaseNeverAppears", true, {"ab"}, "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RxText, WaitUntilWakesOnAppend)
{
    CRxText rx;
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const uint8_t ack[] = {0x5A, 0x06, 0xF9};
        rx.Append(ack, 3, true);
    });
    const bool seen = rx.WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(20),
                                   [](std::string& text) { return text.size() >= 6; });
    writer.join();
    EXPECT_TRUE(seen);
}

} // namespace
