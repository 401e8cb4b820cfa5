// The firmware update from the Mode popup, as a pupil does it, against the robot simulator
// with its boot loader: click Mode, MODE_ROBOT, switch the robot off, NEXT, switch it on,
// watch the pages go, OK. The robot's flash must then hold the built image byte for byte;
// a boot loader that refuses every page ends on the failure picture. Without an open port
// the popup says so; MODE_TOVIK changes nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/skinbutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/robot/firmwarecontroller.h"
#include "editor/robot/linkwatcher.h"
#include "link/firmwareupdate.h"
#include "link/flashimage.h"
#include "link/linkmessages.h"
#include "osflash/dlgtab.h"
#include "robot/firmware/firmwareimages.h"
#include "support/linktesthelpers.h"
#include "viewfixture.h"

namespace tovik {
namespace {

// Steps done one after the other from the event loop, each once its condition holds; they
// run inside the popup's and the wizard's own modal loops.
class CScript : public QObject {
public:
    struct CStep {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    explicit CScript(std::vector<CStep> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(20);
    }
    size_t Done() const { return m_next; }

private:
    void Tick()
    {
        if (m_busy || m_next >= m_steps.size())
            return;
        m_busy = true; // an action may run a modal loop of its own
        if (m_steps[m_next].ready()) {
            auto act = m_steps[m_next++].act;
            act();
        }
        m_busy = false;
    }

    std::vector<CStep> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
};

template <typename T> T* Shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

class FirmwareUpdater : public ViewFixture {
protected:
    // The wizard gives the simulator seconds, not 200 ms, for each page: a busy machine may
    // keep the simulator waiting that long.
    void SetUp() override
    {
        ViewFixture::SetUp();
        qputenv(CFirmwareUpdate::kAnswerWindowVariable, "3000");
    }
    void TearDown() override
    {
        qunsetenv(CFirmwareUpdate::kAnswerWindowVariable);
        ViewFixture::TearDown();
    }
    std::string Path(const char* name) const
    {
        return (m_home.path() + QLatin1Char('/') + name).toStdString();
    }
    // Port 1 is the simulator's device (or a missing one); the others are missing too.
    void StartWith(bool withRobot)
    {
        QByteArray ini = "[COMM]\r\nPORT=1\r\n";
        for (int n = 1; n <= 10; ++n) {
            const std::string device = n == 1 && withRobot ? Path("robot") : Path("missing");
            ini += "DEVICE" + QByteArray::number(n) + "=" + QByteArray::fromStdString(device) + "\r\n";
        }
        WriteIni(ini);
        StartEditor({1024, 768});
    }
    CVKEView& View() { return *m_view; }
    void StartRobot(const std::vector<std::string>& faults = {})
    {
        std::vector<std::string> args = {"--bootloader", "EE", "--flash-out", Path("flash.bin")};
        args.insert(args.end(), faults.begin(), faults.end());
        m_sim = std::make_unique<linktest::SimProcess>(Path("robot"), Path("robot.log"), args);
        ASSERT_TRUE(m_sim->Ready());
    }
    // The pupil's way from the Mode word into the wizard, then the power switch when told:
    // `end` is the step the wizard must reach before OK.
    void Update(int end)
    {
        QElapsedTimer off;
        CScript script({
            {[] { return Shown<CPopupMenu>() && Shown<CPopupMenu>()->Grown(); },
             [] { QTest::mouseClick(Shown<CPopupMenu>()->Button(CPopupMenu::ModeRobot), Qt::LeftButton); }},
            {[] { return Shown<Dlg_Tab>() != nullptr; },
             [&] {
                 m_sim->Signal(SIGUSR1); // the robot switched off
                 off.start();
             }},
            {[&] { return off.elapsed() > 1300; }, // a silent second: NEXT goes on at once
             [] {
                 QTest::mouseClick(
                     Shown<Dlg_Tab>()->findChild<QPushButton*>(QString::number(Dlg_Tab::IdNext)),
                     Qt::LeftButton);
             }},
            {[] { return Shown<Dlg_Tab>()->Step() == 1; }, [&] { m_sim->Signal(SIGUSR1); }},
            // A failure tells why in a box over the wizard, which a pupil reads before OK.
            {[&] { return Shown<Dlg_Tab>()->Step() == end && (end != 3 || !m_asked.empty()); },
             [&] {
                 m_endPicture = Shown<Dlg_Tab>()->Picture();
                 EXPECT_TRUE(m_editor->Firmware().FirmwareMode());
                 QTest::mouseClick(Shown<Dlg_Tab>()->findChild<QPushButton*>(QString::number(Dlg_Tab::IdOk)),
                                   Qt::LeftButton);
             }},
        });
        QTest::mouseClick(View().Word(CViewLayout::Mode), Qt::LeftButton);
        EXPECT_EQ(script.Done(), 5u);
    }

