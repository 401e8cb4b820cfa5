// The dialogs of the output chips (motor, ports, voice), the time and count dialogs (delay,
// loop), the sensor and remote-control dialogs and the About box, each opened on a chip,
// driven by real mouse and key events, and read back into the chip.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/contactswchip.h"
#include "core/delaychip.h"
#include "core/irsensorchip.h"
#include "core/loopchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/randchip.h"
#include "core/remoconchip.h"
#include "core/voicechip.h"
#include "dialogdriver.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/delaydialog.h"
#include "dialogs/dialogbitmaps.h"
#include "dialogs/loopdialog.h"
#include "dialogs/motordialog.h"
#include "dialogs/numberbox.h"
#include "dialogs/portdialog.h"
#include "dialogs/propertydialogs.h"
#include "dialogs/remocondialog.h"
#include "dialogs/sensordialog.h"
#include "dialogs/skinbutton.h"
#include "dialogs/skincontrols.h"
#include "dialogs/stepbuttons.h"
#include "dialogs/voicedialog.h"
#include "messagerecorder.h"

namespace tovik {
namespace {

TEST(MotorDialog, OpensWithTheChipsMotorsAndDirections)
{
    auto chip = MakeChip<CMotorChip>(Kind::Direction);
    chip->m_motorMask = 5;
    chip->m_reverseMask = 4;
    chip->m_speed = {3, 7, 9, 15};
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CMotorDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    struct Column {
        bool ticked;
        int forward, backward;
        bool speedEnabled;
        int speed;
    };
    using namespace DialogBmp;
    const Column expected[4] = {{true, UpPressed, DownRaised, true, 3},
                                {false, UpRaised, DownRaised, false, 7},
                                {true, UpRaised, DownPressed, true, 9},
                                {false, UpRaised, DownRaised, false, 15}};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(d->EnableBox(n)->isChecked(), expected[n].ticked);
        EXPECT_EQ(d->Forward(n)->Picture(), expected[n].forward);
        EXPECT_EQ(d->Backward(n)->Picture(), expected[n].backward);
        EXPECT_EQ(d->SpeedList(n)->isEnabled(), expected[n].speedEnabled);
        EXPECT_EQ(d->SpeedList(n)->currentIndex(), expected[n].speed);
    }
}

TEST(MotorDialog, ClearingAMotorKeepsItsDirectionAndSpeed)
{
    auto chip = MakeChip<CMotorChip>(Kind::Direction);
    chip->m_motorMask = 5;
    chip->m_reverseMask = 4;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CMotorDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->EnableBox(2), Qt::LeftButton);
    EXPECT_FALSE(d->EnableBox(2)->isChecked());
    EXPECT_EQ(d->Backward(2)->Picture(), DialogBmp::DownRaised);
    // A click on a cleared motor's arrows changes nothing.
    QTest::mouseClick(d->Forward(2), Qt::LeftButton);
    QTest::mouseClick(d->Backward(1), Qt::LeftButton);
    ClickOk(d);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    d->Store(*chip);
    EXPECT_EQ(chip->m_motorMask, 1);
    EXPECT_EQ(chip->m_reverseMask, 4);
    EXPECT_EQ(chip->m_speed, (std::array<uint8_t, 4>{15, 15, 15, 15}));
}

TEST(MotorDialog, ArrowsSetTheDirectionOfADrivenMotorAndKeysTheSpeed)
{
    auto chip = MakeChip<CMotorChip>(Kind::Direction);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CMotorDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->EnableBox(1), Qt::LeftButton);
    EXPECT_EQ(d->Forward(1)->Picture(), DialogBmp::UpPressed);
    QTest::mouseClick(d->Backward(1), Qt::LeftButton);
    EXPECT_EQ(d->Forward(1)->Picture(), DialogBmp::UpRaised);
    EXPECT_EQ(d->Backward(1)->Picture(), DialogBmp::DownPressed);
    d->SpeedList(1)->setFocus();
    QTest::keyClick(d->SpeedList(1), Qt::Key_Up);
    QTest::keyClick(d->SpeedList(1), Qt::Key_Up);
    ClickOk(d);
    d->Store(*chip);
    EXPECT_EQ(chip->m_motorMask, 2);
    EXPECT_EQ(chip->m_reverseMask, 2);
    EXPECT_EQ(chip->m_speed[1], 13);
    // Forward again.
    QTest::mouseClick(d->Forward(1), Qt::LeftButton);
    EXPECT_EQ(d->ReverseMask(), 0);
}

