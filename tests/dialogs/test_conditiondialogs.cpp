// The IF and WHILE dialogs: modes, ports, operator cycling, the variable lists and the
// constant box, and what OK stores, through real clicks and keys.

#include <gtest/gtest.h>

#include <QTest>

#include "core/chipkind.h"
#include "core/ifchip.h"
#include "core/whilechip.h"
#include "dialogdriver.h"
#include "dialogs/conditioncontrols.h"
#include "dialogs/dialogbitmaps.h"
#include "dialogs/ifdialog.h"
#include "dialogs/numberbox.h"
#include "dialogs/skincontrols.h"
#include "dialogs/whiledialog.h"
#include "messagerecorder.h"

namespace tovik {
namespace {

const std::vector<CVariable> kVariables = Variables({"CN", "T"});

class IfDialog : public testing::Test {
protected:
    CIfDialog* Open() { return dialog = OpenDialog<CIfDialog>(holder, *chip, kVariables); }
    void Press(QPoint at) { QTest::mouseClick(dialog, Qt::LeftButton, {}, at); }
    void ClickOperator() { QTest::mouseClick(dialog->Condition()->OperatorPicture(), Qt::LeftButton); }

    MessageRecorder messages;
    std::unique_ptr<CIfChip> chip = MakeChip<CIfChip>(Kind::If);
    std::unique_ptr<CPropertyDialog> holder;
    CIfDialog* dialog = nullptr;
};

TEST_F(IfDialog, PortIsTheOneBitOfTheMask)
{
    chip->m_portMask = 4;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->PortList()->currentText(), QStringLiteral("Port 3"));
    EXPECT_EQ(dialog->PortList()->count(), 7);
    EXPECT_EQ(dialog->CurrentMode(), CIfDialog::SensorPort);
    EXPECT_FALSE(dialog->Condition()->LeftList()->isEnabled());
    EXPECT_FALSE(dialog->Condition()->ConstantBox()->isEnabled());
    Choose(dialog->PortList(), 3);
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_portMask, 8);
    EXPECT_EQ(chip->m_useVariable, 0);
}

TEST_F(IfDialog, CompareModeWithVariablesOnBothSides)
{
    chip->m_portMask = 4;
    ASSERT_NE(Open(), nullptr);
    Press(CIfDialog::kCompareRect.center());
    EXPECT_EQ(dialog->CurrentMode(), CIfDialog::Compare);
    EXPECT_FALSE(dialog->PortList()->isEnabled());
    EXPECT_TRUE(dialog->Condition()->LeftList()->isEnabled());
    EXPECT_TRUE(dialog->CheckMark()->geometry().intersects(CIfDialog::kCompareRect));
    Choose(dialog->Condition()->LeftList(), 1);
    Choose(dialog->Condition()->RightList(), 3);
    EXPECT_FALSE(dialog->Condition()->ConstantBox()->isEnabled());
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_useVariable, 1);
    EXPECT_EQ(chip->m_portMask, 4);
    EXPECT_EQ(chip->m_condition.m_var, "CN");
    EXPECT_EQ(chip->m_condition.m_rightKind, COperand::Variable);
    EXPECT_EQ(chip->m_condition.m_rightVar, "T");
    EXPECT_EQ(chip->m_condition.m_compare, CCompare::Equal);
}

TEST_F(IfDialog, ModeFramesOverlapWhereSensorPortWins)
{
    ASSERT_NE(Open(), nullptr);
    struct Case {
        QPoint at;
        CIfDialog::Mode mode;
    };
    for (const Case& c : {Case{{30, 100}, CIfDialog::Compare}, Case{{30, 95}, CIfDialog::SensorPort},
                          Case{{30, 97}, CIfDialog::Compare}, Case{{30, 96}, CIfDialog::SensorPort},
                          Case{{100, 115}, CIfDialog::Compare}, Case{{100, 75}, CIfDialog::SensorPort},
                          Case{{30, 131}, CIfDialog::Compare}, Case{{100, 75}, CIfDialog::SensorPort},
                          Case{{30, 132}, CIfDialog::SensorPort} /* outside both: unchanged */}) {
        Press(c.at);
        EXPECT_EQ(dialog->CurrentMode(), c.mode) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(IfDialog, OperatorCyclesInCompareModeOnly)
{
    ASSERT_NE(Open(), nullptr);
    const int first = dialog->Condition()->OperatorPicture()->Picture();
    ClickOperator();
    EXPECT_EQ(dialog->Condition()->Compare(), CCompare::Equal);
    EXPECT_EQ(dialog->Condition()->OperatorPicture()->Picture(), first);
    Press(CIfDialog::kCompareRect.center());
    const CCompare order[] = {CCompare::NotEqual, CCompare::Less,         CCompare::LessEqual,
                              CCompare::Greater,  CCompare::GreaterEqual, CCompare::Equal};
    for (CCompare expected : order) {
        ClickOperator();
        EXPECT_EQ(dialog->Condition()->Compare(), expected);
    }
    EXPECT_EQ(dialog->Condition()->OperatorPicture()->Picture(), first);
    EXPECT_EQ(first, DialogBmp::Tinted(DialogBmp::Equal, 5));
}

TEST_F(IfDialog, ConstantAndIncompleteComparisons)
{
    ASSERT_NE(Open(), nullptr);
    Press(CIfDialog::kCompareRect.center());
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(),
              QStringLiteral("Choose a variable on the left, and a variable or Value on the right !"));
    EXPECT_TRUE(dialog->isVisible());
    Choose(dialog->Condition()->LeftList(), 2);
    Choose(dialog->Condition()->RightList(), 1);
    ASSERT_TRUE(dialog->Condition()->ConstantBox()->isEnabled());
    Type(dialog->Condition()->ConstantBox(), QStringLiteral("128"));
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), QStringLiteral("Please enter an integer between -128 and 127."));
    Type(dialog->Condition()->ConstantBox(), QStringLiteral("-7"));
    // Back to Sensor Port: the lists keep their choices and are stored as they are.
    Press(CIfDialog::kSensorRect.center());
    EXPECT_FALSE(dialog->Condition()->ConstantBox()->isEnabled());
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_useVariable, 0);
    EXPECT_EQ(chip->m_condition.m_var, "T");
    EXPECT_EQ(chip->m_condition.m_rightKind, COperand::Constant);
    EXPECT_EQ(chip->m_condition.m_rightValue, -7);
}

