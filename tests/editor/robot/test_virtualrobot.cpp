// The virtual robot in the editor: which robot the window takes at start-up (the virtual one
// when none was ever chosen and none answers, or when Tovik.ini says PORT=0); a port search
// from it (a robot found is taken, none found keeps the virtual one); the example
// downloaded to it by clicks on DOWN through the protocol, RUN driving the panel's motors
// with the running chip lit on the canvas, STOP stopping it; slow motion chip by chip through clicks on the
// panel; the panel's place kept; and the panel's pixel rules.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/dotmatrixchip.h"
#include "core/dotmatrixgrid.h"
#include "core/projectfiles.h"
#include "dialogs/comportdlg.h"
#include "dialogs/popupmenu.h"
#include "dialogs/skinbutton.h"
#include "dialogs/skincontrols.h"
#include "editor/art/viewart.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/robotcontroller.h"
#include "editor/robot/virtualrobotcontroller.h"
#include "editor/robotpanel/panellayout.h"
#include "editor/robotpanel/robotpanel.h"
#include "link/robotlink.h"
#include "modalhelper.h"
#include "render/sampleprograms.h"
#include "robot/sim/ptylink.h"
#include "support/linktesthelpers.h"
#include "viewfixture.h"

namespace tovik {
namespace {

using Run = CVirtualRobot::RunState;

class VirtualRobotView : public ViewFixture {
protected:
    CVirtualRobotController& Robot() { return m_editor->VirtualRobot(); }
    const CVirtualRobot::Snapshot& Shown() { return Robot().View().robot; }
    // Waits, letting the window work, until the panel's view satisfies `done`.
    template <typename Done> bool WaitShown(Done done, int limitMs = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                Robot().Frame();
                return done(Shown());
            },
            limitMs);
    }
    // A click on one of the top bar's buttons, as a pupil clicks it.
    void Click(CViewLayout::Button button)
    {
        CImageButton* b = m_view->Button(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return b->isEnabled(); }, 3000)) << "the button stays disabled";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool WaitTold(const QString& text, int limitMs = 30000)
    {
        return QTest::qWaitFor(
            [&] { return std::find(m_asked.begin(), m_asked.end(), text) != m_asked.end(); }, limitMs);
    }
    // The example downloaded into the virtual robot by DOWN, through the protocol.
    void DownloadExample()
    {
        CSamplePrograms::Example(m_editor->Document().Program());
        m_editor->Document().Replaced();
        Click(CViewLayout::Down);
        ASSERT_TRUE(WaitTold(QStringLiteral("DownLoad Successfully Finished!!!")));
        ASSERT_TRUE(WaitShown([](const CVirtualRobot::Snapshot& s) { return s.traced; }))
            << "the download's chip map was not taken";
    }
    void PressF2InTheEditor()
    {
        // The panel may have taken the keyboard when it showed: the pupil clicks the editor.
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_frame.get(); }));
        QTest::keyClick(m_view, Qt::Key_F2);
    }
    void ClickPanel(QPoint design)
    {
        CRobotPanel* panel = Robot().Panel();
        ASSERT_NE(panel, nullptr);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->ToWindow(design));
    }
};

// ---------------------------------------------------------------- which robot at start-up

