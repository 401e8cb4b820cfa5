// The interpreter against hand-written images: the three complete example
// programs, the structures the compiler lays out, arithmetic on signed bytes,
// and the clean stops on malformed images.
#include <gtest/gtest.h>

#include <ostream>

#include "core/robotconst.h"
#include "vmhost.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// START, PORT_ON 03, DELAY 10, PORT_OFF 03.
const Bytes kPortDelay = {0x01, 0x00, 0x03, 0x12, 0x03, 0x02, 0x0A, 0x13,
                          0x03, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// START, VAR A = 5, LOOP 3 { PORT_ON 01 }.
const Bytes kLoop = {0x01, 0x00, 0x03, 0x50, 0x00, 0x00, 0x50, 0x00, 0x05, 0x60, 0x50,
                     0x10, 0x00, 0x51, 0x10, 0x54, 0x03, 0x41, 0x03, 0x00, 0x1C, 0x12,
                     0x01, 0x4C, 0x10, 0x03, 0x00, 0x0F, 0x61, 0x1F, 0x00, 0x00};
// START, IF input port 1 { PORT_ON 01 } else { PORT_OFF 01 }.
const Bytes kIf = {0x01, 0x00, 0x03, 0x20, 0x01, 0x03, 0x00, 0x0D,
                   0x12, 0x01, 0x03, 0x00, 0x0F, 0x13, 0x01, 0x1F};

struct ImageCase {
    const char* name;
    Bytes image;
    uint8_t ports;
    Lines expected;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ExampleImages : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ExampleImages, GiveTheExpectedActions)
{
    VmHost host(GetParam().image);
    host.ports = GetParam().ports;
    EXPECT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.actions, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Robot, ExampleImages,
    ::testing::Values(ImageCase{"PortDelay", kPortDelay, 0, {"0 PORT_ON 03", "10 PORT_OFF 03"}},
                      ImageCase{"LoopSwitchesPortOneOnThreeTimes",
                                kLoop,
                                0,
                                {"0 PORT_ON 01", "0 PORT_ON 01", "0 PORT_ON 01"}},
                      ImageCase{"IfTakesYesWhenInputOn", kIf, 0x01, {"0 PORT_ON 01"}},
                      ImageCase{"IfTakesElseWhenInputOff", kIf, 0x00, {"0 PORT_OFF 01"}},
                      ImageCase{"IfIgnoresOtherInputs", kIf, 0x7E, {"0 PORT_OFF 01"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RobotVm, LoopLeavesVariablesAndRestoresTheCounter)
{
    VmHost host(kLoop);
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.vm.vars[0], 5);
    EXPECT_EQ(host.vm.vars[TOVIK_LOOP_COUNTER_VAR], 0); // the value before the 60
    EXPECT_EQ(host.vm.loop_depth, 0);
    EXPECT_EQ(host.vm.pc, 0x1D); // stopped on the 1F
}

TEST(RobotVm, NestedLoopsKeepTheOuterCount)
{
    // LOOP 2 { LOOP 3 { PORT_ON 01 } }: both loops count in variable 10.
    const Bytes image = {0x01, 0x00, 0x03, 0x60, 0x50, 0x10, 0x00, 0x51, 0x10, // 03 outer open
                         0x54, 0x02, 0x41, 0x03, 0x00, 0x28, // 09 outer test
                         0x60, 0x50, 0x10, 0x00, 0x51, 0x10, // 0F inner open
                         0x54, 0x03, 0x41, 0x03, 0x00, 0x22, // 15 inner test
                         0x12, 0x01, // 1B body
                         0x4C, 0x10, 0x03, 0x00, 0x15, // 1D inner step
                         0x61, // 22 inner close
                         0x4C, 0x10, 0x03, 0x00, 0x09, // 23 outer step
                         0x61, // 28 outer close
                         0x1F};
    VmHost host(image);
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.actions.size(), 6u);
}

TEST(RobotVm, LoopCountsOnAfterATestInItsBody)
{
    // VAR A = 5; LOOP 3 { IF A == 5 { PORT_ON 01 } else { PORT_OFF 01 } }:
    // the IF takes the operands for its own test; the loop must still run 3 times.
    const Bytes image = {0x01, 0x00, 0x03, 0x50, 0x00, 0x05, // 03 A = 5
                         0x60, 0x50, 0x10, 0x00, 0x51, 0x10, // 06 open
                         0x54, 0x03, 0x41, 0x03, 0x00, 0x26, // 0C test
                         0x51, 0x00, 0x54, 0x05, 0x42, 0x03, 0x00, 0x1F, // 12 IF A == 5
                         0x12, 0x01, 0x03, 0x00, 0x21, // 1A yes
                         0x13, 0x01, // 1F else
                         0x4C, 0x10, 0x03, 0x00, 0x0C, // 21 step
                         0x61, 0x1F}; // 26 close
    VmHost host(image);
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.actions, (Lines{"0 PORT_ON 01", "0 PORT_ON 01", "0 PORT_ON 01"}));
}

TEST(RobotVm, CallRunsTheFunctionAndReturns)
{
    // Function at 03 (PORT_ON 02, return); main calls it twice, then PORT_OFF 02.
    const Bytes image = {0x01, 0x00, 0x06, 0x12, 0x02, 0x31, 0x30, 0x00,
                         0x03, 0x30, 0x00, 0x03, 0x13, 0x02, 0x1F};
    VmHost host(image);
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.actions, (Lines{"0 PORT_ON 02", "0 PORT_ON 02", "0 PORT_OFF 02"}));
    EXPECT_EQ(host.vm.call_depth, 0);
}

