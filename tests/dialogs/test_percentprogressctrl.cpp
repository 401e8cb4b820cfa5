// The percentage progress bar: its width and text rules as a table, repaints only when the
// filled width changes, and the two-colour text as painted.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "dialogs/percentprogressctrl.h"

namespace tovik {
namespace {

struct BarCase {
    const char* name;
    int lower, upper, position, width;
    int barWidth;
    const char* text;
};

class PercentBar : public testing::TestWithParam<BarCase> {};

TEST_P(PercentBar, WidthAndText)
{
    const BarCase& c = GetParam();
    const int bar = CPercentProgressCtrl::BarWidthFor(c.lower, c.upper, c.position, c.width);
    EXPECT_EQ(bar, c.barWidth);
    EXPECT_EQ(CPercentProgressCtrl::PercentText(bar, c.width).toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentBar,
                         testing::Values(BarCase{"QuarterOf300", 0, 200, 50, 300, 75, "25%"},
                                         BarCase{"AtLowerNoText", 10, 110, 10, 300, 0, ""},
                                         BarCase{"OnePixelNoText", 0, 300, 1, 300, 1, ""},
                                         BarCase{"TwoPixelsShowTruncated", 0, 300, 2, 300, 2, "0%"},
                                         BarCase{"Full", 0, 9, 9, 250, 250, "100%"},
                                         BarCase{"Truncates", 0, 3, 1, 100, 33, "33%"},
                                         BarCase{"OffsetRange", 100, 300, 200, 300, 150, "50%"},
                                         BarCase{"EmptyRangeIsEmpty", 5, 5, 5, 300, 0, ""},
                                         BarCase{"CompileRangeOf170Chips", 0, 8 * 168, 672, 280, 140, "50%"}),
                         [](const testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

TEST(PercentProgressCtrl, RangeAndPositionAnswers)
{
    CPercentProgressCtrl bar;
    EXPECT_EQ(bar.Lower(), 0);
    EXPECT_EQ(bar.Upper(), 100);
    EXPECT_EQ(bar.BarWidth(), -1);
    EXPECT_EQ(bar.SetRangePacked(0x00C80000u), 200); // lower 0, upper 200
    EXPECT_EQ(bar.Lower(), 0);
    EXPECT_EQ(bar.SetRange(10, 20), 20);
    EXPECT_EQ(bar.SetPos(15), 0);
    EXPECT_EQ(bar.SetPos(20), 15);
    EXPECT_EQ(bar.GetPos(), 20);
}

TEST(PercentProgressCtrl, RepaintsOnlyWhenTheWidthChanges)
{
    CPercentProgressCtrl bar;
    bar.resize(300, 20);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.SetRange(0, 200);
    const int before = bar.PaintCount();
    bar.SetPos(50);
    EXPECT_EQ(bar.BarWidth(), 75);
    EXPECT_EQ(bar.Text(), QStringLiteral("25%"));
    EXPECT_EQ(bar.PaintCount(), before + 1);
    bar.SetPos(50);
    EXPECT_EQ(bar.PaintCount(), before + 1);
    bar.SetRange(0, 1000);
    bar.SetPos(500); // 150 pixels
    EXPECT_EQ(bar.PaintCount(), before + 2);
    bar.SetPos(501); // 150.3 pixels: the same filled width
    EXPECT_EQ(bar.PaintCount(), before + 2);
    bar.SetPos(504);
    EXPECT_EQ(bar.PaintCount(), before + 3);
}

TEST(PercentProgressCtrl, TextTakesTheOtherColourOnEachPart)
{
    CPercentProgressCtrl bar;
    bar.resize(200, 24);
    bar.SetBarColour(qRgb(0, 0, 200));
    bar.SetBackgroundColour(qRgb(250, 250, 250));
    bar.SetRange(0, 100);
    bar.SetPos(50); // the text straddles the edge between the parts
    QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.width(), 200);
    bool lightOnBar = false, darkOnRest = false;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 60; x < 140; ++x) {
            const QRgb px = shot.pixel(x, y);
            if (x < 100 && qRed(px) > 200 && qBlue(px) > 200)
                lightOnBar = true;
            if (x >= 100 && qRed(px) < 60 && qBlue(px) > 150)
                darkOnRest = true;
        }
    }
    EXPECT_TRUE(lightOnBar) << "background-coloured text over the filled part";
    EXPECT_TRUE(darkOnRest) << "bar-coloured text over the empty part";
    // Away from the text the parts are plain.
    EXPECT_EQ(shot.pixel(2, 2), qRgb(0, 0, 200));
    EXPECT_EQ(shot.pixel(197, 2), qRgb(250, 250, 250));
}

TEST(PercentProgressCtrl, DefaultColoursAreThePlatforms)
{
    CPercentProgressCtrl bar;
    EXPECT_EQ(bar.BarColour(), bar.palette().color(QPalette::Highlight));
    EXPECT_EQ(bar.BackgroundColour(), bar.palette().color(QPalette::Button));
}

} // namespace
} // namespace tovik
