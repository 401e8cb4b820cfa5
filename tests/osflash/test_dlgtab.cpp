// The firmware update wizard as a pupil meets it: its screens step by step, the keys it
// swallows, NEXT while the robot still talks, and whole updates with a boot loader answering
// from another thread (as the serial port's reader thread does), ending on the completion or
// the failure picture. The step pictures keep the buttons' band and the progress bar's place
// free. TOVIK_SHOTS=<folder> saves the pictures and the screens as PNG files.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "link/firmwareupdate.h"
#include "link/flashimage.h"
#include "link/linkmessages.h"
#include "osflash/dlgtab.h"
#include "robot/firmware/firmwareimages.h"
#include "robot/sim/simbootloader.h"

namespace tovik {
namespace {

constexpr QRect kButtonBand(16, 153, 268, 39);
constexpr QRect kProgressPlace(19, 126, 260, 23);

void SaveShot(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("TOVIK_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

// Runs the dialog's event loop until `done` holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Whether every row of `area` is one colour: the plate's gradient runs top to bottom, so a
// row with two colours has something drawn on it.
bool RowsPlain(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left() + 1; x <= area.right(); ++x)
            if (image.pixel(x, y) != image.pixel(area.left(), y))
                return false;
    return true;
}

// ---- The pictures ----

class UpdatePictures : public testing::TestWithParam<int> {};

TEST_P(UpdatePictures, AreFullSizeAndLeaveTheControlsPlacesFree)
{
    const int step = GetParam();
    const QImage picture = Dlg_Tab::StepPicture(step).toImage();
    SaveShot(picture, QStringLiteral("updater-picture-%1").arg(step));
    ASSERT_EQ(picture.size(), QSize(300, 200));
    EXPECT_TRUE(RowsPlain(picture, kButtonBand)) << "a drawing reaches into the buttons' band";
    if (step == 2)
        EXPECT_TRUE(RowsPlain(picture, kProgressPlace)) << "a drawing reaches into the progress bar";
    else
        EXPECT_FALSE(RowsPlain(picture, QRect(10, 55, 280, 90))) << "no drawing";
    EXPECT_FALSE(RowsPlain(picture, QRect(14, 12, 270, 40))) << "no title";
    for (int other = 0; other < step; ++other)
        EXPECT_NE(picture, Dlg_Tab::StepPicture(other).toImage()) << other;
    // Crisp on a dense screen: drawn at twice the pixels, not stretched.
    const QPixmap dense = Dlg_Tab::StepPicture(step, 2.0);
    EXPECT_EQ(dense.size(), QSize(600, 400));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Steps, UpdatePictures, testing::Range(0, 5));

// ---- The screens ----

struct CScreenCase {
    int step;
    int picture;
    bool next, cancel, ok, progress;
    friend void PrintTo(const CScreenCase& c, std::ostream* os) { *os << "step " << c.step; }
};

class UpdateScreens : public testing::TestWithParam<CScreenCase> {
protected:
    UpdateScreens()
    {
        m_dialog.Set_Parent([this](unsigned char byte) { m_written.push_back(byte); });
        m_dialog.SetMessageHandler([this](QWidget*, const QString& text) { m_messages.push_back(text); });
    }
    void Reach(int step)
    {
        if (step == 0)
            return;
        m_dialog.OnTimer(Dlg_Tab::TimerPowerWatch); // a silent second: the robot is off
        m_dialog.OnNext();
        if (step == 1)
            return;
        m_dialog.ComPort1RxChar(TOVIK_BOOT_ANNOUNCE_20);
        ASSERT_EQ(m_written.size(), 1u);
        m_dialog.ComPort1RxChar(static_cast<unsigned char>(m_written[0] + TOVIK_BOOT_OFFSET_PLAIN));
        m_dialog.ComPort1RxChar(TOVIK_BOOT_NEXT_PAGE);
        if (step == 3)
            m_dialog.OnTimer(Dlg_Tab::TimerPageAnswer);
        while (step == 4 && m_dialog.Step() == 2)
            m_dialog.ComPort1RxChar(TOVIK_BOOT_NEXT_PAGE);
    }
    bool Visible(int id) const
    {
        QWidget* w = m_dialog.findChild<QWidget*>(QString::number(id));
        return w && w->isVisible();
    }

    Dlg_Tab m_dialog;
    std::vector<unsigned char> m_written;
    std::vector<QString> m_messages;
};

TEST_P(UpdateScreens, ShowTheStepsPictureButtonsAndProgressBar)
{
    const CScreenCase& c = GetParam();
    m_dialog.show();
    Reach(c.step);
    ASSERT_EQ(m_dialog.Step(), c.step);
    EXPECT_EQ(m_dialog.Picture(), c.picture);
    EXPECT_EQ(Visible(Dlg_Tab::IdNext), c.next);
    EXPECT_EQ(Visible(Dlg_Tab::IdCancel), c.cancel);
    EXPECT_EQ(Visible(Dlg_Tab::IdOk), c.ok);
    EXPECT_EQ(Visible(Dlg_Tab::IdProgress), c.progress);
    EXPECT_EQ(m_dialog.size(), QSize(300, 200));
    SaveShot(m_dialog.grab().toImage(), QStringLiteral("updater-screen-%1").arg(c.step));
    EXPECT_TRUE(m_messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, UpdateScreens,
                         testing::Values(CScreenCase{0, 22008, true, true, false, false},
                                         CScreenCase{1, 22004, false, true, false, false},
                                         CScreenCase{2, 22006, false, false, false, true},
                                         CScreenCase{3, 22007, false, false, true, false},
                                         CScreenCase{4, 22002, false, false, true, false}));

TEST(UpdateWizard, EscapeEnterAndTheWindowsCloseDoNotEndIt)
{
    Dlg_Tab dialog;
    dialog.Set_Parent([](unsigned char) {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(finished.count(), 0);
    // Cancel does.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(Dlg_Tab::IdCancel)), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// ---- With a robot on another thread ----

// A robot on its own thread: idle bytes while its firmware runs, or the boot loader after
// power-on. It reads the wizard's bytes from a queue and answers through ReceiveData, as the
// serial port's reader thread would.
class CRobotThread {
public:
    CRobotThread(Dlg_Tab& dialog, CSimBootLoader::Options options)
        : m_dialog(dialog),
          m_boot(
              options, [this](uint8_t byte) { m_out.push_back(byte); }, [](const std::string&) {})
    {
        m_thread = std::thread([this] { Loop(); });
    }
    ~CRobotThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void Write(unsigned char byte)
    {
        {
            std::lock_guard lock(m_mutex);
            m_in.push_back(byte);
        }
        m_wake.notify_one();
    }
    void SetIdling(bool idling)
    {
        std::lock_guard lock(m_mutex);
        m_idling = idling;
    }
    void PowerOn()
    {
        {
            std::lock_guard lock(m_mutex);
            m_idling = false;
            m_powerOn = true;
        }
        m_wake.notify_one();
    }
    // The cable is pulled once the boot loader has taken `pages` pages: nothing more passes.
    void UnplugAfter(int pages)
    {
        std::lock_guard lock(m_mutex);
        m_unplugAfter = pages;
    }
    std::array<uint8_t, TOVIK_BOOT_FLASH_SIZE> Flash()
    {
        std::lock_guard lock(m_mutex);
        return m_boot.Flash();
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            m_wake.wait_for(lock, std::chrono::milliseconds(50),
                            [&] { return m_quit || m_powerOn || !m_in.empty(); });
            if (m_powerOn) {
                m_powerOn = false;
                m_boot.PowerOn();
            }
            while (!m_in.empty()) {
                if (m_unplugAfter < 0 || m_boot.PagesWritten() < m_unplugAfter)
                    m_boot.Byte(m_in.front());
                m_in.pop_front();
            }
            if (m_unplugAfter >= 0 && m_boot.PagesWritten() >= m_unplugAfter)
                m_out.clear();
            if (m_idling)
                m_out.push_back(TOVIK_IDLE_BYTE);
            // Chunks of at most 80 bytes, position 0 no data byte, as the link hands them.
            while (!m_out.empty()) {
                unsigned char chunk[81] = {};
                int n = 0;
                while (n < 80 && !m_out.empty()) {
                    chunk[++n] = m_out.front();
                    m_out.pop_front();
                }
                m_dialog.ReceiveData(n, chunk);
            }
        }
    }

    Dlg_Tab& m_dialog;
    CSimBootLoader m_boot;
    std::deque<uint8_t> m_in, m_out;
    bool m_idling = true;
    bool m_powerOn = false;
    int m_unplugAfter = -1;
    bool m_quit = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

class UpdateWithRobot : public testing::Test {
protected:
    void Open(CSimBootLoader::Options options)
    {
        m_robot = std::make_unique<CRobotThread>(m_dialog, options);
        m_dialog.Set_Parent([this](unsigned char byte) { m_robot->Write(byte); });
        m_dialog.SetMessageHandler([this](QWidget*, const QString& text) { m_messages.push_back(text); });
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }
    QPushButton* Button(int id) { return m_dialog.findChild<QPushButton*>(QString::number(id)); }
    // The pupil switches the robot off, presses NEXT, and switches it on.
    void SwitchOffAndOn()
    {
        m_robot->SetIdling(false);
        QTest::qWait(1100); // a silent second
        QTest::mouseClick(Button(Dlg_Tab::IdNext), Qt::LeftButton);
        ASSERT_EQ(m_dialog.Step(), 1);
        m_robot->PowerOn();
    }
    // The wizard gives the robot thread seconds, not 200 ms, for each page: a busy machine
    // may keep the thread waiting that long.
    void SetUp() override { qputenv(CFirmwareUpdate::kAnswerWindowVariable, "3000"); }
    void TearDown() override
    {
        qunsetenv(CFirmwareUpdate::kAnswerWindowVariable);
        m_dialog.hide();
        m_robot.reset();
    }

    Dlg_Tab m_dialog;
    std::unique_ptr<CRobotThread> m_robot;
    std::vector<QString> m_messages;
};

TEST_F(UpdateWithRobot, NextWhileTheRobotStillTalksAsksForThePowerOffThenGoesOn)
{
    Open({});
    QTest::qWait(200);
    QTest::mouseClick(Button(Dlg_Tab::IdNext), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !m_messages.empty(); }, 5000));
    EXPECT_EQ(m_messages, std::vector<QString>{QString::fromUtf8(LinkMsg::RobotPowerOff)});
    EXPECT_EQ(m_dialog.Step(), 0);
    m_robot->SetIdling(false);
    QTest::qWait(1100);
    QTest::mouseClick(Button(Dlg_Tab::IdNext), Qt::LeftButton);
    EXPECT_EQ(m_dialog.Step(), 1); // at once
    EXPECT_EQ(m_dialog.Picture(), 22004);
}

struct CModelCase {
    uint8_t model;
    int imageKind;
    friend void PrintTo(const CModelCase& c, std::ostream* os) { *os << "image " << c.imageKind; }
};

class UpdateModels : public UpdateWithRobot, public testing::WithParamInterface<CModelCase> {};

TEST_P(UpdateModels, AWholeUpdateEndsOnTheCompletionPictureWithTheImageInTheFlash)
{
    CSimBootLoader::Options options;
    options.model = GetParam().model;
    Open(options);
    SwitchOffAndOn();
    ASSERT_TRUE(WaitFor([&] { return m_dialog.Step() == 4; })) << "step " << m_dialog.Step();
    EXPECT_EQ(m_dialog.Picture(), 22002);
    EXPECT_EQ(m_dialog.ImageKind(), GetParam().imageKind);
    EXPECT_TRUE(m_messages.empty());
    CFlashImage expected;
    ASSERT_TRUE(expected.FillFlash(BuiltInFirmware(GetParam().imageKind)));
    EXPECT_TRUE(m_robot->Flash() == expected.Flash());
    QTest::mouseClick(Button(Dlg_Tab::IdOk), Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Models, UpdateModels,
                         testing::Values(CModelCase{TOVIK_BOOT_ANNOUNCE_20, 20},
                                         CModelCase{TOVIK_BOOT_ANNOUNCE_15, 15}));

TEST_F(UpdateWithRobot, AResendStormEndsOnTheFailurePicture)
{
    CSimBootLoader::Options options;
    options.resendStorm = true;
    Open(options);
    SwitchOffAndOn();
    ASSERT_TRUE(WaitFor([&] { return m_dialog.Step() == 3; })) << "step " << m_dialog.Step();
    EXPECT_EQ(m_dialog.Picture(), 22007);
    EXPECT_TRUE(Button(Dlg_Tab::IdOk)->isVisible());
    QTest::qWait(300); // the page timer does not come back
    EXPECT_EQ(m_dialog.Step(), 3);
}

// Marks every text of the link's messages it is asked for, to show they are translated.
class CMarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) == QLatin1String("tovik::LinkMsg")
            ? "[" + QString::fromUtf8(source) + "]"
            : QString();
    }
    bool isEmpty() const override { return false; }
};

TEST_F(UpdateWithRobot, ACablePulledMidTransferEndsOnTheFailurePictureAndSaysWhatToDo)
{
    CMarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    Open({});
    m_robot->UnplugAfter(38);
    SwitchOffAndOn();
    ASSERT_TRUE(WaitFor([&] { return m_dialog.Step() == 3; })) << "step " << m_dialog.Step();
    EXPECT_EQ(m_dialog.Picture(), 22007);
    ASSERT_TRUE(WaitFor([&] { return !m_messages.empty(); }, 5000));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(m_messages, std::vector<QString>{"[" + QString::fromUtf8(LinkMsg::UpdateBrokenOff) + "]"});
    EXPECT_TRUE(Button(Dlg_Tab::IdOk)->isVisible());
}

TEST_F(UpdateWithRobot, ASilentBootLoaderSaysTheUpdateDidNotStartAndTheWizardWaitsOnStepTwo)
{
    CSimBootLoader::Options options;
    options.silent = true;
    Open(options);
    SwitchOffAndOn();
    ASSERT_TRUE(WaitFor([&] { return !m_messages.empty(); }, 5000));
    EXPECT_EQ(m_messages, std::vector<QString>{QString::fromUtf8(LinkMsg::UpdateGreetingSilent)});
    EXPECT_EQ(m_dialog.Step(), 1);
    EXPECT_TRUE(Button(Dlg_Tab::IdCancel)->isVisible());
}

} // namespace
} // namespace tovik
