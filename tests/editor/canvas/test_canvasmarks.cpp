// The hints over chains that do not hang under START, as pixel rules: every hint stays on
// the canvas and no two overlap, whatever the chains' places; a lone chain keeps its words.

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "editor/canvas/canvasmarks.h"
#include "editor/canvas/framecomposer.h"

namespace tovik {
namespace {

constexpr QRect kCanvas = CFrameComposer::kCanvas;

CRect Chip(int left, int top) { return CRect{left, top, left + 82, top + 44}; }

void ExpectOnTheCanvasAndApart(const std::vector<CRect>& heads, int zoom)
{
    const auto places = CCanvasMarks::PlaceFloatingHints(heads, kCanvas, zoom);
    ASSERT_EQ(places.size(), heads.size());
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(kCanvas.contains(places[i].rect)) << "hint " << i << " runs off the canvas";
        for (size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].rect.intersects(places[j].rect))
                << "hints " << i << " and " << j << " overlap";
    }
}

struct HintCase {
    const char* name;
    std::vector<CRect> heads;
    std::vector<bool> withText;
};

void PrintTo(const HintCase& c, std::ostream* out) { *out << c.name; }

class FloatingHints : public testing::TestWithParam<HintCase> {};

TEST_P(FloatingHints, StayOnTheCanvasAndApart)
{
    const HintCase& c = GetParam();
    ExpectOnTheCanvasAndApart(c.heads, 1);
    ExpectOnTheCanvasAndApart(c.heads, 2);
    const auto places = CCanvasMarks::PlaceFloatingHints(c.heads, kCanvas);
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i].withText, c.withText[i]) << "hint " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Places, FloatingHints,
    testing::Values(
        HintCase{"alone", {Chip(300, 300)}, {true}},
        // Two chains side by side: the first keeps its words, the second its sign.
        HintCase{"side by side", {Chip(300, 300), Chip(400, 300)}, {true, false}},
        HintCase{"side by side, given right first", {Chip(400, 300), Chip(300, 300)}, {false, true}},
        HintCase{"far apart", {Chip(100, 300), Chip(600, 300)}, {true, true}},
        HintCase{"one above the other", {Chip(300, 300), Chip(300, 400)}, {true, true}},
        HintCase{"at the right edge", {Chip(kCanvas.right() - 90, 300)}, {true}},
        HintCase{"at the top edge", {Chip(300, kCanvas.top() + 2)}, {true}},
        HintCase{"partly scrolled off", {Chip(kCanvas.left() - 40, kCanvas.top() - 20)}, {true}},
        HintCase{
            "on top of each other", {Chip(300, 300), Chip(300, 300), Chip(302, 301)}, {true, false, false}}),
    [](const testing::TestParamInfo<HintCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Many loose chains strewn over the canvas, as a pupil leaves them.
TEST(FloatingHintsStrewn, NeverOverlapNorRunOff)
{
    QRandomGenerator random(24);
    for (int round = 0; round < 200; ++round) {
        std::vector<CRect> heads;
        const int n = random.bounded(2, 12);
        for (int i = 0; i < n; ++i)
            heads.push_back(Chip(random.bounded(kCanvas.left() - 60, kCanvas.right()),
                                 random.bounded(kCanvas.top() - 30, kCanvas.bottom())));
        SCOPED_TRACE(round);
        ExpectOnTheCanvasAndApart(heads, 1);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace tovik
