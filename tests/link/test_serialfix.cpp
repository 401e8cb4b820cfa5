// The teacher's fix with a fake runner: which helper action each cause asks for, that no
// command runs for a cause the helper cannot fix, and what the user is told after the
// helper succeeded, failed, or pkexec was dismissed or refused.

#include <gtest/gtest.h>

#include <cerrno>

#include "link/linkmessages.h"
#include "link/serialfix.h"

namespace {

using tovik::CFixResult;
using tovik::CRunOutcome;
using tovik::CSerialFix;
using tovik::DoctorCause;
using tovik::FixAction;
namespace M = tovik::LinkMsg::Fix;

// Records every command line and answers with a set outcome.
struct CFakeRunner {
    CRunOutcome outcome;
    std::vector<std::vector<std::string>> ran;
    CSerialFix::Runner Runner()
    {
        return [this](const std::vector<std::string>& argv) {
            ran.push_back(argv);
            return outcome;
        };
    }
};

struct CCauseCase {
    DoctorCause cause;
    const char* action; // the helper's action name, nullptr when there is no fix
    const char* done;
};

class SerialFixCause : public testing::TestWithParam<CCauseCase> {};

TEST_P(SerialFixCause, RunsTheHelperWithTheCausesActionOnly)
{
    const CCauseCase& c = GetParam();
    CFakeRunner fake;
    const FixAction action = CSerialFix::ActionFor(c.cause);
    const CFixResult result = CSerialFix(fake.Runner()).Run(action);
    if (c.action == nullptr) {
        EXPECT_EQ(action, FixAction::None);
        EXPECT_TRUE(fake.ran.empty()) << "nothing runs for a cause without a fix";
        EXPECT_FALSE(result.ok);
        EXPECT_STREQ(result.message, M::NothingToFix);
        return;
    }
    ASSERT_EQ(fake.ran.size(), 1u);
    EXPECT_EQ(fake.ran[0], (std::vector<std::string>{"pkexec", CSerialFix::kHelper, c.action}));
    EXPECT_TRUE(result.ok);
    EXPECT_STREQ(result.message, c.done);
}

INSTANTIATE_TEST_SUITE_P(Causes, SerialFixCause,
                         testing::Values(CCauseCase{DoctorCause::Permission, "group", M::GroupDone},
                                         CCauseCase{DoctorCause::NoUdevRule, "rule", M::RuleDone},
                                         CCauseCase{DoctorCause::ModemManager, "modemmanager",
                                                    M::ModemManagerDone},
                                         CCauseCase{DoctorCause::Brltty, "brltty", M::BrlttyDone},
                                         CCauseCase{DoctorCause::Healthy, nullptr, nullptr},
                                         CCauseCase{DoctorCause::NoAdapter, nullptr, nullptr},
                                         CCauseCase{DoctorCause::AdapterNoPort, nullptr, nullptr},
                                         CCauseCase{DoctorCause::Busy, nullptr, nullptr},
                                         CCauseCase{DoctorCause::RobotSilent, nullptr, nullptr},
                                         CCauseCase{DoctorCause::NotRobot, nullptr, nullptr},
                                         CCauseCase{DoctorCause::OpenFailed, nullptr, nullptr},
                                         CCauseCase{DoctorCause::PortFree, nullptr, nullptr}));

struct COutcomeCase {
    const char* name;
    CRunOutcome outcome;
    bool ok;
    const char* message;
    std::string text; // the filled message
};

class SerialFixOutcome : public testing::TestWithParam<COutcomeCase> {};

TEST_P(SerialFixOutcome, SaysWhatCameOfIt)
{
    const COutcomeCase& c = GetParam();
    CFakeRunner fake;
    fake.outcome = c.outcome;
    const CFixResult result = CSerialFix(fake.Runner()).Run(FixAction::Group);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_STREQ(result.message, c.message);
    EXPECT_EQ(result.Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SerialFixOutcome,
    testing::Values(
        COutcomeCase{"Success", {0, 0, "pupil is in the group dialout\n"}, true, M::GroupDone, M::GroupDone},
        COutcomeCase{"PasswordWindowClosed", {126, 0, ""}, false, M::Dismissed, M::Dismissed},
        COutcomeCase{"NotAllowed", {127, 0, "Error executing command"}, false, M::Refused, M::Refused},
        COutcomeCase{"HelperFailed",
                     {1, 0, "User 1000 is unknown.\n"},
                     false,
                     M::Failed,
                     "The fix did not work (the helper ended with status 1): User 1000 is unknown."},
        COutcomeCase{"NoPkexec",
                     {0, ENOENT, ""},
                     false,
                     M::NoPkexec,
                     "Nothing was changed: pkexec cannot be started (No such file or directory). "
                     "Install pkexec, or make the fix by hand as the line for the teacher says."}),
    [](const testing::TestParamInfo<COutcomeCase>& info) { return std::string(info.param.name); });

// Only stopping the braille service is said before it runs.
TEST(SerialFix, WarnsBeforeStoppingTheBrailleServiceOnly)
{
    EXPECT_STREQ(CSerialFix::Warning(FixAction::Brltty), M::BrlttyWarning);
    for (FixAction a : {FixAction::Group, FixAction::Rule, FixAction::ModemManager, FixAction::None})
        EXPECT_STREQ(CSerialFix::Warning(a), "");
}

// The child-process runner: arguments reach the program as they are (no shell reads
// them), its output and exit status come back, and a program that is not there says so.
TEST(SerialFix, ChildProcessRunsWithoutAShell)
{
    const CSerialFix::Runner run = CSerialFix::ChildProcess();
    const CRunOutcome echoed = run({"sh", "-c", "printf '%s' \"$0\"; exit 3", "a b; $(false) 'c'"});
    EXPECT_EQ(echoed.startError, 0);
    EXPECT_EQ(echoed.status, 3);
    EXPECT_EQ(echoed.output, "a b; $(false) 'c'");
    const CRunOutcome missing = run({"tovik-no-such-program-here"});
    EXPECT_EQ(missing.startError, ENOENT);
}

} // namespace