struct StartCase {
    const char* name;
    const char* ini; // Tovik.ini before the start ("%1": a silent serial device)
    bool silentDevice; // port 1 stands for a serial device with nothing on it
    bool virtualRobot; // the virtual robot is taken
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartupChoice : public VirtualRobotView, public testing::WithParamInterface<StartCase> {};

TEST_P(StartupChoice, TakesTheVirtualRobotOnlyWhenNoneWasChosenAndNoneAnswers)
{
    const StartCase& c = GetParam();
    CPtyLink silent;
    std::string error;
    ASSERT_TRUE(silent.Open("", error)) << error;
    QByteArray ini = c.ini;
    ini.replace("%1", QByteArray::fromStdString(silent.Device()));
    WriteIni(ini);
    StartEditor(QSize(1024, 768));
    // Two seconds of silence on a device, then the virtual robot; at once without one.
    EXPECT_EQ(QTest::qWaitFor([&] { return Robot().InUse(); }, 3500), c.virtualRobot);
    // The test's screen (800 x 600) has no room beside the window: the panel waits for RUN.
    EXPECT_FALSE(Robot().PanelShown());
    EXPECT_EQ(Robot().PanelWaitsForRun(), c.virtualRobot);
    if (c.virtualRobot) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->LinkPicture(true)->isVisible(); }, 2000));
        EXPECT_EQ(m_view->LinkPicture(true)->Picture(), ViewBmp::LinkVirtual) << "the link status says so";
    }
    // Taking the virtual robot by itself is no choice of the user's: nothing is written.
    EXPECT_EQ(ReadIni().contains("PORT=0"), QByteArray(c.ini).contains("PORT=0"));
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartupChoice,
    testing::Values(StartCase{"no_port_chosen_no_device", "", false, true},
                    StartCase{"no_port_chosen_silent_device", "[COMM]\nDEVICE1=%1\n", true, true},
                    StartCase{"virtual_robot_chosen", "[COMM]\nPORT=0\n", false, true},
                    StartCase{"a_port_chosen", "[COMM]\nPORT=1\nDEVICE1=%1\n", true, false}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(VirtualRobotView, ARobotThatAnswersOnTheConfiguredPortIsKept)
{
    const std::string link = HomePath("robot").toStdString();
    linktest::SimProcess sim(link, HomePath("robot.log").toStdString());
    ASSERT_TRUE(sim.Ready());
    WriteIni(QByteArray("[COMM]\nDEVICE1=") + QByteArray::fromStdString(link) + "\n");
    StartEditor(QSize(1024, 768));
    QTest::qWait(CVirtualRobotController::kFallbackMs + 500);
    EXPECT_FALSE(Robot().InUse());
    EXPECT_TRUE(m_editor->Link().IsRobotHeard());
    EXPECT_EQ(m_view->LinkPicture(true)->Picture(), ViewBmp::LinkUp);
}

// The pupil had the virtual robot and searched the ports for a real one: a search that
// finds none leaves the virtual robot in use, one that finds a robot takes it.
struct SearchCase {
    const char* name;
    bool robotOnPort3;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class PortSearch : public VirtualRobotView, public testing::WithParamInterface<SearchCase> {};

TEST_P(PortSearch, FromTheVirtualRobot)
{
    const SearchCase& c = GetParam();
    const std::string robot = HomePath("robot").toStdString();
    std::unique_ptr<linktest::SimProcess> sim;
    if (c.robotOnPort3) {
        sim = std::make_unique<linktest::SimProcess>(robot, HomePath("robot.log").toStdString());
        ASSERT_TRUE(sim->Ready());
    }
    // No port chosen; every port stands for a missing device but port 3.
    QByteArray ini = "[COMM]\n";
    for (int n = 1; n <= 10; ++n)
        ini += "DEVICE" + QByteArray::number(n) + "=" +
            (n == 3 ? QByteArray::fromStdString(robot) : HomePath("missing").toUtf8()) + "\n";
    WriteIni(ini);
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().InUse() && m_editor->Links().Up(); }, 3000));

    WhenModal<CComPortDlg>([](CComPortDlg& dialog) {
        dialog.AutoSearchBox()->setChecked(true);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    m_editor->Apply(m_editor->Robot().OnRs232Menu(CPopupMenu::Rs232Setting));
    const QString told = c.robotOnPort3 ? QStringLiteral("Comport Successfully Find!!!")
                                        : QStringLiteral("Comport Search Fail !!!");
    ASSERT_TRUE(WaitTold(told, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_editor->Links().Up(); }, 3000)) << "the link stays down";
    EXPECT_EQ(m_editor->Link().ComPort(), c.robotOnPort3 ? 3 : CVirtualRobotController::kVirtualRobotPort);
    EXPECT_EQ(Robot().InUse(), !c.robotOnPort3);
    EXPECT_EQ(m_view->LinkPicture(true)->Picture(), c.robotOnPort3 ? ViewBmp::LinkUp : ViewBmp::LinkVirtual);
}

