// The dialogs that name variables: the VAR dialog with its new-variable names and the
// CALCULATE dialog with its operands, operator and result, through real events.

#include <gtest/gtest.h>

#include <QTest>

#include "core/calculatechip.h"
#include "core/chipkind.h"
#include "core/variablechip.h"
#include "dialogdriver.h"
#include "dialogs/calculatedialog.h"
#include "dialogs/numberbox.h"
#include "dialogs/skincontrols.h"
#include "dialogs/variabledialog.h"
#include "messagerecorder.h"

namespace tovik {
namespace {

const QString kAsk = QStringLiteral("Make new variable ?");

class VariableDialog : public testing::Test {
protected:
    CVariableDialog* Open(const std::vector<CVariable>& variables)
    {
        return dialog = OpenDialog<CVariableDialog>(holder, *chip, variables);
    }
    // "New Var." chosen in the list, the question answered.
    void ChooseNew(bool yes = true)
    {
        messages.answers.push_back(yes);
        Choose(dialog->List(), 1);
    }

    MessageRecorder messages;
    std::unique_ptr<CVariableChip> chip = MakeChip<CVariableChip>(Kind::Var);
    std::unique_ptr<CPropertyDialog> holder;
    CVariableDialog* dialog = nullptr;
};

TEST_F(VariableDialog, NewVariableThenItsValue)
{
    ASSERT_NE(Open(Variables({"CN"})), nullptr);
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Nothing);
    EXPECT_FALSE(dialog->NameBox()->isEnabled());
    ChooseNew();
    EXPECT_EQ(messages.texts, QStringList{kAsk});
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::NewName);
    EXPECT_FALSE(dialog->List()->isVisible());
    EXPECT_TRUE(dialog->NewNameLabel()->isVisible());
    EXPECT_TRUE(dialog->NameBox()->hasFocus());
    EXPECT_FALSE(dialog->NameBox()->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClicks(dialog->NameBox(), QStringLiteral("a1"));
    EXPECT_EQ(dialog->NameBox()->text(), QStringLiteral("A1"));
    ClickOk(dialog);
    // Still open, now for the value of the new name.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Chosen);
    EXPECT_EQ(dialog->List()->currentText(), QStringLiteral("A1"));
    EXPECT_TRUE(dialog->RangeLabel()->isVisible());
    EXPECT_EQ(dialog->ValueBox()->geometry(), dialog->NameBox()->geometry());
    Type(dialog->ValueBox(), QStringLiteral("100"));
    QTest::keyClick(dialog->ValueBox(), Qt::Key_Return);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_name, "A1");
    EXPECT_EQ(chip->m_value, 100);
}

struct NameCase {
    const char* name;
    QString typed;
    QString message; // empty: accepted
};

class VariableNames : public testing::TestWithParam<NameCase> {};

