// The servo dialog: needles from the chip's positions, plus and minus, typed positions,
// presses and drags on the dials, and the checks of OK, through real events.

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

#include "core/chipkind.h"
#include "core/servochip.h"
#include "dialogdriver.h"
#include "dialogs/numberbox.h"
#include "dialogs/servodialog.h"
#include "dialogs/skincontrols.h"
#include "messagerecorder.h"

namespace tovik {
namespace {

// The needle's angle above the right horizontal, in degrees (screen y grows downward).
double AngleAboveRight(const CServoDialog& d, int n)
{
    const QPoint v = d.NeedleEnd(n) - d.Centre(n);
    const double a = -std::atan2(double(v.y()), double(v.x())) * 180 / 3.14159265358979323846;
    return a < -90 ? a + 360 : a; // below the left horizontal reads past 180
}

class ServoDialog : public testing::Test {
protected:
    CServoDialog* Open(std::array<uint8_t, 8> positions)
    {
        chip->m_position = positions;
        return dialog = OpenDialog<CServoDialog>(holder, *chip);
    }
    void Press(int n, QPoint fromCentre)
    {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->Centre(n) + fromCentre);
    }

    MessageRecorder messages;
    std::unique_ptr<CServoChip> chip = MakeChip<CServoChip>(Kind::Servo);
    std::unique_ptr<CPropertyDialog> holder;
    CServoDialog* dialog = nullptr;
};

TEST_F(ServoDialog, OpensWithTheNeedlesOfTheSetServos)
{
    ASSERT_NE(Open({90, 0, 0, 0, 0, 0, 0, 214}), nullptr);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(dialog->Check(n)->isChecked(), n == 0 || n == 7) << n;
        EXPECT_EQ(dialog->NeedleEnd(n).isNull(), n != 0 && n != 7) << n;
    }
    // 72 degrees above the right horizontal, 16 below the left one (whole pixels).
    EXPECT_NEAR(AngleAboveRight(*dialog, 0), 72, 1.5);
    EXPECT_NEAR(AngleAboveRight(*dialog, 7), 180 + 16, 1.5);
    EXPECT_EQ(dialog->Box(0)->text(), QStringLiteral("90"));
    EXPECT_EQ(dialog->Box(7)->text(), QStringLiteral("214"));
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_position, (std::array<uint8_t, 8>{90, 0, 0, 0, 0, 0, 0, 214}));
}

TEST_F(ServoDialog, PlusAndMinusStopAtTheEndsAndNeedATick)
{
    ASSERT_NE(Open({214, 1, 50, 0, 0, 0, 0, 0}), nullptr);
    struct Case {
        int servo;
        bool plus;
        QString after;
    };
    for (const Case& c : {Case{0, true, "214"}, Case{0, false, "213"}, Case{1, false, "1"},
                          Case{1, true, "2"}, Case{2, true, "51"}, Case{3, true, "0"}, Case{3, false, "0"}}) {
        QTest::mouseClick(c.plus ? dialog->PlusPicture(c.servo) : dialog->MinusPicture(c.servo),
                          Qt::LeftButton);
        EXPECT_EQ(dialog->Box(c.servo)->text(), c.after) << c.servo;
    }
    EXPECT_NEAR(AngleAboveRight(*dialog, 2), -(18 - 51), 1.5);
    EXPECT_TRUE(dialog->NeedleEnd(3).isNull());
}

TEST_F(ServoDialog, TypedPositionsMoveTheNeedleWhenTheBoxIsLeft)
{
    ASSERT_NE(Open({0, 30, 0, 0, 0, 0, 0, 0}), nullptr);
    Type(dialog->Box(1), QStringLiteral("150"));
    dialog->Box(2)->setFocus();
    EXPECT_NEAR(AngleAboveRight(*dialog, 1), 150 - 18, 1.5);
    // The ends of the range move it too, so the needle shows what OK stores.
    for (auto [typed, angle] : {std::pair{"214", 196.0}, std::pair{"1", -17.0}}) {
        Type(dialog->Box(1), QString::fromLatin1(typed));
        dialog->Box(2)->setFocus();
        EXPECT_NEAR(AngleAboveRight(*dialog, 1), angle, 1.5) << typed;
    }
    // Out of the range, or on a servo without its tick, the needle stays.
    Type(dialog->Box(1), QStringLiteral("215"));
    dialog->Box(2)->setFocus();
    EXPECT_NEAR(AngleAboveRight(*dialog, 1), -17, 1.5);
    Type(dialog->Box(2), QStringLiteral("100"));
    dialog->Box(1)->setFocus();
    EXPECT_TRUE(dialog->NeedleEnd(2).isNull());
    Type(dialog->Box(1), QStringLiteral("214"));
    ClickOk(dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_position[1], 214);
    EXPECT_EQ(chip->m_position[2], 0) << "a servo without its tick is not set";
}