TEST(PortDialog, TitleFollowsTheKindAndTilesToggleTheirPorts)
{
    struct Case {
        int kind;
        int title;
    };
    for (Case c :
         {Case{Kind::PortOn, DialogBmp::PortOnTitle}, Case{Kind::PortOff, DialogBmp::PortOffTitle}}) {
        SCOPED_TRACE(c.kind);
        auto chip = MakeChip<CPortChip>(c.kind);
        chip->m_portMask = 0x12; // ports 2 and 5
        std::unique_ptr<CPropertyDialog> holder;
        auto* d = OpenDialog<CPortDialog>(holder, *chip);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Title()->Picture(), c.title);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d->Mark(i)->geometry(),
                      (i == 1 || i == 4) ? CPortDialog::MarkRect(i) : QRect(0, 0, 0, 0));
        // Off with 2 and 5, on with 1 and 8; the tick's square and the label both answer.
        for (QPoint at :
             {CPortDialog::MarkRect(1).center(), CPortDialog::TileRect(4).topRight() + QPoint(-4, 4),
              CPortDialog::MarkRect(0).center(), CPortDialog::TileRect(7).center()})
            QTest::mouseClick(d, Qt::LeftButton, {}, at);
        // Between the tiles nothing answers.
        QTest::mouseClick(d, Qt::LeftButton, {}, CPortDialog::TileRect(0).bottomLeft() + QPoint(0, 5));
        ClickOk(d);
        d->Store(*chip);
        EXPECT_EQ(chip->m_portMask, 129);
    }
}

TEST(VoiceDialog, PortNumberIsTheListEntry)
{
    auto chip = MakeChip<CVoiceChip>(Kind::Voice);
    chip->m_voicePort = 8;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CVoiceDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->PortList()->currentText(), QStringLiteral("Port 8"));
    EXPECT_EQ(d->PortList()->count(), 8);
    d->PortList()->setFocus();
    QTest::keyClick(d->PortList(), Qt::Key_Home);
    ClickOk(d);
    d->Store(*chip);
    EXPECT_EQ(chip->m_voicePort, 1);
}

struct CountCase {
    const char* name;
    QString typed;
    QString message; // empty: accepted
    int count;
};

class LoopDialogCount : public testing::TestWithParam<CountCase> {};

