// The example project EXAMPLE (tests/golden/example) built by hand, the way a pupil
// builds it: every chip picked from the palette and dropped with the mouse in a stretched
// window (some by click, move and click, some dragged and released, one carried off and put
// back with Escape), the function named in its dialog, the CALL folded by its icon, and every chip's
// values set in its own property dialog with clicks and keys. The program saved through
// the project writer must read like EXAMPLE.rpj, apart from where the floating chain stands.
// Then the pupil saves it through File > Save As into a new project folder, closes the
// window, starts the editor again, opens the project through File > Open, sends it to the
// robot (tovik-robot-sim on port 1) with DOWN and starts it with RUN.
//
// With TOVIK_SHOTS=<folder> the steps are also saved as pictures (on an X display, the
// screen too), for looking at them: for example under
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb TOVIK_SHOTS=/tmp/shots
//       tovik_editor_tests --gtest_filter='Pupil*'
#include "editingfixture.h"

#include "../dialogs/dialogdriver.h"
#include "modalhelper.h"
#include "support/linktesthelpers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include "core/calculatechip.h"
#include "core/callchip.h"
#include "core/delaychip.h"
#include "core/loopchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/projectwriter.h"
#include "core/variablechip.h"
#include "dialogs/calculatedialog.h"
#include "dialogs/delaydialog.h"
#include "dialogs/ifdialog.h"
#include "dialogs/loopdialog.h"
#include "dialogs/motordialog.h"
#include "dialogs/numberbox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/portdialog.h"
#include "dialogs/progressdlg.h"
#include "dialogs/saveprojectdlg.h"
#include "dialogs/skincontrols.h"
#include "dialogs/variabledialog.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/document/projectcontroller.h"

namespace tovik {
namespace {

class PupilTest : public EditingFixture {
protected:
    // A window larger than the design surface, so every click goes through the stretch.
    QSize WindowSize() const override { return {1280, 1024}; }
    bool RealDialogs() const override { return true; }

    // The robot is plugged in on port 1 from the start; the other ports name nothing.
    void BeforeStart() override
    {
        QByteArray ini = "[COMM]\r\nPORT=1\r\nDEVICE1=" + HomePath("robot").toUtf8() + "\r\n";
        for (int n = 2; n <= 10; ++n)
            ini += "DEVICE" + QByteArray::number(n) + "=" + HomePath("missing").toUtf8() + "\r\n";
        WriteIni(ini);
        m_sim = std::make_unique<linktest::SimProcess>(
            HomePath("robot").toStdString(), HomePath("robot.log").toStdString(),
            std::vector<std::string>{"--eeprom-out", HomePath("eeprom.txt").toStdString()});
        ASSERT_TRUE(m_sim->Ready());
    }
    void TearDown() override
    {
        EditingFixture::TearDown();
        m_sim.reset();
    }
    void ClickButton(CViewLayout::Button b) { QTest::mouseClick(m_view->Button(b), Qt::LeftButton); }

    // A click on the chip's property box; its dialog, of type D, is worked by `drive`.
    template <typename D> void EditIn(const CChip* chip, std::function<void(D&)> drive)
    {
        bool shown = false;
        WhenShown<D>([&shown, drive](D& dialog) {
            shown = true;
            drive(dialog);
        });
        Click(BoxOf(chip));
        EXPECT_TRUE(shown) << "the property box did not open the dialog of kind " << chip->m_kind;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is still open";
    }
    static void Ok(CPropertyDialog& d) { ClickOk(&d); }

    void Shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TOVIK_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(50);
        EXPECT_TRUE(m_view->grab().save(dir + "/" + name + ".png"));
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + "-screen.png");
    }
    static QPoint IconOf(const CChip* c)
    {
        const CRect r = static_cast<const CContainerChip*>(c)->m_iconRect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static QString WithoutPosition(QString text)
    {
        return text.replace(QRegularExpression(QStringLiteral("POSITION -?\\d+ -?\\d+")),
                            QStringLiteral("POSITION x y"));
    }

    std::unique_ptr<linktest::SimProcess> m_sim;
};

TEST_F(PupilTest, BuildsTheExampleProjectByHandAndSavesIt)
{
    Shot(QStringLiteral("0-start"));
    // VAR CN = 0 under START, dragged there and released.
    Pick(Kind::Var, true);
    MoveTo({400, 300});
    MoveTo(Centre(Start()));
    EXPECT_EQ(m_view->Preview().above, Start());
    Release(Centre(Start()));
    CChip* var = Start()->m_next;
    ASSERT_EQ(var->m_kind, Kind::Var);
    // A new variable: "New Var.", Yes, its name, OK, then its value, OK.
    m_answers.push_back(true);
    EditIn<CVariableDialog>(var, [&](CVariableDialog& d) {
        Choose(d.List(), 1);
        QTest::keyClicks(d.NameBox(), QStringLiteral("cn"));
        Ok(d);
        Type(d.ValueBox(), QStringLiteral("0"));
        Ok(d);
    });
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Make new variable ?")});
    m_asked.clear();

    // LOOP 3 under it, dragged too.
    Pick(Kind::Loop, true);
    MoveTo({400, 400});
    MoveTo(DropOn(var));
    Release(DropOn(var));
    CChip* loop = var->m_next;
    ASSERT_EQ(loop->m_kind, Kind::Loop);
    EditIn<CLoopDialog>(loop, [&](CLoopDialog& d) {
        Type(d.CountBox(), QStringLiteral("3"));
        QTest::keyClick(d.CountBox(), Qt::Key_Return);
    });

    // A new function TURN, named in its dialog; its CALL goes into the loop.
    AnswerNewFunction(QStringLiteral("TURN"));
    Pick(1001);
    ASSERT_EQ(m_view->CarryState(), CCarry::NewChip);
    Click(DropOn(loop));
    CChip* call = loop->Body()->m_next;
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->m_kind, Kind::Call);