TEST(ServoDial, PressesGiveTheValueUnderThePointer)
{
    struct Case {
        int dx, dy;
        int value; // -1: ignored
    };
    for (const Case& c : {Case{0, -30, 108}, Case{30, 0, 18}, Case{-30, 0, 198}, Case{30, -30, 63},
                          Case{-30, -30, 153}, Case{40, 10, 4}, Case{-40, 10, 212}, Case{26, 15, -1},
                          Case{-26, 15, -1}, Case{0, 20, -1}, Case{0, 0, -1}}) {
        std::optional<CServoDialog::CDialHit> hit = CServoDialog::DialHit(c.dx, c.dy);
        EXPECT_EQ(hit ? hit->value : -1, c.value) << c.dx << "," << c.dy;
    }
}

TEST_F(ServoDialog, PressAndDragMoveTheNeedleOfATickedServo)
{
    ASSERT_NE(Open({0, 0, 60, 0, 0, 0, 0, 0}), nullptr);
    // Straight above the centre of dial 3.
    Press(2, QPoint(0, -30));
    EXPECT_EQ(dialog->Box(2)->text(), QStringLiteral("108"));
    EXPECT_EQ(dialog->NeedleEnd(2), dialog->Centre(2) + QPoint(0, -CServoDialog::kNeedle));
    // 30 degrees below the right horizontal is not on the dial.
    Press(2, QPoint(17, 10));
    EXPECT_EQ(dialog->Box(2)->text(), QStringLiteral("108"));
    // A dial without its tick does not answer.
    Press(1, QPoint(0, -30));
    EXPECT_EQ(dialog->Box(1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog->NeedleEnd(1).isNull());
    // A drag follows the pointer while it stays over the dial.
    const QPoint c = dialog->Centre(2);
    QTest::mousePress(dialog, Qt::LeftButton, {}, c + QPoint(-30, -30));
    EXPECT_EQ(dialog->Box(2)->text(), QStringLiteral("153"));
    QTest::mouseMove(dialog, c + QPoint(30, 0));
    EXPECT_EQ(dialog->Box(2)->text(), QStringLiteral("18"));
    QTest::mouseMove(dialog, c + QPoint(0, 60)); // off the dial: nothing
    EXPECT_EQ(dialog->Box(2)->text(), QStringLiteral("18"));
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, c + QPoint(0, 60));
    QTest::mouseMove(dialog, c + QPoint(0, -30));
    EXPECT_EQ(dialog->Box(2)->text(), QStringLiteral("18")) << "no drag after the release";
    ClickOk(dialog);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_position[2], 18);
}

TEST_F(ServoDialog, OkRefusesTickedServosOutsideTheRange)
{
    ASSERT_NE(Open({0, 0, 0, 50, 0, 0, 0, 0}), nullptr);
    const QString range = QStringLiteral("Input of sorvo has to be between 1 and 214.");
    Type(dialog->Box(3), QStringLiteral("0"));
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), range);
    EXPECT_TRUE(dialog->isVisible());
    Type(dialog->Box(3), QStringLiteral("215"));
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), range);
    Type(dialog->Box(3), QString());
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), QStringLiteral("Please enter an integer."));
    EXPECT_TRUE(dialog->isVisible());
    // A press below the left horizontal gives 199 to 216; beyond 214 OK refuses it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->Centre(3) + QPoint(-30, 9));
    EXPECT_EQ(dialog->Box(3)->text(), QStringLiteral("214"));
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->Centre(3) + QPoint(-31, 10));
    EXPECT_EQ(dialog->Box(3)->text(), QStringLiteral("215"));
    ClickOk(dialog);
    EXPECT_EQ(messages.texts.takeFirst(), range);
    EXPECT_EQ(chip->m_position[3], 50);
    // Without its tick the servo is stored as 0, whatever the box holds.
    QTest::mouseClick(dialog->Check(3), Qt::LeftButton);
    ClickOk(dialog);
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog->Store(*chip);
    EXPECT_EQ(chip->m_position[3], 0);
}

} // namespace
} // namespace tovik