TEST(RobotVm, OutputsDecodeTheirOperands)
{
    const Bytes image = {0x01, 0x00, 0x03, 0x10, 0xD5, // motor 4 forward speed 5
                         0x10, 0x07, // motor 1 backward speed 7
                         0x11, 0x04, 0x2D, // servo 3 to 40
                         0x70, 0x64, 0x07, // matrix on port 3: font 07, colour 2, rotation 1
                         0x70, 0x05, 1,    2,    3,    4, 5, 6, 7, 8, 9, 10, // matrix on port 3: dots
                         0x02, 0x05, 0x13, 0x30, // wait 0.5 s, ports 5 and 6 off
                         0x1F};
    VmHost host(image);
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(
        host.actions,
        (Lines{"0 MOTOR 4 FWD 5", "0 MOTOR 1 BWD 7", "0 SERVO 04 40", "0 LED 3 FONT 07 COLOR 2 ROTATE 1",
               "0 LED 3 DOTS 01 02 03 04 05 06 07 08 09 0A", "5 PORT_OFF 30"}));
}

TEST(RobotVm, RemoteKeysAreReadFromTheSelectedReceiver)
{
    // REMOCON on port 2, key 3: the body (PORT_ON 01) repeats while the key holds.
    const Bytes image = {0x01, 0x00, 0x03, 0x21, 0x02, 0x22, 0x04, 0x03, 0x00, 0x0F, // 03 test
                         0x12, 0x01, 0x03, 0x00, 0x12, // 0A body, 03 M
                         0x03, 0x00, 0x15, // 0F X: 03 END
                         0x03, 0x00, 0x03, // 12 M: 03 s
                         0x1F}; // 15 END
    VmHost off(image);
    EXPECT_EQ(off.Run(), TOVIK_VM_END);
    EXPECT_TRUE(off.actions.empty());
    EXPECT_EQ(off.keysReceiver, 0x02);

    VmHost held(image);
    held.keys = 0x04;
    EXPECT_EQ(held.Run(1000), TOVIK_VM_ERROR); // the key never lets go
    EXPECT_EQ(held.vm.error, TOVIK_VM_ERR_STEP_LIMIT);
    EXPECT_GT(held.actions.size(), 10u);
}