TEST_P(VariableNames, RulesInOrder)
{
    const NameCase& c = GetParam();
    const QStringList entries{"--------", "New Var.", "CN", "X"};
    EXPECT_EQ(CVariableDialog::CheckNewName(c.typed, entries).toStdString(), c.message.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Names, VariableNames,
    testing::Values(NameCase{"OneLetter", "A", {}}, NameCase{"LetterDigit", "A1", {}},
                    NameCase{"TwoLetters", "AB", {}}, NameCase{"Empty", "", {}},
                    NameCase{"Existing", "CN", "The same variable name is existed !"},
                    NameCase{"ListHead", "New Var.", "The same variable name is existed !"},
                    NameCase{"ThreeCharacters", "AB1", "Maxmum letter of a variable name is 2 !"},
                    NameCase{"StartsWithDigit", "1A", "You can't start the name with number !"},
                    NameCase{"Dash", "A-", "Use only letters or number !"},
                    NameCase{"Underscore", "_A", "Use only letters or number !"},
                    NameCase{"NonAsciiLetter", QString::fromUtf8("AÄ"), "Use only letters or number !"},
                    NameCase{"Hangul", QString::fromUtf8("가"), "Use only letters or number !"}),
    [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

TEST_F(VariableDialog, RefusedNamesEmptyTheBoxAndStay)
{
    ASSERT_NE(Open(Variables({"CN"})), nullptr);
    ChooseNew();
    messages.texts.clear();
    for (const char* typed : {"1a", "ab1", "a-", "cn"}) {
        Type(dialog->NameBox(), QString::fromLatin1(typed));
        ClickOk(dialog);
        EXPECT_EQ(messages.texts.size(), 1) << typed;
        messages.texts.clear();
        EXPECT_TRUE(dialog->NameBox()->text().isEmpty());
        EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::NewName);
    }
    // OK on an empty name does nothing at all.
    ClickOk(dialog);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::NewName);
}

TEST_F(VariableDialog, SixteenVariablesAreTheMost)
{
    std::vector<CVariable> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back({std::string(1, char('A' + i)), 0});
    ASSERT_NE(Open(sixteen), nullptr);
    Choose(dialog->List(), 1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Maximum number of a variable is 16 !")});
    EXPECT_EQ(dialog->List()->currentIndex(), 0);
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Nothing);

    // Fifteen, and one made in the dialog: the next one is the seventeenth.
    sixteen.pop_back();
    ASSERT_NE(Open(sixteen), nullptr);
    messages.texts.clear();
    ChooseNew();
    Type(dialog->NameBox(), QStringLiteral("Z"));
    ClickOk(dialog);
    Choose(dialog->List(), 1);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Maximum number of a variable is 16 !"));
}

TEST_F(VariableDialog, CancelWhileTypingOnlyDropsTheName)
{
    chip->m_name = "CN";
    chip->m_value = 5;
    ASSERT_NE(Open(Variables({"CN"})), nullptr);
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Chosen);
    EXPECT_EQ(dialog->ValueBox()->text(), QStringLiteral("5"));
    ChooseNew();
    QTest::keyClicks(dialog->NameBox(), QStringLiteral("B"));
    ClickCancel(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Nothing);
    EXPECT_TRUE(dialog->List()->isVisible());
    EXPECT_EQ(dialog->List()->currentIndex(), 0);
    // Escape the same way, then a second Escape closes.
    ChooseNew();
    QTest::keyClick(dialog->NameBox(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(VariableDialog, NoToTheQuestionAndOkWithoutAVariable)
{
    chip->m_name = "CN";
    chip->m_value = 5;
    ASSERT_NE(Open(Variables({"CN", "T"})), nullptr);
    ChooseNew(false);
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Nothing);
    EXPECT_EQ(dialog->List()->currentIndex(), 0);
    // A VAR chip without a name would stop the download: OK refuses it.
    messages.texts.clear();
    ClickOk(dialog);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Choose a variable, or New Var. to make one !")});
    EXPECT_TRUE(dialog->isVisible());
    // Another variable, and a value out of the range first.
    Choose(dialog->List(), 3);
    EXPECT_EQ(dialog->CurrentState(), CVariableDialog::State::Chosen);
    Type(dialog->ValueBox(), QStringLiteral("128"));
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Please enter an integer between -128 and 127."));
    Type(dialog->ValueBox(), QStringLiteral("-128"));
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_name, "T");
    EXPECT_EQ(chip->m_value, -128);
}

class CalculateDialog : public testing::Test {
protected:
    CCalculateDialog* Open()
    {
        return dialog = OpenDialog<CCalculateDialog>(holder, *chip, Variables({"CN", "T"}));
    }
    // CN = CN + 1, chosen in the lists.
    void ChooseAll()
    {
        Choose(dialog->OperandList(0), 2);
        Choose(dialog->OperandList(1), 1);
        Choose(dialog->ResultList(), 1);
    }

    MessageRecorder messages;
    std::unique_ptr<CCalculateChip> chip = MakeChip<CCalculateChip>(Kind::Calculate);
    std::unique_ptr<CPropertyDialog> holder;
    CCalculateDialog* dialog = nullptr;
};

TEST_F(CalculateDialog, EachOperatorAndFourClicksComeBack)
{
    for (int op = 0; op < 4; ++op) {
        ASSERT_NE(Open(), nullptr);
        EXPECT_FALSE(dialog->ConstantBox(0)->isEnabled());
        ChooseAll();
        EXPECT_TRUE(dialog->ConstantBox(1)->isEnabled());
        Type(dialog->ConstantBox(1), QStringLiteral("1"));
        for (int i = 0; i < op; ++i)
            QTest::mouseClick(dialog->OperatorPicture(), Qt::LeftButton);
        ClickOk(dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << op;
        dialog->Store(*chip);
        EXPECT_EQ(chip->m_operator, static_cast<CArith>(op));
        EXPECT_EQ(chip->m_resultVar, "CN");
        EXPECT_EQ(chip->m_operand1Kind, COperand::Variable);
        EXPECT_EQ(chip->m_operand1Var, "CN");
        EXPECT_EQ(chip->m_operand2Kind, COperand::Constant);
        EXPECT_EQ(chip->m_operand2Value, 1);
        // Opened again on what it stored; four clicks return to the same operator.
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(dialog->Operator(), op);
        EXPECT_EQ(dialog->OperandList(0)->currentText(), QStringLiteral("CN"));
        EXPECT_EQ(dialog->OperandList(1)->currentText(), QStringLiteral("Value"));
        EXPECT_EQ(dialog->ConstantBox(1)->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog->ResultList()->currentText(), QStringLiteral("CN"));
        const int picture = dialog->OperatorPicture()->Picture();
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(dialog->OperatorPicture(), Qt::LeftButton);
        EXPECT_EQ(dialog->Operator(), op);
        EXPECT_EQ(dialog->OperatorPicture()->Picture(), picture);
        chip = MakeChip<CCalculateChip>(Kind::Calculate);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(CalculateDialog, ConstantBoxesAndTheirMessages)
{
    struct Case {
        QString typed;
        QString message;
        int value;
    };
    for (const Case& c : {Case{"12a", "Use only integer !", 0}, Case{"1.5", "Use only integer !", 0},
                          Case{"200", "Variable has value between -128 and 127 !", 0},
                          Case{"-129", "Variable has value between -128 and 127 !", 0},
                          Case{"99999999999999999999", "Variable has value between -128 and 127 !", 0},
                          Case{"1-2", {}, 1}, Case{"-128", {}, -128}, Case{"-", {}, 0}}) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.texts.clear();
        ASSERT_NE(Open(), nullptr);
        ChooseAll();
        Type(dialog->ConstantBox(1), c.typed);
        ClickOk(dialog);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty());
            ASSERT_EQ(dialog->result(), QDialog::Accepted);
            dialog->Store(*chip);
            EXPECT_EQ(chip->m_operand2Value, c.value);
        } else {
            EXPECT_EQ(messages.texts, QStringList{c.message});
            EXPECT_TRUE(dialog->isVisible());
        }
    }
    // An emptied box reads 0 at once.
    ASSERT_NE(Open(), nullptr);
    Choose(dialog->OperandList(0), 1);
    dialog->ConstantBox(0)->selectAll();
    QTest::keyClick(dialog->ConstantBox(0), Qt::Key_Backspace);
    EXPECT_EQ(dialog->ConstantBox(0)->text(), QStringLiteral("0"));
}

TEST_F(CalculateDialog, ResultAndOperandsMustBeChosen)
{
    ASSERT_NE(Open(), nullptr);
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), QStringLiteral("Choose the variable that gets the result !"));
    Choose(dialog->ResultList(), 2);
    Choose(dialog->OperandList(0), 3);
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), QStringLiteral("Choose a variable or Value for both operands !"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(chip->m_resultVar, "");
    Choose(dialog->OperandList(1), 2);
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_resultVar, "T");
    EXPECT_EQ(chip->m_operand1Var, "T");
    EXPECT_EQ(chip->m_operand2Var, "CN");
    EXPECT_EQ(chip->m_operand2Kind, COperand::Variable);
}

} // namespace
} // namespace tovik