INSTANTIATE_TEST_SUITE_P(Search, PortSearch,
                         testing::Values(SearchCase{"finds_none", false}, SearchCase{"finds_a_robot", true}),
                         [](const testing::TestParamInfo<SearchCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- a program on the virtual robot

TEST_F(VirtualRobotView, DownloadRunAndStopDriveThePanelAndLightTheRunningChip)
{
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().InUse(); }, 3000));
    DownloadExample();
    EXPECT_EQ(Shown().state, Run::Ready);

    Click(CViewLayout::Run);
    // The example turns on the spot: motor 1 forward, motor 2 backward, both at 15, in TURN,
    // with the lamps of their four output ports lit.
    ASSERT_TRUE(WaitShown([](const CVirtualRobot::Snapshot& s) {
        return s.state == Run::Running && s.body.MotorSpeed(1) == 15 && s.body.MotorSpeed(2) == -15 &&
            (s.body.ports & 0x0F) == 0x0F;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().LitChip() != nullptr; }, 5000));
    // The CALL chip is folded: it is lit for its function's chips.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Robot().LitChip() != nullptr && Robot().LitChip()->m_kind == Kind::Call; }, 5000));
    EXPECT_TRUE(WaitShown([](const CVirtualRobot::Snapshot& s) {
        return std::abs(s.body.pose.heading - CRobotBody::StartPose().heading) > 0.2;
    })) << "the robot on the floor turns";

    Click(CViewLayout::Stop);
    ASSERT_TRUE(WaitShown([](const CVirtualRobot::Snapshot& s) { return s.state == Run::Stopped; }));
    // STOP switches the motors and their ports off: the robot stands.
    EXPECT_EQ(Shown().body.ports & 0x0F, 0);
    EXPECT_EQ(Shown().body.MotorSpeed(1), 0);
    EXPECT_EQ(Shown().body.MotorSpeed(2), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Robot().LitChip() == nullptr; }, 2000));
    EXPECT_TRUE(m_editor->Link().IsPortOpen());

    // Run to its end: its IF finds input port 1 off and switches ports 1 and 2 off, so
    // motor 1 stops and motor 2 keeps turning the robot, as on the controller.
    Click(CViewLayout::Run);
    EXPECT_TRUE(WaitShown([](const CVirtualRobot::Snapshot& s) {
        return s.state == Run::Ended && (s.body.ports & 0x0F) == 0x0C && s.body.MotorSpeed(1) == 0 &&
            s.body.MotorSpeed(2) == -15;
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Robot().LitChip() == nullptr; }, 2000));
}

// A character chip's pattern is not in the project file: after its project is reopened the
// panel shows the character all the same, as the robot will.
TEST_F(VirtualRobotView, ALetterChipShowsItsCharacterAfterItsProjectIsReopened)
{
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().InUse(); }, 3000));
    {
        CProgram program;
        auto chip = CChipFactory::Create(Kind::LedMatrix);
        auto& letter = static_cast<CDotMatrixChip&>(*chip);
        letter.m_dataType = 1;
        letter.m_port = 1;
        letter.m_fontIndex = 12;
        letter.m_fontColor = 2;
        letter.m_rotate = 1;
        program.m_startChip->InsertChain(program.Adopt(std::move(chip)), 0);
        program.m_startChip->m_next->InsertChain(program.Adopt(CChipFactory::Create(Kind::Delay)), 0);
        program.RelayoutAll();
        CProjectFiles files(Home().toStdString());
        ASSERT_TRUE(files.SaveProjectAs(program, Home().toStdString(), "LETTER").Ok());
    }
    ASSERT_TRUE(m_editor->OpenProjectFile(HomePath("LETTER/LETTER.rpj")));
    Click(CViewLayout::Down);
    ASSERT_TRUE(WaitTold(QStringLiteral("DownLoad Successfully Finished!!!")));
    Click(CViewLayout::Run);
    const auto expected = CDotMatrixGrid::Encode(CDotMatrixGrid::CharacterShown(12, 0, 2, 1, 0), 1);
    ASSERT_NE(expected, CDotMatrixGrid::Pattern{});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Robot().Frame();
            return Robot().View().matrixPatternKnown && Robot().View().matrixPattern == expected;
        },
        20000));
    Click(CViewLayout::Stop);
}

TEST_F(VirtualRobotView, StepModeRunsChipByChipFromClicksOnThePanel)
{
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().InUse(); }, 3000));
    DownloadExample();
    ClickPanel(CPanelLayout::kSpeed[2].center());
    ASSERT_TRUE(
        WaitShown([](const CVirtualRobot::Snapshot& s) { return s.speed == CVirtualRobot::Speed::Step; }));
    ClickPanel(CPanelLayout::InputRect(1).center()); // the IF on port 1 takes its yes branch
    Click(CViewLayout::Run);

    const CChip* start = m_editor->Document().Program().m_startChip;
    const CChip* var = start->m_next;
    const CChip* loop = var->m_next;
    const CChip* call = loop->Body()->m_next;
    const CChip* calc = call->m_next->m_next; // behind the CALL's closing marker
    // START, VAR, LOOP, then round the loop: the folded CALL, CALCULATE, LOOP again.
    for (const CChip* want : {start, var, loop, call, calc, loop, call}) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                Robot().Frame();
                return Shown().state == Run::AtChip && Robot().LitChip() == want;
            },
            5000))
            << "waiting at chip of kind " << want->m_kind
            << ", lit: " << (Robot().LitChip() ? Robot().LitChip()->m_kind : 0) << " state "
            << int(Shown().state) << " pc " << Shown().pc;
        ClickPanel(CPanelLayout::kNext.center());
    }
    EXPECT_EQ(Shown().inputs, 0x01) << "input port 1 switched on by its click";
    Click(CViewLayout::Stop);
}