TEST_P(LoopDialogCount, RangeZeroTo127)
{
    const CountCase& c = GetParam();
    MessageRecorder messages;
    auto chip = MakeChip<CLoopChip>(Kind::Loop);
    chip->m_count = 3;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CLoopDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CountBox()->text(), QStringLiteral("3"));
    Type(d->CountBox(), c.typed);
    ClickOk(d);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(messages.texts.isEmpty());
        ASSERT_EQ(d->result(), QDialog::Accepted);
        d->Store(*chip);
        EXPECT_EQ(chip->m_count, c.count);
    } else {
        EXPECT_EQ(messages.texts, QStringList{c.message});
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->CountBox()->hasFocus());
        EXPECT_EQ(chip->m_count, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LoopDialogCount,
    testing::Values(CountCase{"Largest", "127", {}, 127}, CountCase{"Zero", "0", {}, 0},
                    CountCase{"LeadingZeros", "007", {}, 7},
                    CountCase{"TooMany", "128", "Please enter an integer between 0 and 127.", 0},
                    CountCase{"FarTooMany", "99999999999999999999999",
                              "Please enter an integer between 0 and 127.", 0},
                    CountCase{"Empty", "", "Please enter an integer.", 0},
                    // The box takes digits only: a minus sign never arrives.
                    CountCase{"MinusIgnored", "-5", {}, 5}),
    [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST(NumberBox, ChecksLikeTheDialogsRead)
{
    struct Case {
        QString text;
        int min, max;
        QString message;
    };
    const QString integer = QStringLiteral("Please enter an integer.");
    for (const Case& c :
         {Case{"-128", -128, 127, {}}, Case{" 127 ", -128, 127, {}}, Case{"+5", -128, 127, {}},
          Case{"128", -128, 127, "Please enter an integer between -128 and 127."},
          Case{"-129", -128, 127, "Please enter an integer between -128 and 127."},
          Case{"12a", -128, 127, integer}, Case{"1 2", -128, 127, integer}, Case{"-", -128, 127, integer},
          Case{"", 0, 127, integer}, Case{"1.5", 0, 127, integer}}) {
        EXPECT_EQ(CNumberBox::Check(c.text, c.min, c.max).toStdString(), c.message.toStdString())
            << c.text.toStdString();
    }
}

struct DelayCase {
    const char* name;
    int kind; // DELAY or RAND: the same dialog edits m_tenths or m_time
    int tenths; // the chip's value on opening
    QString shown;
    QString typed; // empty: nothing typed
    bool closes;
    int stored;
};

class DelayDialogValue : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayDialogValue, SecondsAndTenths)
{
    const DelayCase& c = GetParam();
    MessageRecorder messages;
    std::unique_ptr<CChip> chip = CChipFactory::Create(c.kind);
    auto tenths = [&]() -> uint8_t& {
        return c.kind == Kind::Rand ? static_cast<CRandChip&>(*chip).m_time
                                    : static_cast<CDelayChip&>(*chip).m_tenths;
    };
    tenths() = static_cast<uint8_t>(c.tenths);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CDelayDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SecondsBox()->text(), c.shown);
    if (!c.typed.isEmpty())
        Type(d->SecondsBox(), c.typed);
    ClickOk(d);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(d->isVisible(), !c.closes);
    // A refusal is not silent: the range stands under the box.
    EXPECT_EQ(d->RangeNote()->isVisible(), !c.closes);
    if (c.closes)
        d->Store(*chip);
    EXPECT_EQ(tenths(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DelayDialogValue,
    testing::Values(DelayCase{"OpensAsSeconds", Kind::Delay, 25, "2.5", {}, true, 25},
                    DelayCase{"TypedTwoAndAHalf", Kind::Delay, 0, "0.0", "2.5", true, 25},
                    DelayCase{"Largest", Kind::Delay, 0, "0.0", "25", true, 250},
                    DelayCase{"Zero", Kind::Delay, 7, "0.7", "0", true, 0},
                    DelayCase{"RoundedToTheNearestTenth", Kind::Delay, 0, "0.0", "1.26", true, 13},
                    DelayCase{"TrailingTextIgnored", Kind::Delay, 0, "0.0", "3.5 sec", true, 35},
                    DelayCase{"NoNumberIsZero", Kind::Delay, 9, "0.9", "abc", true, 0},
                    DelayCase{"TooLongStaysOpen", Kind::Delay, 5, "0.5", "25.1", false, 5},
                    DelayCase{"NegativeStaysOpen", Kind::Delay, 5, "0.5", "-1", false, 5},
                    DelayCase{"RandTime", Kind::Rand, 12, "1.2", "0.3", true, 3}),
    [](const testing::TestParamInfo<DelayCase>& i) { return std::string(i.param.name); });

TEST(DelayDialog, PlusAndMinusStepAndStopAtTheEnds)
{
    auto chip = MakeChip<CDelayChip>(Kind::Delay);
    chip->m_tenths = 249;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CDelayDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    const QPoint plus = d->PlusPicture()->geometry().center();
    const QPoint minus = d->MinusPicture()->geometry().center();
    QTest::mouseClick(d, Qt::LeftButton, {}, plus);
    EXPECT_EQ(d->SecondsBox()->text(), QStringLiteral("25.0"));
    QTest::mouseClick(d, Qt::LeftButton, {}, plus);
    EXPECT_EQ(d->SecondsBox()->text(), QStringLiteral("25.0"));
    QTest::mouseClick(d, Qt::LeftButton, {}, minus);
    EXPECT_EQ(d->SecondsBox()->text(), QStringLiteral("24.9"));
    ClickOk(d);
    d->Store(*chip);
    EXPECT_EQ(chip->m_tenths, 249);

    auto zero = MakeChip<CDelayChip>(Kind::Delay);
    auto* z = OpenDialog<CDelayDialog>(holder, *zero);
    QTest::mouseClick(z, Qt::LeftButton, {}, z->MinusPicture()->geometry().center());
    EXPECT_EQ(z->SecondsBox()->text(), QStringLiteral("0.0"));
}

TEST(DelayDialog, HoldingPlusRepeatsInHalfSecondsUntilReleased)
{
    auto chip = MakeChip<CDelayChip>(Kind::Delay);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CDelayDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    const QPoint plus = d->PlusPicture()->geometry().center();
    QTest::mousePress(d, Qt::LeftButton, {}, plus);
    EXPECT_EQ(d->SecondsBox()->text(), QStringLiteral("0.1"));
    // After the first 200 ms the value climbs by 0.5 every 100 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->Seconds() >= 1.6 - 1e-9; }, 3000));
    QTest::mouseRelease(d, Qt::LeftButton, {}, plus);
    const QString held = d->SecondsBox()->text();
    EXPECT_TRUE(held.endsWith(QStringLiteral(".1")) || held.endsWith(QStringLiteral(".6")))
        << held.toStdString();
    QTest::qWait(350);
    EXPECT_EQ(d->SecondsBox()->text(), held) << "the repeat goes on after the release";
    // A move off the pictures stops a held minus as well.
    QTest::mousePress(d, Qt::LeftButton, {}, d->MinusPicture()->geometry().center());
    QTest::mouseMove(d, QPoint(120, 150));
    const QString moved = d->SecondsBox()->text();
    QTest::qWait(350);
    EXPECT_EQ(d->SecondsBox()->text(), moved);
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(120, 150));
}

TEST(DelayDialog, RefusedTimeShowsTheRangeUntilMended)
{
    auto chip = MakeChip<CDelayChip>(Kind::Delay);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CDelayDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->RangeNote()->isVisible());
    Type(d->SecondsBox(), QStringLiteral("30"));
    EXPECT_FALSE(d->RangeNote()->isVisible()) << "typing alone is no refusal";
    ClickOk(d);
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(d->RangeNote()->isVisible());
    EXPECT_EQ(d->RangeNote()->text(), QStringLiteral("From 0 to 25 seconds"));
    EXPECT_TRUE(d->SecondsBox()->hasFocus());
    EXPECT_EQ(d->SecondsBox()->selectedText(), QStringLiteral("30"));
    QTest::keyClick(d->SecondsBox(), Qt::Key_Backspace);
    QTest::keyClicks(d->SecondsBox(), QStringLiteral("99"));
    EXPECT_TRUE(d->RangeNote()->isVisible());
    // Minus brings it back into range: the note goes.
    QTest::mouseClick(d, Qt::LeftButton, {}, d->MinusPicture()->geometry().center());
    EXPECT_EQ(d->SecondsBox()->text(), QStringLiteral("25.0"));
    EXPECT_FALSE(d->RangeNote()->isVisible());
    ClickOk(d);
    d->Store(*chip);
    EXPECT_EQ(chip->m_tenths, 250);
}

