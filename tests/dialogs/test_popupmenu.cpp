// The four popup menus: their entries and sizes, the growing of the File menu, result codes
// from real clicks, and the ways a menu closes without a result (a click elsewhere, Escape,
// the main window moving once the menu has grown).

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include "dialogs/dialogart.h"
#include "dialogs/popupmenu.h"
#include "dialogs/skinbutton.h"

namespace tovik {
namespace {

using Kind = CPopupMenu::Kind;

struct MenuCase {
    const char* name;
    Kind kind;
    std::vector<const char*> captions;
    std::vector<int> results;
    QSize entrySize; // of the first entry
};

class PopupEntries : public testing::TestWithParam<MenuCase> {};

TEST_P(PopupEntries, CaptionsResultsAndPictures)
{
    const MenuCase& c = GetParam();
    const auto& entries = CPopupMenu::Entries(c.kind);
    ASSERT_EQ(entries.size(), c.captions.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_STREQ(entries[i].caption, c.captions[i]);
        EXPECT_EQ(entries[i].result, c.results[i]);
        const QString caption = QString::fromLatin1(entries[i].caption);
        CPopupMenu menu(c.kind, QRect(100, 100, 30, 15), QStringLiteral("NT"));
        CSkinButton* button = menu.Button(entries[i].result);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), caption);
        EXPECT_FALSE(CDialogArt::Instance().Pixmap(caption + "U").isNull());
        EXPECT_FALSE(CDialogArt::Instance().Pixmap(caption + "D").isNull());
    }
    EXPECT_EQ(QSize(entries[0].width, CPopupMenu::kEntryHeight), c.entrySize);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, PopupEntries,
    testing::Values(
        MenuCase{"File",
                 Kind::File,
                 {"FILENEW", "FILEOPEN", "FILESAVE", "FILESAVEAS", "FILEEXIT"},
                 {1, 2, 3, 4, 5},
                 {70, 23}},
        MenuCase{"Rs232", Kind::Rs232, {"232_SETTING", "232_OPEN", "232_CLOSE"}, {1, 2, 3}, {113, 23}},
        MenuCase{"Mode", Kind::Mode, {"MODE_TOVIK", "MODE_ROBOT", "MODE_PANEL"}, {1, 2, 3}, {124, 23}},
        MenuCase{"Help", Kind::Help, {"HELP_HELP", "HELP_SUPPORT", "HELP_ABOUT"}, {1, 2, 3}, {70, 23}}),
    [](const testing::TestParamInfo<MenuCase>& i) { return std::string(i.param.name); });

// A main window with a word at a known place; menus open under it.
class PopupMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(600, 400);
        m_window.move(50, 50);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    QRect Word() const { return QRect(m_window.mapToGlobal(QPoint(140, 33)), QSize(34, 15)); }
    bool WaitGrown(CPopupMenu& menu)
    {
        return QTest::qWaitFor([&] { return menu.Grown(); }, 3000);
    }
    // Runs the menu modally while `act` is done once it has grown; returns the result code.
    int RunWith(Kind kind, const std::function<void(CPopupMenu&)>& act)
    {
        CPopupMenu menu(kind, Word(), QStringLiteral("NT"), &m_window);
        QTimer::singleShot(0, &menu, [&] {
            if (WaitGrown(menu))
                act(menu);
            // A menu the action did not close is a failure, not a hang.
            m_stayedOpen = !QTest::qWaitFor([&] { return !menu.isVisible(); }, 1000);
            if (m_stayedOpen)
                menu.done(0);
        });
        return menu.Run();
    }

    QMainWindow m_window;
    bool m_stayedOpen = false;
};

