// The program's icon and the project files' icon at every theme size: the parts lie inside
// the picture and apart from each other, the corners are see-through, and the straight edges
// fall on whole pixels (a blurred edge at 16 pixels is what makes small icons look smudged).
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "editor/art/appicon.h"
#include "editor/art/artstyle.h"

namespace tovik {
namespace {

struct IconCase {
    CAppIcon::Kind kind;
    int size;
};

void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << (c.kind == CAppIcon::Kind::Application ? "app" : "project") << c.size;
}

std::vector<IconCase> AllIcons()
{
    std::vector<IconCase> v;
    for (auto kind : {CAppIcon::Kind::Application, CAppIcon::Kind::Project})
        for (int size : CAppIcon::kThemeSizes)
            v.push_back({kind, size});
    return v;
}

class AppIcon : public testing::TestWithParam<IconCase> {};

TEST_P(AppIcon, PartsLieInsideAndApart)
{
    const auto [kind, size] = GetParam();
    const CAppIcon::Geometry g = CAppIcon::Layout(kind, size);
    EXPECT_TRUE(QRect(0, 0, size, size).contains(g.ground));
    EXPECT_GE(g.ground.width(), size / 2);
    for (int i = 0; i < g.chipCount; ++i) {
        const QRect chip = g.chips[i];
        SCOPED_TRACE(i);
        EXPECT_GE(chip.height(), 3);
        EXPECT_GE(chip.width(), chip.height());
        // Inside the ground with ground to spare, so each chip reads as a shape of its own.
        EXPECT_TRUE(g.ground.adjusted(1, 1, -1, -1).contains(chip));
        if (i > 0) {
            EXPECT_GT(chip.top(), g.chips[i - 1].bottom() + 1) << "no gap between chips";
        }
    }
    if (kind == CAppIcon::Kind::Project) {
        EXPECT_LT(g.fold + 1, g.chips[0].top() - g.ground.top() + 1) << "the fold covers a chip";
    }
}

TEST_P(AppIcon, DrawnSharpInTheFamilyColours)
{
    const auto [kind, size] = GetParam();
    const QImage img = CAppIcon::Render(kind, size);
    ASSERT_EQ(img.size(), QSize(size, size));
    ASSERT_TRUE(img.hasAlphaChannel());
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "a corner is not see-through";
    EXPECT_EQ(qAlpha(img.pixel(size - 1, size - 1)), 0);

    const CAppIcon::Geometry g = CAppIcon::Layout(kind, size);
    const QColor teal = CArtStyle::Of(CArtStyle::Family::Chips).base;
    const QColor orange = CArtStyle::Of(CArtStyle::Family::While).base;
    EXPECT_EQ(QColor(img.pixel(g.chips[0].center().x(), g.chips[0].top() + g.chips[0].height() / 2)), teal);
    // Across the middle of the second chip, left to right: only whole pixels of the
    // surround, the ground and the chip, never a blend of two.
    const QRect chip = g.chips[1];
    const int y = chip.top() + chip.height() / 2;
    QSet<QRgb> seen;
    for (int x = 0; x < size; ++x) {
        const QRgb p = img.pixel(x, y);
        seen.insert(p);
        if (x >= chip.left() && x <= chip.right()) {
            EXPECT_EQ(QColor(p), orange) << "x " << x;
        }
    }
    EXPECT_LE(seen.size(), 4) << "blended pixels across the second chip";
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, AppIcon, testing::ValuesIn(AllIcons()));

TEST(AppIconKinds, TheProjectIconIsNotTheProgramsIcon)
{
    for (int size : CAppIcon::kThemeSizes)
        EXPECT_NE(CAppIcon::Render(CAppIcon::Kind::Application, size),
                  CAppIcon::Render(CAppIcon::Kind::Project, size))
            << size;
    EXPECT_EQ(CAppIcon::WindowIcon().availableSizes().size(), CAppIcon::kThemeSizes.size());
}

} // namespace
} // namespace tovik