struct LoopStepCase {
    const char* name;
    int count; // the chip's count on opening
    QString typed; // replaces the box's text first unless null
    const char* clicks; // '+' and '-', one click each
    QString shown;
};

class LoopDialogSteps : public testing::TestWithParam<LoopStepCase> {};

TEST_P(LoopDialogSteps, PlusAndMinusStayInTheTablesRange)
{
    const LoopStepCase& c = GetParam();
    MessageRecorder messages;
    auto chip = MakeChip<CLoopChip>(Kind::Loop);
    chip->m_count = static_cast<uint8_t>(c.count);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CLoopDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    if (!c.typed.isNull())
        Type(d->CountBox(), c.typed);
    CStepButtons* steps = d->StepButtons();
    for (const char* k = c.clicks; *k != 0; ++k)
        QTest::mouseClick(d, Qt::LeftButton, {},
                          (*k == '+' ? steps->Plus() : steps->Minus())->geometry().center());
    EXPECT_EQ(d->CountBox()->text(), c.shown);
    ClickOk(d);
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_EQ(d->result(), QDialog::Accepted);
    d->Store(*chip);
    EXPECT_EQ(QString::number(chip->m_count), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LoopDialogSteps,
    testing::Values(LoopStepCase{"PlusOnce", 3, {}, "+", "4"}, LoopStepCase{"MinusTwice", 3, {}, "--", "1"},
                    LoopStepCase{"StopsAtTheTop", 126, {}, "+++", "127"},
                    LoopStepCase{"StopsAtZero", 1, {}, "--", "0"},
                    LoopStepCase{"EmptyBoxCountsAsZero", 5, "", "+", "1"},
                    LoopStepCase{"TooManyTypedComesIntoRange", 5, "500", "-", "126"},
                    LoopStepCase{"FarTooManyTyped", 5, "99999999999999999999999", "+", "127"}),
    [](const testing::TestParamInfo<LoopStepCase>& i) { return std::string(i.param.name); });

TEST(LoopDialog, HoldingPlusRepeatsInFivesUntilReleased)
{
    auto chip = MakeChip<CLoopChip>(Kind::Loop);
    chip->m_count = 120;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CLoopDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    // The delay's pictures in the loop's colours, beside the box.
    EXPECT_EQ(d->StepButtons()->Plus()->size(), QSize(24, 24));
    EXPECT_EQ(d->StepButtons()->Minus()->size(), QSize(24, 24));
    EXPECT_FALSE(d->StepButtons()->Plus()->geometry().intersects(d->CountBox()->geometry()));
    const QPoint plus = d->StepButtons()->Plus()->geometry().center();
    QTest::mousePress(d, Qt::LeftButton, {}, plus);
    EXPECT_EQ(d->CountBox()->text(), QStringLiteral("121"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->CountBox()->text() == QStringLiteral("127"); }, 3000))
        << "fives after the first press, stopping at the table's largest count";
    QTest::mouseRelease(d, Qt::LeftButton, {}, plus);
    QTest::mousePress(d, Qt::LeftButton, {}, d->StepButtons()->Minus()->geometry().center());
    EXPECT_EQ(d->CountBox()->text(), QStringLiteral("126"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->CountBox()->text().toInt() <= 116; }, 3000));
    QTest::mouseRelease(d, Qt::LeftButton, {}, d->StepButtons()->Minus()->geometry().center());
    EXPECT_EQ((126 - d->CountBox()->text().toInt()) % 5, 0) << d->CountBox()->text().toStdString();
}

