// The arithmetic between the window and the design surface: scale factors, the control
// placement formula (positions at full scale, sizes at half) and the point mapping.
#include <gtest/gtest.h>

#include "editor/viewlayout.h"

namespace tovik {
namespace {

struct PlacementCase {
    const char* name;
    QSize client;
    CViewLayout::Button button;
    QRect expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

const PlacementCase kPlacements[] = {
    {"DownAtDesignSize", {1024, 768}, CViewLayout::Down, {670, 7, 60, 60}},
    {"Down1280x960", {1280, 960}, CViewLayout::Down, {837, 8, 68, 68}},
    {"Blank1280x960", {1280, 960}, CViewLayout::Blank, {37, 8, 68, 68}},
    {"Exit1280x960", {1280, 960}, CViewLayout::Exit, {1167, 8, 68, 68}},
    // Unequal stretch: x by 1.875, y by 1.40625.
    {"Run1920x1080", {1920, 1080}, CViewLayout::Run, {1376, 9, 86, 72}},
    {"Stop1920x1080", {1920, 1080}, CViewLayout::Stop, {1496, 9, 86, 72}},
};

class ControlPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ControlPlacement, ButtonFollowsTheFormula)
{
    const auto& c = GetParam();
    CViewLayout layout(c.client);
    EXPECT_EQ(layout.ControlRect(CViewLayout::ButtonRect(c.button)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Window, ControlPlacement, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewLayout, ScaleFactorsAndWords)
{
    CViewLayout layout(QSize(1280, 960));
    EXPECT_FLOAT_EQ(layout.ScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(layout.ScaleY(), 0.25f);
    // File (140, 33)-(174, 48): 34 x 15 at design size.
    EXPECT_EQ(CViewLayout::WordRect(CViewLayout::File), QRect(140, 33, 34, 15));
    EXPECT_EQ(CViewLayout::WordRect(CViewLayout::Rs232), QRect(210, 33, 60, 15));
    // 140 x 1.25 = 175, 33 x 1.25 = 41.25; 1.125 x 34 + 0.5 = 38.75, 1.125 x 15 + 0.5 = 17.375.
    EXPECT_EQ(layout.ControlRect(CViewLayout::WordRect(CViewLayout::File)), QRect(175, 41, 38, 17));
    EXPECT_EQ(layout.ControlRect(CViewLayout::WordRect(CViewLayout::Help)), QRect(492, 41, 38, 17));
}

TEST(ViewLayout, WindowPointsAreDividedAndTruncated)
{
    CViewLayout layout(QSize(1280, 960));
    EXPECT_EQ(layout.ToDesign(QPoint(837, 8)), QPoint(669, 6));
    EXPECT_EQ(layout.ToDesign(QPoint(1279, 959)), QPoint(1023, 767));
    EXPECT_EQ(layout.ToDesign(QPoint(0, 0)), QPoint(0, 0));
    // Points left of or above the window truncate toward zero, as the mouse reports them.
    EXPECT_EQ(layout.ToDesign(QPoint(-6, -4)), QPoint(-4, -3));
    CViewLayout same(QSize(1024, 768));
    EXPECT_EQ(same.ToDesign(QPoint(517, 333)), QPoint(517, 333));
}

TEST(ViewLayout, RepaintAreasCoverWholePixels)
{
    CViewLayout layout(QSize(1280, 960));
    // Canvas (28, 72)-(996, 740) becomes (35, 90)-(1245, 925).
    EXPECT_EQ(layout.AreaRect(CViewLayout::kCanvas), QRect(QPoint(35, 90), QPoint(1244, 924)));
    CViewLayout odd(QSize(1100, 800));
    QRect r = odd.AreaRect(CViewLayout::kZoomArea);
    EXPECT_LE(r.left(), int(500 * 1100 / 1024.0));
    EXPECT_GE(r.right() + 1, int(660 * 1100 / 1024.0 + 0.999));
}

} // namespace
} // namespace tovik