TEST_F(PopupMenuTest, FileMenuGrowsThirtyPixelsATickUnderItsWord)
{
    CPopupMenu menu(Kind::File, Word(), QStringLiteral("NT"), &m_window);
    const QSize full = CPopupMenu::FullSize(Kind::File);
    EXPECT_EQ(full, QSize(80, 5 * 23 + 4 * 2 + 10));
    menu.show();
    std::vector<int> heights;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (heights.empty() || heights.back() != menu.height())
                heights.push_back(menu.height());
            return menu.Grown();
        },
        3000));
    // Every height seen is a multiple of the step until the full height; never more.
    for (int h : heights) {
        EXPECT_LE(h, full.height());
        EXPECT_TRUE(h == 1 || h == full.height() || h % 30 == 0) << h;
    }
    EXPECT_EQ(menu.height(), full.height());
    EXPECT_EQ(menu.width(), full.width());
    EXPECT_GT(menu.Counter(), full.height());
    EXPECT_EQ(menu.pos(), Word().topLeft() + QPoint(0, 25));
}

TEST_F(PopupMenuTest, OtherMenusShowWholeAtTheFirstTick)
{
    for (Kind kind : {Kind::Rs232, Kind::Mode, Kind::Help}) {
        CPopupMenu menu(kind, Word(), QStringLiteral("NT"), &m_window);
        menu.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.Counter() > 0; }, 3000));
        EXPECT_EQ(menu.size(), CPopupMenu::FullSize(kind));
        menu.close();
    }
    EXPECT_EQ(CPopupMenu::GrowthStep(QStringLiteral("NT")), 30);
    EXPECT_EQ(CPopupMenu::GrowthStep(QStringLiteral("WIN98")), 50);
}

TEST_F(PopupMenuTest, AButtonGivesItsResultCode)
{
    struct Case {
        Kind kind;
        int result;
    };
    for (Case c : {Case{Kind::File, CPopupMenu::FileSaveAs}, Case{Kind::File, CPopupMenu::FileExit},
                   Case{Kind::Rs232, CPopupMenu::Rs232Close}, Case{Kind::Mode, CPopupMenu::ModeRobot},
                   Case{Kind::Help, CPopupMenu::HelpAbout}}) {
        const int got = RunWith(
            c.kind, [&](CPopupMenu& menu) { QTest::mouseClick(menu.Button(c.result), Qt::LeftButton); });
        EXPECT_EQ(got, c.result);
        EXPECT_FALSE(m_stayedOpen);
    }
}

TEST_F(PopupMenuTest, ClosesWithoutAResult)
{
    // A click on the main window, outside the menu.
    EXPECT_EQ(RunWith(Kind::File,
                      [&](CPopupMenu&) {
                          QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
                      }),
              0);
    EXPECT_FALSE(m_stayedOpen);
    // Escape.
    EXPECT_EQ(RunWith(Kind::Help, [&](CPopupMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }), 0);
    EXPECT_FALSE(m_stayedOpen);
    // The main window moves.
    EXPECT_EQ(RunWith(Kind::Rs232, [&](CPopupMenu&) { m_window.move(m_window.pos() + QPoint(20, 0)); }), 0);
    EXPECT_FALSE(m_stayedOpen);
}

TEST_F(PopupMenuTest, MovesWhileGrowingDoNotCloseIt)
{
    CPopupMenu menu(Kind::File, Word(), QStringLiteral("NT"), &m_window);
    menu.show();
    m_window.move(m_window.pos() + QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.Grown());
    EXPECT_TRUE(menu.isVisible());
    ASSERT_TRUE(WaitGrown(menu));
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(PopupMenuTest, Pictures)
{
    // Each menu as a pupil sees it, one entry pressed, for looking at.
    for (Kind kind : {Kind::File, Kind::Rs232, Kind::Mode, Kind::Help}) {
        CPopupMenu menu(kind, Word(), QStringLiteral("NT"), &m_window);
        menu.show();
        ASSERT_TRUE(WaitGrown(menu));
        QTest::mousePress(menu.Button(2), Qt::LeftButton);
        QImage shot = menu.grab().toImage();
        QTest::mouseRelease(menu.Button(2), Qt::LeftButton, {}, QPoint(-5, -5));
        const int index = static_cast<int>(kind);
        shot.scaled(shot.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QStringLiteral("/tmp/tovik-popup-%1-x3.png").arg(index));
        EXPECT_EQ(shot.size(), CPopupMenu::FullSize(kind));
        menu.close();
    }
}

} // namespace
} // namespace tovik