TEST_F(VirtualRobotView, ThePanelKeepsItsPlace)
{
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().Panel() != nullptr; }, 3000));
    Robot().Panel()->setGeometry(40, 50, 500, 560);
    m_frame->close();
    m_frame.reset();
    EXPECT_TRUE(ReadIni().contains("PLACE=40,50,500,560")) << ReadIni().toStdString();
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().Panel() != nullptr; }, 3000));
    EXPECT_EQ(Robot().Panel()->geometry(), QRect(40, 50, 500, 560));
}

// ---------------------------------------------------------------- showing and hiding the panel

// F2 and Mode > Robot Panel as a pupil uses them; the entry is ticked while the panel shows.
void ChooseRobotPanelEntry(CVKEView* view, bool tickedBefore)
{
    WhenModal<CPopupMenu>([tickedBefore](CPopupMenu& menu) {
        ASSERT_EQ(menu.MenuKind(), CPopupMenu::Kind::Mode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.Grown(); }));
        CSkinButton* entry = menu.Button(CPopupMenu::ModePanel);
        EXPECT_TRUE(entry->isCheckable());
        EXPECT_EQ(entry->isChecked(), tickedBefore);
        QTest::mouseClick(entry, Qt::LeftButton);
    });
    QTest::mouseClick(view->Word(CViewLayout::Mode), Qt::LeftButton);
}

// On a small screen the panel does not cover the program at start-up: it opens at the
// first RUN, and only then; afterwards it shows and hides as the pupil asks.
TEST_F(VirtualRobotView, OnASmallScreenThePanelOpensAtTheFirstRunAndTogglesAfterwards)
{
    StartEditor(QSize(1024, 768));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().InUse(); }, 3000));
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    EXPECT_FALSE(Robot().PanelShown()) << "the panel covers the canvas at start-up";
    DownloadExample();
    EXPECT_FALSE(Robot().PanelShown()) << "a download is no RUN";

    Click(CViewLayout::Run);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().PanelShown(); }, 3000));
    Click(CViewLayout::Stop);

    PressF2InTheEditor();
    EXPECT_FALSE(Robot().PanelShown()) << "F2 hides a shown panel";
    Click(CViewLayout::Run);
    ASSERT_TRUE(WaitShown([](const CVirtualRobot::Snapshot& s) { return s.state == Run::Running; }));
    EXPECT_FALSE(Robot().PanelShown()) << "a panel the pupil hid stays hidden at the next RUN";
    PressF2InTheEditor();
    EXPECT_TRUE(Robot().PanelShown());
    CRobotPanel* panel = Robot().Panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // F2 where the pupil last clicked, on the panel itself.
    QTest::keyClick(panel, Qt::Key_F2);
    EXPECT_FALSE(Robot().PanelShown());
    PressF2InTheEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));

    // Its own close button.
    ClickPanel(CPanelLayout::kClose.center());
    EXPECT_FALSE(Robot().PanelShown());
    EXPECT_TRUE(Robot().InUse()) << "hiding the panel keeps the robot";

    ChooseRobotPanelEntry(m_view, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().PanelShown(); }, 5000));
    ChooseRobotPanelEntry(m_view, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Robot().PanelShown(); }, 5000));
    Click(CViewLayout::Stop);
}

// Where the screen has room beside the window the panel opens there at start-up.
TEST_F(VirtualRobotView, WithRoomBesideTheWindowThePanelOpensAtStartUp)
{
    StartEditor();
    Robot().SetScreenArea([] { return QRect(0, 0, 1920, 1040); });
    m_frame->setGeometry(0, 0, 1024, 768);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Robot().PanelShown(); }, 3000));
    EXPECT_FALSE(Robot().PanelWaitsForRun());
    EXPECT_FALSE(Robot().Panel()->frameGeometry().intersects(m_frame->frameGeometry()));
}

// ---------------------------------------------------------------- the panel's pixel rules