TEST_F(IfDialog, NamesNoLongerInTheProgramOpenEmpty)
{
    chip->m_useVariable = 1;
    chip->m_condition = {CCompare::Less, "ZZ", COperand::Variable, "QQ", 0};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Condition()->LeftList()->currentText(), QStringLiteral("-----"));
    EXPECT_EQ(dialog->Condition()->RightList()->currentText(), QStringLiteral("-----"));
    EXPECT_EQ(dialog->Condition()->Compare(), CCompare::Less);
    Press(CIfDialog::kSensorRect.center());
    ClickOk(dialog);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_condition.m_var, "");
    EXPECT_EQ(chip->m_condition.m_rightKind, COperand::None);
}

class WhileDialog : public testing::Test {
protected:
    CWhileDialog* Open() { return dialog = OpenDialog<CWhileDialog>(holder, *chip, kVariables); }
    void ClickOperator() { QTest::mouseClick(dialog->Condition()->OperatorPicture(), Qt::LeftButton); }

    MessageRecorder messages;
    std::unique_ptr<CWhileChip> chip = MakeChip<CWhileChip>(Kind::While);
    std::unique_ptr<CPropertyDialog> holder;
    CWhileDialog* dialog = nullptr;
};

TEST_F(WhileDialog, ForeverTakesNoVariables)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Condition()->OperatorPicture()->Picture(), DialogBmp::Tinted(DialogBmp::Forever, 4));
    EXPECT_FALSE(dialog->Condition()->LeftList()->isEnabled());
    EXPECT_FALSE(dialog->Condition()->RightList()->isEnabled());
    ClickOperator();
    EXPECT_EQ(dialog->Condition()->Compare(), CCompare::Equal);
    EXPECT_EQ(dialog->Condition()->OperatorPicture()->Picture(), DialogBmp::Tinted(DialogBmp::Equal, 4));
    EXPECT_TRUE(dialog->Condition()->LeftList()->isEnabled());
    Choose(dialog->Condition()->LeftList(), 1);
    Choose(dialog->Condition()->RightList(), 1);
    Type(dialog->Condition()->ConstantBox(), QStringLiteral("10"));
    for (int i = 0; i < 2; ++i)
        ClickOperator();
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_condition, (CCondition{CCompare::Less, "CN", COperand::Constant, "", 10}));
}

TEST_F(WhileDialog, SevenClicksComeBackAndForeverStoresTheLists)
{
    chip->m_condition = {CCompare::GreaterEqual, "NOPE", COperand::Constant, "", 5};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Condition()->LeftList()->currentText(), QStringLiteral("-----"));
    EXPECT_EQ(dialog->Condition()->RightList()->currentText(), QStringLiteral("Value"));
    EXPECT_TRUE(dialog->Condition()->ConstantBox()->isEnabled());
    EXPECT_EQ(dialog->Condition()->ConstantBox()->text(), QStringLiteral("5"));
    for (int i = 0; i < 7; ++i)
        ClickOperator();
    EXPECT_EQ(dialog->Condition()->Compare(), CCompare::GreaterEqual);
    // A comparison without its left side is refused; for ever needs none.
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.size(), 1);
    ClickOperator();
    EXPECT_EQ(dialog->Condition()->Compare(), CCompare::Forever);
    EXPECT_FALSE(dialog->Condition()->LeftList()->isEnabled());
    // The constant box follows "Value", whatever the operator.
    EXPECT_FALSE(dialog->Condition()->ConstantBox()->isEnabled());
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_condition, (CCondition{CCompare::Forever, "", COperand::Constant, "", 5}));
}

} // namespace
} // namespace tovik