    std::unique_ptr<linktest::SimProcess> m_sim;
    int m_endPicture = 0;
};

TEST_F(FirmwareUpdater, AWholeUpdateFromTheModePopupPutsTheBuiltImageInTheRobot)
{
    StartRobot();
    StartWith(true);
    ASSERT_TRUE(m_editor->Link().WaitRobotHeard(std::chrono::seconds(5)));
    Update(4);
    EXPECT_EQ(m_endPicture, 22002);
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
    EXPECT_FALSE(m_editor->Firmware().FirmwareMode());
    EXPECT_EQ(m_editor->Firmware().FirmwareDialog(), nullptr);
    ASSERT_TRUE(m_sim->WaitLog("LINK BOOT DONE"));
    CFlashImage built;
    ASSERT_TRUE(built.FillFlash(BuiltInFirmware(kFirmwareImageEE)));
    const std::string flash = linktest::ReadFile(Path("flash.bin"));
    ASSERT_EQ(flash.size(), 8192u);
    EXPECT_TRUE(flash == std::string(built.Flash().begin(), built.Flash().end())) << "the flash differs";
    // Back in the editor's hands: the new firmware's idle bytes reach the link again.
    int version = 0;
    EXPECT_EQ(m_editor->Link().QueryRobotVersion(&version), CRobotLink::VersionAnswer::Accepted);
    EXPECT_EQ(version, TOVIK_ROBOT_VERSION);
}

TEST_F(FirmwareUpdater, ARobotThatRefusesEveryPageEndsOnTheFailurePicture)
{
    StartRobot({"--boot-resend-storm"});
    StartWith(true);
    ASSERT_TRUE(m_editor->Link().WaitRobotHeard(std::chrono::seconds(5)));
    Update(3);
    EXPECT_EQ(m_endPicture, 22007);
    // Over the failure picture: what happened and what to do next.
    EXPECT_EQ(m_asked, std::vector<QString>{QString::fromUtf8(LinkMsg::UpdateDisturbed)});
    EXPECT_TRUE(m_sim->WaitLog("LINK BOOT ABORTED"));
    EXPECT_FALSE(m_sim->LogHas("BOOT DONE"));
    EXPECT_TRUE(linktest::ReadFile(Path("flash.bin")).empty());
}

TEST_F(FirmwareUpdater, WithoutAnOpenPortTheModePopupSaysSoAndModeTovikDoesNothing)
{
    StartWith(false);
    ASSERT_FALSE(m_editor->Links().PortOpen());
    for (int choice : {CPopupMenu::ModeRobot, CPopupMenu::ModeTovik}) {
        CScript script(
            {{[] { return Shown<CPopupMenu>() && Shown<CPopupMenu>()->Grown(); },
              [choice] { QTest::mouseClick(Shown<CPopupMenu>()->Button(choice), Qt::LeftButton); }}});
        QTest::mouseClick(View().Word(CViewLayout::Mode), Qt::LeftButton);
        EXPECT_EQ(script.Done(), 1u);
        EXPECT_EQ(Shown<Dlg_Tab>(), nullptr);
    }
    EXPECT_EQ(m_asked, std::vector<QString>{QString::fromUtf8(LinkMsg::PortUnavailable)});
}

} // namespace
} // namespace tovik