TEST(RobotVm, RandRunsItsBodyOnHeadsAfterARandomPause)
{
    // RAND t = 4 { PORT_ON 01 }.
    const Bytes image = {0x01, 0x00, 0x03, 0x80, 0x04, 0x03, 0x00, 0x0A, 0x12, 0x01, 0x81, 0x1F};
    VmHost heads(image);
    heads.randoms = {0x10, 13}; // < 128: the body runs; pause 13 % 5 = 3 tenths
    ASSERT_EQ(heads.Run(), TOVIK_VM_END);
    EXPECT_EQ(heads.actions, (Lines{"3 PORT_ON 01"}));

    VmHost tails(image);
    tails.randoms = {0x90, 4};
    ASSERT_EQ(tails.Run(), TOVIK_VM_END);
    EXPECT_TRUE(tails.actions.empty());
    EXPECT_EQ(tails.tenths, 4u);
}

struct ArithmeticCase {
    int8_t left, right;
    uint8_t op;
    int8_t expected;
};

void PrintTo(const ArithmeticCase& c, std::ostream* os)
{
    *os << int(c.left) << " op " << std::hex << int(c.op) << std::dec << " " << int(c.right);
}

class Arithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(Arithmetic, WrapsOnEightSignedBits)
{
    const ArithmeticCase& c = GetParam();
    VmHost host({0x01, 0x00, 0x03, 0x52, static_cast<uint8_t>(c.left), 0x54, static_cast<uint8_t>(c.right),
                 c.op, 0x02, 0x1F});
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.vm.vars[2], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Robot, Arithmetic,
                         ::testing::Values(ArithmeticCase{100, 27, 0x4A, 127},
                                           ArithmeticCase{100, 100, 0x4A, -56},
                                           ArithmeticCase{-128, 1, 0x4B, 127}, ArithmeticCase{3, -5, 0x4B, 8},
                                           ArithmeticCase{16, 16, 0x4E, 0}, ArithmeticCase{-3, 7, 0x4E, -21},
                                           ArithmeticCase{7, 2, 0x4F, 3}, ArithmeticCase{-7, 2, 0x4F, -3},
                                           ArithmeticCase{5, 0, 0x4F, 0},
                                           ArithmeticCase{-128, -1, 0x4F, -128}));

struct CompareCase {
    int8_t left, right;
    uint8_t op;
    bool holds;
};

void PrintTo(const CompareCase& c, std::ostream* os)
{
    *os << int(c.left) << " op " << std::hex << int(c.op) << std::dec << " " << int(c.right);
}