    // The function's chips go into the CALL's body: motors 1 forward and 2 backward, 0.5 s.
    Pick(Kind::Direction);
    Click(DropOn(call));
    CChip* motor = call->Body()->m_next;
    ASSERT_NE(motor, nullptr);
    ASSERT_EQ(motor->m_kind, Kind::Direction);
    EditIn<CMotorDialog>(motor, [&](CMotorDialog& d) {
        QTest::mouseClick(d.EnableBox(0), Qt::LeftButton);
        QTest::mouseClick(d.EnableBox(1), Qt::LeftButton);
        QTest::mouseClick(d.Backward(1), Qt::LeftButton);
        Shot(QStringLiteral("1-motor-dialog"));
        Ok(d);
    });
    Pick(Kind::Delay);
    Click(DropOn(motor));
    CChip* wait = motor->m_next;
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->m_kind, Kind::Delay);
    EditIn<CDelayDialog>(wait, [&](CDelayDialog& d) {
        Type(d.SecondsBox(), QStringLiteral("0.5"));
        Ok(d);
    });
    Shot(QStringLiteral("1-function"));
    // The function's template follows its body.
    ASSERT_EQ(Program().m_functions.size(), 1u);
    const auto& tmpl = Program().m_functions[0]->m_template;
    ASSERT_EQ(tmpl.size(), 2u);
    EXPECT_EQ(static_cast<const CDelayChip&>(*tmpl[1]).m_tenths, 5);

    // Folded by its icon, the CALL takes the next chip after its closing marker.
    Click(IconOf(call));
    EXPECT_EQ(static_cast<CCallChip*>(call)->m_expanded, 0);
    Pick(Kind::Calculate);
    Click(DropOn(call));
    CChip* calc = call->m_next->m_next;
    ASSERT_NE(calc, nullptr);
    ASSERT_EQ(calc->m_kind, Kind::Calculate);
    // CN = CN + 1: the variable, "Value" with 1 typed beside it, and the result.
    EditIn<CCalculateDialog>(calc, [&](CCalculateDialog& d) {
        Choose(d.OperandList(0), 2);
        Choose(d.OperandList(1), 1);
        Type(d.ConstantBox(1), QStringLiteral("1"));
        Choose(d.ResultList(), 1);
        Ok(d);
    });

    // IF on input port 1 after the loop: ON in its yes half, OFF in its no half.
    CChip* loopEnd = loop->m_next;
    ASSERT_EQ(loopEnd->m_kind, Kind::LoopEnd);
    Pick(Kind::If);
    Click(DropOn(loopEnd));
    CChip* cond = loopEnd->m_next;
    ASSERT_NE(cond, nullptr);
    ASSERT_EQ(cond->m_kind, Kind::If);
    // It tests input port 1, as a new IF does: looked at and confirmed.
    EditIn<CIfDialog>(cond, [&](CIfDialog& d) {
        EXPECT_EQ(d.CurrentMode(), CIfDialog::SensorPort);
        EXPECT_EQ(d.PortList()->currentText(), QStringLiteral("Port 1"));
        Ok(d);
    });
    Pick(Kind::PortOn);
    Click(DropOn(cond, cond->m_rect.left + 15));
    CChip* on = cond->Body()->m_next;
    ASSERT_NE(on, nullptr);
    auto ports12 = [&](CPortDialog& d) {
        QTest::mouseClick(&d, Qt::LeftButton, {}, CPortDialog::TileRect(0).center());
        QTest::mouseClick(&d, Qt::LeftButton, {}, CPortDialog::TileRect(1).center());
        Ok(d);
    };
    EditIn<CPortDialog>(on, ports12);
    Pick(Kind::PortOff);
    Click(DropOn(cond, cond->m_rect.right - 15));
    CChip* off = cond->ElseBody()->m_next;
    ASSERT_NE(off, nullptr);
    EditIn<CPortDialog>(off, ports12);

    // The loop carried off by mistake and put back with Escape; a chip taken from the
    // palette by mistake let go with the right button.
    const std::string before = CProjectWriter().Write(Program()).project;
    Press(Body(loop));
    MoveTo({600, 450});
    MoveTo({650, 500});
    ASSERT_EQ(m_view->CarryState(), CCarry::MovedChip);
    Key(Qt::Key_Escape, Qt::NoModifier);
    Release({650, 500});
    EXPECT_EQ(var->m_next, loop);
    Pick(Kind::Servo);
    MoveTo({600, 400});
    QTest::mouseClick(m_view, Qt::RightButton, {}, W({600, 400}));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(CProjectWriter().Write(Program()).project, before);

    // A DELAY of 1 s dragged beside the flow, after a look at it over the lit trash.
    Pick(Kind::Delay, true);
    MoveTo({400, 500});
    MoveTo(Trash());
    EXPECT_TRUE(Palette().TrashLit());
    Shot(QStringLiteral("2-carried-over-trash"));
    MoveTo({700, 300});
    Release({700, 300});
    ASSERT_EQ(Program().ChainHeads().size(), 2u);
    CChip* parts = Program().ChainHeads().back();
    // One second with ten clicks on plus.
    EditIn<CDelayDialog>(parts, [&](CDelayDialog& d) {
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(&d, Qt::LeftButton, {}, d.PlusPicture()->geometry().center());
        Ok(d);
    });
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
    Shot(QStringLiteral("3-example"));

    CProjectWriter writer;
    const QString saved = QString::fromStdString(writer.Write(Program()).project);
    QFile golden(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(WithoutPosition(saved).toStdString(),
              WithoutPosition(QString::fromLatin1(golden.readAll())).toStdString());

    // Looked at in half size too, and back.
    Click(CZoomSwitch::kButton50.center());
    Shot(QStringLiteral("4-fifty"));
    Click(CZoomSwitch::kButton100.center());
    Shot(QStringLiteral("5-back"));

    // File > Save As: the folder typed, the new project's name typed, OK.
    const QString work = HomePath("class");
    ASSERT_TRUE(QDir().mkpath(work));
    bool saveShown = false;
    WhenModal<CSaveProjectDlg>([&](CSaveProjectDlg& d) {
        saveShown = true;
        d.PathField()->selectAll();
        QTest::keyClicks(d.PathField(), work);
        QTest::keyClicks(d.NameField(), QStringLiteral("MYROBOT"));
        Shot(QStringLiteral("6-save-as"));
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(m_view->Word(CViewLayout::File), CPopupMenu::FileSaveAs));
    EXPECT_TRUE(saveShown);
    const QString folder = work + "/MYROBOT";
    for (const char* file : {"MYROBOT.rpj", "MYROBOT.c", "main.h", "makefile"})
        EXPECT_TRUE(QFile::exists(folder + "/" + file)) << file;
    EXPECT_FALSE(Program().m_modified);
    const std::string savedText = writer.Write(Program()).project;

    // The window closed asks nothing: the work is saved. The editor is started again.
    m_frame->close();
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
    m_frame.reset();
    Restart();
    EXPECT_EQ(Program().ChipCount(), 1);

    // File > Open: the project file named in the Open dialog.
    bool openShown = false;
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        openShown = true;
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(folder + "/MYROBOT.rpj");
        auto* buttons = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(m_view->Word(CViewLayout::File), CPopupMenu::FileOpen));
    EXPECT_TRUE(openShown);
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
    EXPECT_EQ(writer.Write(Program()).project, savedText);
    EXPECT_EQ(m_editor->Project().ProjectName(), QStringLiteral("MYROBOT"));
    Shot(QStringLiteral("7-reopened"));

    // DOWN, once the link picture shows the robot: the robot stores what the compiler makes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->Button(CViewLayout::Down)->isEnabled(); }, 10000));
    ClickButton(CViewLayout::Down);
    if (QTest::qWaitFor([&] { return m_editor->Progress().isVisible(); }, 2000))
        Shot(QStringLiteral("8-downloading"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_asked.empty(); }, 60000));
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("DownLoad Successfully Finished!!!")});
    QProcess cli;
    cli.start(QStringLiteral(TOVIK_CLI), {QStringLiteral("compile"), folder + "/MYROBOT.rpj"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    const std::vector<std::string> image = linktest::Entries(cli.readAllStandardOutput().toStdString());
    ASSERT_FALSE(image.empty());
    const std::string eepromFile = HomePath("eeprom.txt").toStdString();
    ASSERT_TRUE(
        linktest::WaitFor([&] { return linktest::Entries(linktest::ReadFile(eepromFile)).size() == 512; }));
    const std::vector<std::string> eeprom = linktest::Entries(linktest::ReadFile(eepromFile));
    EXPECT_EQ(std::vector<std::string>(eeprom.begin(), eeprom.begin() + static_cast<long>(image.size())),
              image);

    // RUN: the robot runs the program (its motors turn as TURN says).
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->Button(CViewLayout::Run)->isEnabled(); }, 10000));
    ClickButton(CViewLayout::Run);
    EXPECT_TRUE(m_sim->WaitLog("LINK RUN"));
    EXPECT_TRUE(m_sim->WaitLog("MOTOR 1 FWD"));
    Shot(QStringLiteral("9-running"));
    ClickButton(CViewLayout::Stop);
    EXPECT_TRUE(m_sim->WaitLog("LINK STOP"));
    EXPECT_EQ(m_asked.size(), 1u);
}

} // namespace
} // namespace tovik
