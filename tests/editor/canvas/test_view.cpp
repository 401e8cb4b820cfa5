// The canvas view in a real (offscreen) main window: start-up sequence, settings file,
// link status, control placement after a resize, keyboard filter, and that the window
// paints exactly what a rendered frame shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLayout>
#include <QSignalSpy>

#include "core/bitmapid.h"
#include "editor/art/viewart.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/document/projectcontroller.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/robotcontroller.h"
#include "viewfixture.h"

namespace tovik {
namespace {

using ViewTest = ViewFixture;

TEST_F(ViewTest, StartUpWritesSettingsAndPlacesStart)
{
    CVKEView* view = StartEditor();
    EXPECT_TRUE(view->Initialised());
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("New program[*] – Tovik"));
    EXPECT_FALSE(m_frame->isWindowModified());
    EXPECT_EQ(m_frame->minimumSize(), QSize(640, 480));
    EXPECT_EQ(m_editor->Robot().ComPort(), 1);
    EXPECT_EQ(ReadIni(), QByteArray("[VERSION]\r\nVER=3.0.0\r\n"));
    EXPECT_TRUE(QDir(HomePath("Save")).exists());
    ASSERT_EQ(m_editor->Document().Program().ChipCount(), 1);
    const CChip* start = m_editor->Document().Program().m_startChip;
    EXPECT_EQ(start->m_rect, (CRect{200, 100, 282, 156}));
    EXPECT_EQ(start->m_picture, Bmp::Start);
    EXPECT_TRUE(m_editor->Links().Timer().isActive());
    EXPECT_EQ(m_editor->Links().Timer().interval(), 200);
}

TEST_F(ViewTest, ClosedPortShowsLinkDownAndGreysTheLinkButtons)
{
    WriteIni("[COMM]\r\nPORT=1\r\nDEVICE1=" + HomePath("no-such-tty").toUtf8() + "\r\n");
    CVKEView* view = StartEditor({1024, 768});
    EXPECT_FALSE(m_editor->Links().PortOpen());
    EXPECT_TRUE(m_asked.empty()); // a port that does not open is not reported at start
    EXPECT_TRUE(view->LinkPicture(false)->isVisible());
    EXPECT_EQ(view->LinkPicture(false)->geometry(), QRect(954, 747, 37, 16));
    EXPECT_FALSE(view->LinkPicture(true)->isVisible());
    EXPECT_EQ(view->LinkPicture(true)->geometry(), QRect());
    for (auto b : {CViewLayout::Down, CViewLayout::Run, CViewLayout::Stop})
        EXPECT_FALSE(view->Button(b)->isEnabled());
    for (auto b : {CViewLayout::Blank, CViewLayout::Www, CViewLayout::Exit})
        EXPECT_TRUE(view->Button(b)->isEnabled());
    // Clicking the picture tries the port again; it still does not open, and the doctor
    // says why, for the pupil and the teacher.
    QTest::mouseClick(view->LinkPicture(false), Qt::LeftButton);
    EXPECT_FALSE(m_editor->Links().PortOpen());
    EXPECT_TRUE(view->LinkPicture(false)->isVisible());
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].contains(QStringLiteral("For the teacher:"))) << m_asked[0].toStdString();
}

// A robot on the configured port (here the far end of a pseudo-terminal) brings the link
// up while it talks; 500 ms of silence take it down again.
TEST_F(ViewTest, RobotHeardOnTheConfiguredPortBringsTheLinkUp)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QByteArray slave = ptsname(master);
    WriteIni("[COMM]\r\nPORT=2\r\nDEVICE2=" + slave + "\r\n");
    CVKEView* view = StartEditor({1024, 768});
    EXPECT_EQ(m_editor->Robot().ComPort(), 2);
    ASSERT_TRUE(m_editor->Links().PortOpen()) << m_editor->Link().PortOpenError();
    EXPECT_FALSE(view->Button(CViewLayout::Down)->isEnabled());

    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 600) {
        ASSERT_EQ(write(master, "\x55", 1), 1);
        QTest::qWait(50);
    }
    EXPECT_TRUE(m_editor->Links().RobotHeard());
    EXPECT_TRUE(view->Button(CViewLayout::Down)->isEnabled());
    EXPECT_TRUE(view->Button(CViewLayout::Run)->isEnabled());
    EXPECT_TRUE(view->LinkPicture(true)->isVisible());
    EXPECT_EQ(view->LinkPicture(true)->geometry(), QRect(954, 747, 37, 16));
    EXPECT_FALSE(view->LinkPicture(false)->isVisible());

    QTest::qWait(1000);
    EXPECT_FALSE(m_editor->Links().RobotHeard());
    EXPECT_FALSE(view->Button(CViewLayout::Down)->isEnabled());
    EXPECT_TRUE(view->LinkPicture(false)->isVisible());
    m_frame->close();
    close(master);
}

TEST_F(ViewTest, ResizedWindowPlacesControlsByTheFormula)
{
    CVKEView* view = StartEditor({1280, 960});
    m_frame->layout()->activate();
    ASSERT_EQ(view->size(), QSize(1280, 960));
    EXPECT_EQ(view->Button(CViewLayout::Down)->geometry(), QRect(837, 8, 68, 68));
    EXPECT_EQ(view->Word(CViewLayout::File)->geometry(), QRect(175, 41, 38, 17));
    EXPECT_EQ(view->WordScreenRect(CViewLayout::File).size(), QSize(38, 17));
    EXPECT_EQ(view->WordScreenRect(CViewLayout::File).topLeft(), view->mapToGlobal(QPoint(175, 41)));
    EXPECT_EQ(view->ToDesign(QPoint(837, 8)), QPoint(669, 6));
}