class Comparisons : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Comparisons, AreSigned)
{
    const CompareCase& c = GetParam();
    // left from a variable, right a constant; holds: PORT_ON 01, fails: jump to the end.
    VmHost host({0x01, 0x00, 0x03, 0x50, 0x00, static_cast<uint8_t>(c.left), 0x51, 0x00, 0x54,
                 static_cast<uint8_t>(c.right), c.op, 0x03, 0x00, 0x10, 0x12, 0x01, 0x1F});
    ASSERT_EQ(host.Run(), TOVIK_VM_END);
    EXPECT_EQ(host.actions.size(), c.holds ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Robot, Comparisons,
                         ::testing::Values(CompareCase{-1, 1, 0x41, true}, CompareCase{-1, 1, 0x40, false},
                                           CompareCase{5, 5, 0x42, true}, CompareCase{5, -5, 0x42, false},
                                           CompareCase{5, 5, 0x43, true}, CompareCase{-128, 127, 0x43, false},
                                           CompareCase{5, 5, 0x44, true}, CompareCase{6, 5, 0x44, false},
                                           CompareCase{5, -1, 0x45, true}, CompareCase{-1, -1, 0x45, false}));

struct MalformedCase {
    const char* name;
    Bytes image;
    uint8_t error;
    uint16_t at;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedImages : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedImages, StopCleanly)
{
    const MalformedCase& c = GetParam();
    VmHost host(c.image);
    ASSERT_EQ(host.Run(10000), TOVIK_VM_ERROR);
    EXPECT_STREQ(tovik_vm_error_name(host.vm.error), tovik_vm_error_name(c.error));
    EXPECT_EQ(host.vm.error_pc, c.at);
    // Once stopped it stays stopped.
    EXPECT_EQ(tovik_vm_step(&host.vm, &host.io), TOVIK_VM_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Robot, MalformedImages,
    ::testing::Values(
        MalformedCase{"StartOutside", {0x01, 0x00, 0x10}, TOVIK_VM_ERR_JUMP_RANGE, 0x0000},
        MalformedCase{
            "JumpOutside", {0x01, 0x00, 0x03, 0x03, 0x02, 0x00, 0x1F}, TOVIK_VM_ERR_JUMP_RANGE, 0x0003},
        MalformedCase{"ExitOutside",
                      {0x01, 0x00, 0x03, 0x20, 0x01, 0x03, 0x01, 0xFF, 0x1F},
                      TOVIK_VM_ERR_JUMP_RANGE,
                      0x0003},
        MalformedCase{
            "CallOutside", {0x01, 0x00, 0x03, 0x30, 0x01, 0x00, 0x1F}, TOVIK_VM_ERR_JUMP_RANGE, 0x0003},
        MalformedCase{"UnknownByte", {0x01, 0x00, 0x03, 0x12, 0x01, 0x00}, TOVIK_VM_ERR_BAD_BYTE, 0x0005},
        MalformedCase{"ErasedMemory", {0xFF, 0xFF, 0xFF}, TOVIK_VM_ERR_BAD_BYTE, 0x0000},
        MalformedCase{"RunsOffTheEnd", {0x01, 0x00, 0x03, 0x12, 0x01}, TOVIK_VM_ERR_TRUNCATED, 0x0005},
        MalformedCase{"TruncatedOperand", {0x01, 0x00, 0x03, 0x11, 0x01}, TOVIK_VM_ERR_TRUNCATED, 0x0003},
        MalformedCase{
            "TruncatedDots", {0x01, 0x00, 0x03, 0x70, 0x01, 1, 2, 3}, TOVIK_VM_ERR_TRUNCATED, 0x0003},
        MalformedCase{"TestWithoutExit",
                      {0x01, 0x00, 0x03, 0x20, 0x01, 0x12, 0x01, 0x1F},
                      TOVIK_VM_ERR_NO_EXIT,
                      0x0003},
        MalformedCase{
            "VariableOutside", {0x01, 0x00, 0x03, 0x50, 0x11, 0x05, 0x1F}, TOVIK_VM_ERR_VARIABLE, 0x0003},
        MalformedCase{"ReturnOutsideFunction", {0x01, 0x00, 0x03, 0x31}, TOVIK_VM_ERR_RETURN, 0x0003},
        MalformedCase{
            "EndlessRecursion", {0x01, 0x00, 0x03, 0x30, 0x00, 0x03}, TOVIK_VM_ERR_CALL_DEPTH, 0x0003},
        MalformedCase{"CloseWithoutOpen", {0x01, 0x00, 0x03, 0x61, 0x1F}, TOVIK_VM_ERR_LOOP_CLOSE, 0x0003},
        MalformedCase{"OpensWithoutClosing",
                      {0x01, 0x00, 0x03, 0x60, 0x03, 0x00, 0x03},
                      TOVIK_VM_ERR_LOOP_DEPTH,
                      0x0003},
        MalformedCase{"JumpToItself", {0x01, 0x00, 0x03, 0x03, 0x00, 0x03}, TOVIK_VM_ERR_STEP_LIMIT, 0x0003}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RobotVm, FitsTheControllersMemory)
{
    // The ATmega8 has 1 KB of RAM for everything; the interpreter's state
    // must stay a small part of it.
    EXPECT_LE(sizeof(tovik_vm), 96u);
}

} // namespace