TEST(PanelLayout, EveryControlIsHitAtItsCentreAndNothingElse)
{
    using L = CPanelLayout;
    std::vector<std::pair<QRect, L::Hit>> controls = {{L::kSpeed[0], L::HitRealTime},
                                                      {L::kSpeed[1], L::HitSlow},
                                                      {L::kSpeed[2], L::HitStep},
                                                      {L::kNext, L::HitNext},
                                                      {L::SeedDownRect(), L::HitSeedDown},
                                                      {L::SeedUpRect(), L::HitSeedUp},
                                                      {L::SeedDiceRect(), L::HitSeedDice},
                                                      {L::kResetFloor, L::HitResetFloor},
                                                      {L::kClose, L::HitClose}};
    for (int n = 1; n <= 7; ++n)
        controls.emplace_back(L::InputRect(n), static_cast<L::Hit>(L::HitInput1 + n - 1));
    for (int n = 1; n <= 8; ++n)
        controls.emplace_back(L::KeyRect(n), static_cast<L::Hit>(L::HitKey1 + n - 1));
    for (const auto& [rect, hit] : controls) {
        EXPECT_EQ(L::HitTest(rect.center()), hit) << "at " << rect.center().x() << "," << rect.center().y();
        EXPECT_TRUE(QRect(0, 0, L::kWidth, L::kHeight).contains(rect));
        for (const auto& [other, otherHit] : controls) {
            if (otherHit != hit) {
                EXPECT_FALSE(rect.intersects(other)) << hit << " overlaps " << otherHit;
            }
        }
    }
    EXPECT_EQ(L::HitTest(L::kFloor.center()), L::HitNone);
    EXPECT_EQ(L::HitTest(L::MotorRect(1).center()), L::HitNone);
}

// The panel drawn into any window keeps its shape: the surface is scaled the same both
// ways and centred, and clicks map back to the design points they hit.
TEST(PanelLayout, TheSurfaceKeepsItsShapeInAnyWindow)
{
    using L = CPanelLayout;
    struct Case {
        QSize window;
        QRect surface;
    };
    for (const Case& c : {Case{{720, 780}, {0, 0, 720, 780}}, Case{{1440, 780}, {360, 0, 720, 780}},
                          Case{{360, 1000}, {0, 305, 360, 390}}, Case{{1080, 1170}, {0, 0, 1080, 1170}}}) {
        EXPECT_EQ(L::Surface(c.window), c.surface) << c.window.width() << " x " << c.window.height();
        for (const QPoint d : {L::kNext.center(), L::InputRect(7).center(), L::kResetFloor.center()})
            EXPECT_EQ(L::HitTest(L::ToDesign(c.window, L::ToWindow(c.window, d))), L::HitTest(d));
    }
}

// The panel's first place on screens of school PCs: beside the editor when there is room
// for at least half its size, else at the screen's right edge below the editor's top bar,
// never off the screen.
TEST(PanelLayout, FirstPlaceBesideTheEditorOrBelowItsTopBar)
{
    using L = CPanelLayout;
    struct Case {
        const char* name;
        QRect area, editor;
        bool beside;
    };
    const int topBar = 70;
    for (const Case& c : {Case{"wide screen", {0, 0, 1920, 1040}, {0, 0, 1024, 768}, true},
                          Case{"some room", {0, 0, 1600, 860}, {0, 0, 1024, 768}, true},
                          Case{"maximised", {0, 0, 1366, 728}, {0, 0, 1366, 728}, false},
                          Case{"small room", {0, 0, 1280, 984}, {0, 0, 1024, 768}, false},
                          Case{"second screen", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1000}, false}}) {
        const QRect place = L::FirstPlace(c.editor, c.area, c.editor.top() + topBar);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.area.contains(place.adjusted(0, 0, 0, L::kFrameAllowance)))
            << place.x() << "," << place.y() << " " << place.width() << " x " << place.height();
        EXPECT_LE(place.width(), L::kWidth);
        EXPECT_GE(place.width() * 2, L::kWidth);
        EXPECT_NEAR(double(place.width()) / place.height(), double(L::kWidth) / L::kHeight, 0.01);
        if (c.beside) {
            EXPECT_GT(place.left(), c.editor.right());
        } else {
            EXPECT_GT(place.top(), c.editor.top() + topBar) << "the top bar's buttons are covered";
        }
    }
    EXPECT_EQ(L::FirstPlace({0, 0, 1024, 768}, {0, 0, 1920, 1040}, topBar).size(),
              QSize(L::kWidth, L::kHeight));
}

} // namespace
} // namespace tovik