TEST_F(ViewTest, WindowPaintsWhatTheRenderedFrameShows)
{
    CVKEView* view = StartEditor({1024, 768});
    const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = view->RenderDesignFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), rendered.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            if (grabbed.pixel(x, y) != rendered.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << where.x() << "," << where.y() << " " << where.width() << "x" << where.height();
}

TEST_F(ViewTest, SpaceAndEnterNeverPressAButton)
{
    CVKEView* view = StartEditor({1024, 768});
    CImageButton* www = view->Button(CViewLayout::Www);
    www->setFocus();
    QSignalSpy clicks(www, &QAbstractButton::clicked);
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(www, k);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(www, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ViewTest, AltF4RunsTheExitCommand)
{
    CVKEView* view = StartEditor({1024, 768});
    QSignalSpy close(m_editor.get(), &CEditor::closeRequested);
    QTest::keyClick(view, Qt::Key_F4, Qt::AltModifier);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], QStringLiteral("Exit program ?"));
    EXPECT_EQ(close.count(), 0);
    EXPECT_TRUE(m_frame->isVisible());
    m_answers = {true};
    QTest::mouseClick(view->Button(CViewLayout::Exit), Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    EXPECT_FALSE(m_frame->isVisible());
    // The question was asked by EXIT, so closing asks nothing more.
    EXPECT_EQ(m_asked.size(), 2u);
}

// The command line names a project: it is open before the window shows (the start of the
// run, when START's place becomes its home).
TEST_F(ViewTest, CommandLineProjectIsOpenedBeforeTheWindowShows)
{
    CVKEView* view = StartEditor();
    ASSERT_TRUE(m_editor->OpenProjectFile(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj")));
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(m_editor->Project().ProjectName(), QStringLiteral("EXAMPLE"));
    // START, VAR, LOOP + marker, CALL + marker + its two body chips, CALCULATE, IF +
    // marker, PORT_ON, PORT_OFF, and the floating DELAY.
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), 14);
    EXPECT_EQ(m_editor->Document().Program().ChainHeads().size(), 2u);
    EXPECT_EQ(view->Palette().FunctionNames(), QStringList{QStringLiteral("TURN")});
    CChip* start = m_editor->Document().Program().m_startChip;
    start->m_homeRect = {};
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    EXPECT_EQ(start->m_homeRect, start->m_rect);

    // A missing file: the reader's message, then the loading error; the program stays.
    EXPECT_FALSE(m_editor->OpenProjectFile(HomePath("nothing.rpj")));
    ASSERT_FALSE(m_asked.empty());
    EXPECT_EQ(m_asked.back(), QStringLiteral("File Loading Error !!!"));
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), 14);
    EXPECT_EQ(m_editor->Project().ProjectName(), QStringLiteral("EXAMPLE"));
    EXPECT_EQ(view->Palette().FunctionNames(), QStringList{QStringLiteral("TURN")});
}

// The top-bar button: pressed face, the up face when no pressed one is set, and the
// checkerboard of a disabled button without a disabled picture.
TEST(ImageButton, ChoosesItsPicture)
{
    CImageButton b;
    b.m_upBitmap = ViewBmp::RunUp;
    b.m_downBitmap = ViewBmp::RunDown;
    EXPECT_EQ(b.CurrentBitmap(), ViewBmp::RunUp);
    b.setDown(true);
    EXPECT_EQ(b.CurrentBitmap(), ViewBmp::RunDown);
    b.m_downBitmap = 0;
    EXPECT_EQ(b.CurrentBitmap(), ViewBmp::RunUp);
    b.setDown(false);
    b.setEnabled(false);
    bool hatched = false;
    EXPECT_EQ(b.CurrentBitmap(&hatched), ViewBmp::RunUp);
    EXPECT_TRUE(hatched);
    b.m_disabledBitmap = ViewBmp::RunUp;
    EXPECT_EQ(b.CurrentBitmap(&hatched), ViewBmp::RunUp);
    EXPECT_FALSE(hatched);
}

TEST(ImageButton, DisabledWithoutPictureIsACheckerboard)
{
    CImageButton b;
    b.m_upBitmap = ViewBmp::StopUp;
    b.m_stretch = 1;
    b.resize(60, 60);
    b.setEnabled(false);
    const QImage img = b.grab().toImage();
    const QRgb face = b.palette().color(QPalette::Button).rgba();
    // In the red middle of the face, every pixel with an even column + row is the button face.
    for (int y = 38; y < 42; ++y)
        for (int x = 10; x < 14; ++x) {
            if ((x + y) % 2 == 0)
                EXPECT_EQ(img.pixel(x, y), face) << x << "," << y;
            else
                EXPECT_NE(img.pixel(x, y), face) << x << "," << y;
        }
    b.m_disabledBitmap = ViewBmp::StopUp;
    const QImage plain = b.grab().toImage();
    EXPECT_NE(plain.pixel(10, 40), face);
}

TEST(ImageButton, UnstretchedPictureMovesWhenPressed)
{
    CImageButton b;
    b.m_upBitmap = ViewBmp::LinkUp; // 37 x 16
    b.resize(61, 40);
    const QImage up = b.grab().toImage();
    b.setDown(true);
    const QImage down = b.grab().toImage();
    // The picture's top-left corner pixel (12, 12) moves to (13, 13).
    EXPECT_EQ(down.pixel(20, 20), up.pixel(19, 19));
}

} // namespace
} // namespace tovik
