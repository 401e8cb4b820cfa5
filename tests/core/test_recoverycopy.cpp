// Recovery copies: what is written reads back whole (names with any bytes, the program with
// its order and folds); a copy cut short, changed, from a newer Tovik or holding a program
// the reader refuses is told apart with its reason and never read in part.

#include <gtest/gtest.h>

#include <functional>

#include "core/containerchip.h"
#include "core/messages.h"
#include "core/programsnapshot.h"
#include "core/recoverycopy.h"
#include "core/variablechip.h"
#include "modelbuilder.h"

namespace tovik {
namespace {

CRecoveryCopy SampleCopy()
{
    CProgram program;
    test::CModelBuilder build(program);
    CChip* loop = build.Add(program.m_startChip, Kind::Loop);
    build.Add(loop, Kind::Delay, 1);
    static_cast<CContainerChip*>(loop)->m_expanded = 0;
    static_cast<CVariableChip*>(build.Float(Kind::Var, 500, 300))->m_name = "CN";
    program.RelayoutAll();
    CRecoveryCopy copy;
    copy.m_projectName = "ROBOT 100%";
    copy.m_projectFolder = "/home/pupil/odd\nfolder";
    copy.m_time = 1765780000;
    copy.m_snapshot = CProgramSnapshot::Take(program);
    return copy;
}

TEST(RecoveryCopy, ReadsBackWhatWasWritten)
{
    const CRecoveryCopy copy = SampleCopy();
    const std::string bytes = copy.Encode();
    EXPECT_EQ(bytes.find('\n'), bytes.find("\nNAME ")) << "the first line holds only the length and check";
    CRecoveryCopy read;
    std::string reason;
    ASSERT_TRUE(CRecoveryCopy::Decode(bytes, read, reason)) << reason;
    EXPECT_EQ(read.m_projectName, copy.m_projectName);
    EXPECT_EQ(read.m_projectFolder, copy.m_projectFolder);
    EXPECT_EQ(read.m_time, copy.m_time);
    EXPECT_EQ(read.m_snapshot, copy.m_snapshot);
}

struct CDamage {
    const char* name;
    std::function<std::string(std::string)> damage;
    std::string reason;
};
void PrintTo(const CDamage& d, std::ostream* os) { *os << d.name; }

// Writes the first line again for the rest as it now stands (a well-made file around a
// bad program or bad lines).
std::string Resealed(const std::string& bytes)
{
    std::string rest = bytes.substr(bytes.find('\n') + 1);
    char head[96];
    std::snprintf(head, sizeof head, "TovikRecovery 1 %zu %016llx\n", rest.size(),
                  static_cast<unsigned long long>(CRecoveryCopy::Check(rest)));
    return head + rest;
}

class DamagedCopy : public testing::TestWithParam<CDamage> {};

TEST_P(DamagedCopy, IsRefusedWithItsReason)
{
    const std::string bytes = GetParam().damage(SampleCopy().Encode());
    CRecoveryCopy read;
    std::string reason;
    EXPECT_FALSE(CRecoveryCopy::Decode(bytes, read, reason));
    EXPECT_EQ(reason, GetParam().reason);
}

std::string LengthReason(long long have, long long want)
{
    char text[160];
    std::snprintf(text, sizeof text, Msg::RecoveryReason::Length, have, want);
    return text;
}

const size_t kRest = SampleCopy().Encode().size() - SampleCopy().Encode().find('\n') - 1;

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedCopy,
    testing::Values(
        CDamage{"Empty", [](std::string) { return std::string(); }, Msg::RecoveryReason::NotRecovery},
        CDamage{"AProjectFile", [](std::string) { return std::string("TovikCode\r\n004\r\nMAIN\r\n{\r\n}"); },
                Msg::RecoveryReason::NotRecovery},
        CDamage{"CutShort", [](std::string b) { return b.substr(0, b.size() - 40); },
                LengthReason(static_cast<long long>(kRest) - 40, static_cast<long long>(kRest))},
        CDamage{"OneByteChanged",
                [](std::string b) {
                    b[b.size() - 3] ^= 0x20;
                    return b;
                },
                Msg::RecoveryReason::Changed},
        CDamage{"NewerVersion", [](std::string b) { return b.replace(b.find(" 1 "), 3, " 2 "); },
                "it was written by a newer Tovik (version 2; this one reads up to 1)."},
        CDamage{"BadOrderLine",
                [](std::string b) { return Resealed(b.replace(b.find("ORDER "), 6, "ORDER x")); },
                Msg::RecoveryReason::NotRecovery},
        CDamage{"ProgramTheReaderRefuses",
                [](std::string b) { return Resealed(b.replace(b.find("LOOP"), 4, "LOOK")); },
                "Line 5: \"LOOK\" is not a word of a Tovik project."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovik
