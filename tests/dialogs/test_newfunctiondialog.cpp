// The new function dialog: its name checks as a table, and the dialog itself driven by
// keys and clicks, with the message boxes answered by a recorder.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "core/functionrecord.h"
#include "dialogs/dialogart.h"
#include "dialogs/messagebox.h"
#include "dialogs/newfunctiondialog.h"
#include "dialogs/skinbutton.h"
#include "messagerecorder.h"

namespace tovik {
namespace {

const QString kLength = QStringLiteral("The length of function name is between 4 and 6 !");
const QString kCharacters = QStringLiteral("Use only letters or nember !");
const QString kSameName = QStringLiteral("The same name is existed !");

struct NameCase {
    const char* name;
    QString typed;
    QStringList existing;
    QString message; // empty: accepted
    QString result;
};

class FunctionNameCheck : public testing::TestWithParam<NameCase> {};

TEST_P(FunctionNameCheck, RulesInOrder)
{
    const NameCase& c = GetParam();
    CFunctionNameCheck check = CNewFunctionDialog::CheckName(c.typed, c.existing);
    EXPECT_EQ(check.message.toStdString(), c.message.toStdString());
    EXPECT_EQ(check.Passed(), c.message.isEmpty());
    if (check.Passed()) {
        EXPECT_EQ(check.name.toStdString(), c.result.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, FunctionNameCheck,
    testing::Values(NameCase{"DefaultName", "NEW1", {}, {}, "NEW1"},
                    NameCase{"FourLetters", "MOVE", {"TURN"}, {}, "MOVE"},
                    NameCase{"SixCharacters", "ABC123", {}, {}, "ABC123"},
                    NameCase{"DigitsOnly", "1234", {}, {}, "1234"},
                    NameCase{"TooShort", "ABC", {}, kLength, {}}, NameCase{"Empty", "", {}, kLength, {}},
                    NameCase{"SevenCharacters", "ABCDEFG", {}, kLength, {}},
                    NameCase{"SpacesRemovedBeforeLength", "A B C", {}, kLength, {}},
                    NameCase{"SpacesBetweenAreDropped", "AB CD", {}, {}, "ABCD"},
                    NameCase{"UnderscoreRefused", "AB_1", {}, kCharacters, {}},
                    NameCase{"LengthBeforeCharacters", "A_1", {}, kLength, {}},
                    NameCase{"NonAsciiLetterRefused", QString::fromUtf8("ÄBCD"), {}, kCharacters, {}},
                    NameCase{"HangulRefused", QString::fromUtf8("함수하나"), {}, kCharacters, {}},
                    NameCase{"ExistingNameRefused", "NEW1", {"MOVE", "NEW1"}, kSameName, {}},
                    NameCase{"ComparisonIsExact", "NEW1", {"New1"}, {}, "NEW1"},
                    NameCase{"CharactersBeforeSameName", "AB-1", {"AB-1"}, kCharacters, {}},
                    NameCase{"SameAfterSpacesRemoved", "MO VE", {"MOVE"}, kSameName, {}}),
    [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

TEST(FunctionNameCheck, NamesOfFunctionRecords)
{
    std::vector<std::unique_ptr<CFunctionRecord>> functions;
    functions.push_back(std::make_unique<CFunctionRecord>("MOVE"));
    functions.push_back(std::make_unique<CFunctionRecord>("TURN"));
    EXPECT_EQ(CNewFunctionDialog::NamesOf(functions), (QStringList{"MOVE", "TURN"}));
}

class NewFunctionDialog : public testing::Test {
protected:
    void Type(const QString& text)
    {
        dialog.NameBox()->clear();
        QTest::keyClicks(dialog.NameBox(), text);
    }
    void ClickOk() { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); }

    MessageRecorder messages;
    CNewFunctionDialog dialog{QStringList{"MOVE", "TURN"}};
};

TEST_F(NewFunctionDialog, StartsWithNew1AndAcceptsIt)
{
    dialog.show();
    EXPECT_EQ(dialog.NameBox()->text(), QStringLiteral("NEW1"));
    ClickOk();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), QStringLiteral("NEW1"));
}

TEST_F(NewFunctionDialog, TypedLettersArriveInUpperCaseAndSixAtMost)
{
    dialog.show();
    Type(QStringLiteral("robot12"));
    EXPECT_EQ(dialog.NameBox()->text(), QStringLiteral("ROBOT1"));
    ClickOk();
    EXPECT_EQ(dialog.Name(), QStringLiteral("ROBOT1"));
}

TEST_F(NewFunctionDialog, RefusalShowsMessageAndStaysOpen)
{
    dialog.show();
    for (const auto& [typed, message] :
         {std::pair{QStringLiteral("abc"), kLength}, std::pair{QStringLiteral("ab_1"), kCharacters},
          std::pair{QStringLiteral("move"), kSameName}}) {
        Type(typed);
        ClickOk();
        ASSERT_FALSE(messages.texts.isEmpty());
        EXPECT_EQ(messages.texts.takeLast(), message);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    Type(QStringLiteral("dance"));
    QTest::keyClick(dialog.NameBox(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), QStringLiteral("DANCE"));
}

TEST_F(NewFunctionDialog, CancelAndEscapeClose)
{
    dialog.show();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    CNewFunctionDialog second{QStringList{}};
    second.show();
    QTest::keyClick(second.NameBox(), Qt::Key_Escape);
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(NewFunctionDialog, LooksLikeItsPicture)
{
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(227, 142));
    EXPECT_EQ(dialog.OkButton()->size(), QSize(103, 39));
    EXPECT_EQ(dialog.CancelButton()->size(), QSize(103, 39));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    QImage shot = dialog.grab().toImage();
    shot.save(QStringLiteral("/tmp/tovik-dialog-newfunction.png"));
    shot.scaled(shot.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-dialog-newfunction-x3.png"));
    QTest::mousePress(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.OkButton()->FaceName(), QStringLiteral("OK_GRAYD"));
    dialog.grab().toImage().save(QStringLiteral("/tmp/tovik-dialog-newfunction-okdown.png"));
    QTest::mouseRelease(dialog.OkButton(), Qt::LeftButton);
}

TEST(SkinButton, CaptionFindsPicturesWithoutRegardToCase)
{
    QWidget parent;
    CSkinButton cancel(QStringLiteral("Cancel"), &parent);
    EXPECT_EQ(cancel.size(), QSize(102, 39));
    EXPECT_FALSE(CDialogArt::Instance().Pixmap(cancel.FaceName()).isNull());
    EXPECT_FALSE(CDialogArt::Instance().Pixmap(QStringLiteral("CANCELD")).isNull());
    CSkinButton ok(QStringLiteral("OK"), &parent);
    EXPECT_EQ(ok.size(), QSize(103, 39));
    QImage faces(QSize(230, 90), QImage::Format_ARGB32_Premultiplied);
    faces.fill(QColor(0x86, 0x93, 0xA8));
    QPainter p(&faces);
    p.drawPixmap(5, 5, CDialogArt::Instance().Pixmap(QStringLiteral("OKU")));
    p.drawPixmap(120, 5, CDialogArt::Instance().Pixmap(QStringLiteral("CancelU")));
    p.drawPixmap(5, 48, CDialogArt::Instance().Pixmap(QStringLiteral("OKD")));
    p.drawPixmap(120, 48, CDialogArt::Instance().Pixmap(QStringLiteral("CANCELD")));
    p.end();
    faces.scaled(faces.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-dialog-buttons-x2.png"));
}

} // namespace
} // namespace tovik
