// Chip kinds: start values, property boxes, pictures, branch heads and parameter copy.

#include <gtest/gtest.h>

#include "core/bitmapid.h"
#include "core/calculatechip.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/ifchip.h"
#include "core/motorchip.h"
#include "core/remoconchip.h"
#include "core/variablechip.h"
#include "core/whilechip.h"

namespace tovik {
namespace {

struct KindCase {
    int kind;
    int picture;
    int mask;
    int width, height;
    int boxX, boxY; // 0, 0: no property box
    int collapsedIcon, expandedIcon; // 0: no container
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }
};

class ChipKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ChipKinds, ConstructionAssignsPicturesBoxesAndIcons)
{
    const KindCase& c = GetParam();
    auto chip = CChipFactory::Create(c.kind);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->m_kind, c.kind);
    EXPECT_EQ(chip->m_picture, c.picture);
    EXPECT_EQ(chip->m_mask, c.mask);
    EXPECT_EQ(chip->m_width, c.width);
    EXPECT_EQ(chip->m_height, c.height);
    EXPECT_EQ(chip->m_connector, Bmp::Connector);
    EXPECT_EQ(chip->m_connectorWidth, 41);
    EXPECT_EQ(chip->m_connectorHeight, 6);
    EXPECT_EQ(chip->m_propertyBoxX, c.boxX);
    EXPECT_EQ(chip->m_propertyBoxY, c.boxY);
    EXPECT_EQ(chip->HasPropertyBox(), c.boxX != 0);
    EXPECT_EQ(chip->m_zoom, 1);
    if (c.collapsedIcon == 0) {
        EXPECT_EQ(chip->Body(), nullptr);
        EXPECT_EQ(chip->IsExpanded(), 1);
        return;
    }
    auto* container = static_cast<CContainerChip*>(chip.get());
    EXPECT_EQ(container->m_collapsedIcon, c.collapsedIcon);
    EXPECT_EQ(container->m_expandedIcon, c.expandedIcon);
    ASSERT_NE(chip->Body(), nullptr);
    EXPECT_EQ(chip->Body()->m_kind, Kind::BranchHead);
    EXPECT_EQ(chip->Body()->Owner(), chip.get());
    EXPECT_EQ(chip->Body()->m_picture, 0);
    EXPECT_EQ(chip->Body()->m_connector, Bmp::Connector);
    if (c.kind == Kind::If) {
        ASSERT_NE(chip->ElseBody(), nullptr);
        EXPECT_EQ(chip->ElseBody()->m_kind, Kind::ElseHead);
        EXPECT_EQ(chip->ElseBody()->Owner(), chip.get());
    } else {
        EXPECT_EQ(chip->ElseBody(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ChipKinds,
                         ::testing::Values(KindCase{Kind::Start, 156, 166, 82, 56, 0, 0, 0, 0},
                                           KindCase{Kind::Call, 133, 166, 82, 56, 0, 0, 226, 225},
                                           KindCase{Kind::CallEnd, 161, 170, 82, 26, 0, 0, 0, 0},
                                           KindCase{Kind::Direction, 132, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::Servo, 157, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::Voice, 222, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::LedMatrix, 301, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::PortOn, 131, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::PortOff, 134, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::Var, 199, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::Calculate, 212, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::Delay, 135, 166, 82, 56, 67, 3, 0, 0},
                                           KindCase{Kind::While, 164, 166, 82, 56, 67, 3, 184, 195},
                                           KindCase{Kind::Break, 198, 166, 82, 56, 0, 0, 0, 0},
                                           KindCase{Kind::Loop, 350, 166, 82, 56, 67, 3, 184, 195},
                                           KindCase{Kind::LoopEnd, 160, 170, 82, 26, 0, 0, 0, 0},
                                           KindCase{Kind::If, 162, 167, 174, 45, 159, 3, 183, 180},
                                           KindCase{Kind::Remocon, 303, 166, 82, 56, 67, 3, 183, 180},
                                           KindCase{Kind::IrSensor, 331, 166, 82, 56, 67, 3, 183, 180},
                                           KindCase{Kind::ContactSw, 338, 166, 82, 56, 67, 3, 183, 180},
                                           KindCase{Kind::Rand, 384, 166, 82, 56, 67, 3, 183, 180},
                                           KindCase{Kind::RandEnd, 304, 170, 82, 26, 0, 0, 0, 0},
                                           KindCase{Kind::SensorEnd, 304, 170, 82, 26, 0, 0, 0, 0},
                                           KindCase{Kind::IfEnd, 163, 168, 173, 20, 0, 0, 0, 0}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(ChipKinds, CodesThatNameNoChipGiveNothing)
{
    for (int code : {-1, 1, 1000, 1002, 2000, 2009, 4000, 5006, 5997, 5998, 9999})
        EXPECT_EQ(CChipFactory::Create(code), nullptr) << code;
}

TEST(ChipKinds, ContainersComeWithTheirOwnMarker)
{
    const std::pair<int, int> pairs[] = {
        {Kind::While, Kind::LoopEnd},      {Kind::Loop, Kind::LoopEnd},
        {Kind::If, Kind::IfEnd},           {Kind::Remocon, Kind::SensorEnd},
        {Kind::IrSensor, Kind::SensorEnd}, {Kind::ContactSw, Kind::SensorEnd},
        {Kind::Rand, Kind::RandEnd},       {Kind::Call, Kind::CallEnd}};
    for (auto [kind, marker] : pairs) {
        auto pair = CChipFactory::CreateWithMarker(kind);
        ASSERT_NE(pair.marker, nullptr) << kind;
        EXPECT_EQ(pair.marker->m_kind, marker);
        EXPECT_EQ(pair.chip->m_next, pair.marker.get());
        EXPECT_EQ(pair.marker->m_prev, pair.chip.get());
    }
    EXPECT_EQ(CChipFactory::CreateWithMarker(Kind::Delay).marker, nullptr);
}

TEST(ChipKinds, NewChipsStartWithTheirDefaults)
{
    auto motor = CChipFactory::Create(Kind::Direction);
    auto& m = static_cast<CMotorChip&>(*motor);
    EXPECT_EQ(m.m_motorMask, 0);
    EXPECT_EQ(m.m_reverseMask, 0);
    for (uint8_t s : m.m_speed)
        EXPECT_EQ(s, 15);

    auto ifChip = CChipFactory::Create(Kind::If);
    auto& i = static_cast<CIfChip&>(*ifChip);
    EXPECT_EQ(i.m_portMask, 1);
    EXPECT_EQ(i.m_useVariable, 0);
    EXPECT_EQ(i.m_expanded, 1);

    auto remocon = CChipFactory::Create(Kind::Remocon);
    EXPECT_EQ(static_cast<CRemoconChip&>(*remocon).m_port, 7);
    EXPECT_EQ(static_cast<CRemoconChip&>(*remocon).m_keyMask, 0);
}

TEST(ChipKinds, ParameterCopyTakesEveryFieldButNoLinks)
{
    auto a = CChipFactory::Create(Kind::Calculate);
    auto& src = static_cast<CCalculateChip&>(*a);
    src.m_operator = CArith::Divide;
    src.m_operand1Kind = COperand::Variable;
    src.m_operand2Kind = COperand::Constant;
    src.m_operand1Value = -128;
    src.m_operand2Value = 127;
    src.m_operand1Var = "AA";
    src.m_operand2Var = "BB";
    src.m_resultVar = "CC";
    src.m_rect = {1, 2, 3, 4};
    auto b = CChipFactory::Create(Kind::Calculate);
    ASSERT_TRUE(b->CopyParamsFrom(*a));
    auto& dst = static_cast<CCalculateChip&>(*b);
    EXPECT_EQ(dst.m_operator, CArith::Divide);
    EXPECT_EQ(dst.m_operand1Kind, COperand::Variable);
    EXPECT_EQ(dst.m_operand2Kind, COperand::Constant);
    EXPECT_EQ(dst.m_operand1Value, -128);
    EXPECT_EQ(dst.m_operand2Value, 127);
    EXPECT_EQ(dst.m_operand1Var, "AA");
    EXPECT_EQ(dst.m_operand2Var, "BB");
    EXPECT_EQ(dst.m_resultVar, "CC");
    EXPECT_EQ(dst.m_rect, CRect{});

    auto w = CChipFactory::Create(Kind::While);
    static_cast<CWhileChip&>(*w).m_condition.m_var = "X";
    static_cast<CWhileChip&>(*w).m_expanded = 0;
    auto w2 = CChipFactory::Create(Kind::While);
    ASSERT_TRUE(w2->CopyParamsFrom(*w));
    EXPECT_EQ(static_cast<CWhileChip&>(*w2).m_condition.m_var, "X");
    EXPECT_EQ(w2->IsExpanded(), 1) << "folding is no parameter";
}

TEST(ChipKinds, ParameterCopyRefusesAnotherKind)
{
    auto delay = CChipFactory::Create(Kind::Delay);
    static_cast<CDelayChip&>(*delay).m_tenths = 15;
    auto var = CChipFactory::Create(Kind::Var);
    EXPECT_FALSE(var->CopyParamsFrom(*delay));
    EXPECT_FALSE(delay->CopyParamsFrom(*delay));
    EXPECT_EQ(static_cast<CDelayChip&>(*delay).m_tenths, 15);
}

TEST(ChipKinds, VariableValuesKeepTheirSign)
{
    auto a = CChipFactory::Create(Kind::Var);
    auto& v = static_cast<CVariableChip&>(*a);
    v.m_value = -128;
    auto b = CChipFactory::Create(Kind::Var);
    b->CopyParamsFrom(*a);
    EXPECT_EQ(static_cast<CVariableChip&>(*b).m_value, -128);
}

} // namespace
} // namespace tovik