TEST(SensorDialog, PortAndStateForBothSensorKinds)
{
    auto contact = MakeChip<CContactSwChip>(Kind::ContactSw);
    contact->m_on = 0;
    contact->m_port = 4;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CSensorDialog>(holder, *contact);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Background(), DialogBmp::ContactSw);
    EXPECT_EQ(d->StateList()->currentText(), QStringLiteral("OFF"));
    EXPECT_EQ(d->PortList()->currentText(), QStringLiteral("Port 4"));
    EXPECT_EQ(d->PortList()->count(), 7);
    d->StateList()->setFocus();
    QTest::keyClick(d->StateList(), Qt::Key_Up);
    ClickOk(d);
    d->Store(*contact);
    EXPECT_EQ(contact->m_on, 1);
    EXPECT_EQ(contact->m_port, 4);

    auto ir = MakeChip<CIrSensorChip>(Kind::IrSensor);
    auto* s = OpenDialog<CSensorDialog>(holder, *ir);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Background(), DialogBmp::IrSensor);
    EXPECT_EQ(s->StateList()->currentText(), QStringLiteral("ON"));
    s->PortList()->setFocus();
    QTest::keyClick(s->PortList(), Qt::Key_End);
    ClickOk(s);
    s->Store(*ir);
    EXPECT_EQ(ir->m_port, 7);
}

TEST(RemoconDialog, KeysShowTheMaskAndToggle)
{
    auto chip = MakeChip<CRemoconChip>(Kind::Remocon);
    chip->m_keyMask = 10;
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CRemoconDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->PortList()->currentText(), QStringLiteral("Port 7"));
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(d->Key(k)->Picture(),
                  (k == 2 || k == 4) ? DialogBmp::KeyPressed[k - 1] : DialogBmp::KeyRaised[k - 1])
            << k;
    QTest::mouseClick(d->Key(2), Qt::LeftButton);
    EXPECT_EQ(d->Key(2)->Picture(), DialogBmp::KeyRaised[1]);
    ClickOk(d);
    d->Store(*chip);
    EXPECT_EQ(chip->m_keyMask, 8);
    EXPECT_EQ(chip->m_port, 7);
}

TEST(PropertyDialogs, CancelAndEscapeLeaveTheChip)
{
    auto chip = MakeChip<CMotorChip>(Kind::Direction);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CMotorDialog>(holder, *chip);
    QTest::mouseClick(d->EnableBox(0), Qt::LeftButton);
    ClickCancel(d);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    auto* e = OpenDialog<CMotorDialog>(holder, *chip);
    QTest::mouseClick(e->EnableBox(0), Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_FALSE(e->isVisible());
}

TEST(AboutDialog, VersionsAndAClickAnywhereCloses)
{
    CAboutDialog about;
    about.SetVersions(QStringLiteral("3.0.0"), QStringLiteral("Unknown"));
    EXPECT_EQ(about.ProgramVersionText(), QStringLiteral("3.0"));
    EXPECT_EQ(about.RobotVersionText(), QStringLiteral("Unknown"));
    about.SetVersions(QStringLiteral("3.0.0"), QStringLiteral("21"));
    EXPECT_EQ(about.RobotVersionText(), QStringLiteral("021"));
    about.SetVersions(QStringLiteral("3.0.0"), QStringLiteral("105"));
    EXPECT_EQ(about.RobotVersionText(), QStringLiteral("105"));
    EXPECT_EQ(about.size(), QSize(227, 142));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // On the version text too.
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("1022")), Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
} // namespace tovik
