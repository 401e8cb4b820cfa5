// The arithmetic between the window and the design surface: the one scale factor, where
// the surface stands in windows of other shapes, the control placement formula (positions
// at full scale, sizes at half) and the point mapping.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/canvas/viewlayout.h"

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
    // 16:9: scaled by 1.40625 both ways (1080 / 768), the surface 1440 wide from x 240.
    {"Run1920x1080", {1920, 1080}, CViewLayout::Run, {1272, 9, 72, 72}},
    {"Stop1920x1080", {1920, 1080}, CViewLayout::Stop, {1362, 9, 72, 72}},
    // 5:4: scaled by 1.25 (1280 / 1024), the extra 64 rows below the surface.
    {"Down1280x1024", {1280, 1024}, CViewLayout::Down, {837, 8, 68, 68}},
    // A narrow window: the width decides, the extra height goes below.
    {"Exit1024x900", {1024, 900}, CViewLayout::Exit, {934, 7, 60, 60}},
    // Smaller than the design: positions and sizes both at the full (shrinking) scale.
    {"Exit1366x705", {1366, 705}, CViewLayout::Exit, {1070, 6, 55, 55}},
    {"Exit800x540", {800, 540}, CViewLayout::Exit, {696, 4, 42, 42}},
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

struct SurfaceCase {
    const char* name;
    QSize client;
    float scale;
    QRect surface;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

const SurfaceCase kSurfaces[] = {
    {"DesignSize", {1024, 768}, 0.0f, {0, 0, 1024, 768}},
    {"FourByThree", {1600, 1200}, 0.5625f, {0, 0, 1600, 1200}},
    {"Wide16x9", {1920, 1080}, 0.40625f, {240, 0, 1440, 1080}},
    {"Wide16x10", {1680, 1050}, 0.3671875f, {140, 0, 1400, 1050}},
    {"Tall5x4", {1280, 1024}, 0.25f, {0, 0, 1280, 960}},
    // A maximised window on a 1366 x 768 laptop and on an 800 x 600 screen, less the
    // title bar and the desktop's panel: the design scaled down, background at the sides.
    {"Laptop1366x768", {1366, 705}, -0.08203125f, {213, 0, 940, 705}},
    {"Screen800x600", {800, 540}, -0.296875f, {40, 0, 720, 540}},
};

class SurfacePlacement : public testing::TestWithParam<SurfaceCase> {};

// Nothing is stretched more one way than the other: the surface keeps the design's shape
// and the rest of the window is background.
TEST_P(SurfacePlacement, OneScaleAndTheRestIsBackground)
{
    const auto& c = GetParam();
    CViewLayout layout(c.client);
    EXPECT_FLOAT_EQ(layout.ScaleX(), c.scale);
    EXPECT_FLOAT_EQ(layout.ScaleY(), c.scale);
    EXPECT_EQ(layout.SurfaceRect(), c.surface);
    EXPECT_EQ(layout.Origin(), c.surface.topLeft());
    // Round things stay round: every square of the design is a square in the window.
    const QRect button = layout.ControlRect(CViewLayout::ButtonRect(CViewLayout::Run));
    EXPECT_EQ(button.width(), button.height());
    const QRect zoom = layout.AreaRect(QRect(511, 25, 31, 31));
    EXPECT_LE(std::abs(zoom.width() - zoom.height()), 1);
    // Corners of the design land on the surface's corners and come back. Scaled down, some
    // design pixels share a window pixel and some have none: the way back is a pixel near.
    auto near = [&](QPoint got, QPoint want) {
        return c.scale >= 0 ? got == want : (got - want).manhattanLength() <= 2;
    };
    EXPECT_EQ(layout.ToDesign(c.surface.topLeft()), QPoint(0, 0));
    EXPECT_TRUE(near(layout.ToDesign(c.surface.bottomRight()), QPoint(1023, 767)));
    for (QPoint d : {QPoint(0, 0), QPoint(141, 300), QPoint(517, 333), QPoint(1022, 766)}) {
        EXPECT_TRUE(near(layout.ToDesign(layout.ToWindow(d)), d)) << d.x() << "," << d.y();
        EXPECT_TRUE(c.surface.contains(layout.ToWindow(d))) << d.x() << "," << d.y();
    }
    // Every control lies on the surface, so in the window.
    for (int b = 0; b < CViewLayout::ButtonCount; ++b)
        EXPECT_TRUE(c.surface.contains(layout.ControlRect(CViewLayout::ButtonRect(CViewLayout::Button(b)))))
            << "button " << b;
    for (int w = 0; w < CViewLayout::WordCount; ++w)
        EXPECT_TRUE(c.surface.contains(layout.ControlRect(CViewLayout::WordRect(CViewLayout::Word(w)))))
            << "word " << w;
    for (const QRect& r : {CViewLayout::kLinkStatus, CViewLayout::kUndoButton, CViewLayout::kRedoButton})
        EXPECT_TRUE(c.surface.contains(layout.ControlRect(r)));
    // The palette and the scroll bars take surface points and divide them themselves.
    const QPoint w = layout.ToWindow(QPoint(60, 190));
    const QPoint s = layout.ToSurface(w);
    EXPECT_TRUE(
        near(QPoint(int(float(s.x()) / (1 + layout.ScaleX())), int(float(s.y()) / (1 + layout.ScaleY()))),
             QPoint(60, 190)));
}

INSTANTIATE_TEST_SUITE_P(Window, SurfacePlacement, testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return std::string(info.param.name); });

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
    const double f = 800 / 768.0; // the height decides
    EXPECT_LE(r.left(), odd.Origin().x() + int(500 * f));
    EXPECT_GE(r.right() + 1, odd.Origin().x() + int(660 * f + 0.999));
    // On a wide window the areas stand where the surface does.
    CViewLayout wide(QSize(1920, 1080));
    EXPECT_EQ(wide.AreaRect(CViewLayout::kCanvas), QRect(QPoint(279, 101), QPoint(1640, 1040)));
}

} // namespace
} // namespace tovik
