// Chip rendering: where the connector pieces, icons and pictures go (recorded, not read
// back from pixels), and what the composed frame shows at the canvas edge and above the
// palette.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <vector>

#include "core/bitmapid.h"
#include "core/callchip.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/ifchip.h"
#include "core/loopchip.h"
#include "core/program.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"
#include "editor/canvas/framecomposer.h"

namespace tovik {
namespace {

struct Drawn {
    int id;
    QRect r;
};

class RenderingTest : public testing::Test {
protected:
    CChip* New(int kind)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = m_program.Adopt(std::move(pair.chip));
        if (pair.marker)
            m_program.Adopt(std::move(pair.marker));
        return chip;
    }
    // Draws every chain and returns what was drawn.
    std::vector<Drawn> Record(int zoom = 1)
    {
        std::vector<Drawn> out;
        CChipRenderer r(CArtwork::Instance());
        r.SetRecorder([&](int id, const QRect& rect) { out.push_back({id, rect}); });
        QImage img(1024, 768, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        for (CChip* head : m_program.ChainHeads())
            r.DrawChain(p, head, zoom);
        return out;
    }
    static std::vector<QRect> Of(const std::vector<Drawn>& d, int id)
    {
        std::vector<QRect> r;
        for (const auto& e : d)
            if (e.id == id)
                r.push_back(e.r);
        return r;
    }
    static bool Has(const std::vector<QRect>& rects, QRect r)
    {
        return std::find(rects.begin(), rects.end(), r) != rects.end();
    }
    QImage Frame(const CChip* carried = nullptr, CFrameComposer::LayerPainter palette = {})
    {
        CFrameComposer c(CArtwork::Instance());
        if (palette)
            c.SetLayer(CFrameComposer::Layer::Palette, palette);
        QImage img(1024, 768, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        c.Compose(p, m_program, carried, 1);
        return img;
    }

    CProgram m_program;
};

TEST_F(RenderingTest, ChainGetsConnectorsBetweenChips)
{
    CChip* d = New(Kind::Delay);
    m_program.m_startChip->InsertChain(d, 0);
    auto drawn = Record();
    // START (200, 100)-(282, 156), DELAY under it at (200, 166); the piece at (220, 158).
    EXPECT_EQ(Of(drawn, Bmp::Start), std::vector<QRect>{QRect(200, 100, 82, 56)});
    EXPECT_EQ(Of(drawn, Bmp::Delay), std::vector<QRect>{QRect(200, 166, 82, 56)});
    EXPECT_EQ(Of(drawn, Bmp::Connector), std::vector<QRect>{QRect(220, 158, 41, 6)});
}

TEST_F(RenderingTest, ContainerTouchesItsMarkerButCallIsJoined)
{
    CChip* loop = New(Kind::Loop);
    m_program.m_startChip->InsertChain(loop, 0);
    static_cast<CLoopChip*>(loop)->m_expanded = 0;
    m_program.RelayoutAll();
    auto drawn = Record();
    // START -> LOOP has a piece; LOOP -> its marker has none; the collapsed icon is shown.
    EXPECT_EQ(Of(drawn, Bmp::Connector).size(), 1u);
    EXPECT_EQ(Of(drawn, Bmp::LoopIconCollapsed), std::vector<QRect>{QRect(204, 169, 12, 11)});
    EXPECT_EQ(Of(drawn, Bmp::LoopEnd), std::vector<QRect>{QRect(200, 232, 82, 26)});

    CProgram other;
    auto pair = CChipFactory::CreateWithMarker(Kind::Call);
    CChip* call = other.Adopt(std::move(pair.chip));
    other.Adopt(std::move(pair.marker));
    call->PlaceAt(241, 128);
    CChipRenderer r(CArtwork::Instance());
    std::vector<Drawn> out;
    r.SetRecorder([&](int id, const QRect& rect) { out.push_back({id, rect}); });
    QImage img(1024, 768, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    r.DrawChain(p, call, 1);
    // No function: no body drawn, but the marker hangs on a piece.
    EXPECT_EQ(Of(out, Bmp::Connector), std::vector<QRect>{QRect(220, 158, 41, 6)});
    EXPECT_EQ(Of(out, Bmp::CallIconExpanded).size(), 1u);
}

TEST_F(RenderingTest, ExpandedBodyHangsOnAConnector)
{
    CChip* loop = New(Kind::Loop);
    m_program.m_startChip->InsertChain(loop, 0);
    loop->InsertChain(New(Kind::Delay), 1);
    m_program.RelayoutAll();
    auto drawn = Record();
    auto pieces = Of(drawn, Bmp::Connector);
    // START->LOOP, LOOP->body DELAY; DELAY is the last body chip: nothing to the marker.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(Has(pieces, QRect(220, 224, 41, 6)));
    EXPECT_EQ(Of(drawn, Bmp::LoopIconExpanded).size(), 1u);
}

// IF with one chip in the yes branch and three in the else branch (d = 132): a column of
// pieces fills the yes side down to the closing marker; the mirror case fills the else side.
TEST_F(RenderingTest, ShorterIfBranchIsFilledDownToTheMarker)
{
    for (bool elseLonger : {true, false}) {
        m_program.Reset();
        auto* cond = static_cast<CIfChip*>(New(Kind::If));
        m_program.m_startChip->InsertChain(cond, 0);
        int longSide = elseLonger ? 2 : 1, shortSide = elseLonger ? 1 : 2;
        cond->InsertChain(New(Kind::Delay), shortSide);
        for (int i = 0; i < 3; ++i)
            cond->InsertChain(New(Kind::Delay), longSide);
        m_program.RelayoutAll();
        ASSERT_EQ(cond->m_heightDiff, elseLonger ? 132 : -132);
        const int T = cond->m_next->m_rect.top;
        const int l = cond->m_rect.left;
        const int col = elseLonger ? l + 20 : cond->m_elseBody->m_rect.left + 20;
        auto pieces = Of(Record(), Bmp::Connector);
        std::vector<int> ks;
        for (const QRect& r : pieces)
            if (r.left() == col && r.top() > cond->m_rect.bottom + 2 && r.top() < T)
                ks.push_back(T + 2 - r.top());
        std::sort(ks.begin(), ks.end());
        std::vector<int> expected;
        for (int k = elseLonger ? 10 : 20; k < 132 + 10; k += 10)
            expected.push_back(k);
        EXPECT_EQ(ks, expected) << (elseLonger ? "else longer" : "yes longer");
        // No nested IF: one bridge piece under the IF's right half.
        EXPECT_TRUE(Has(pieces, QRect(l + 112, cond->m_rect.bottom + 2, 41, 6)));
    }
}

TEST_F(RenderingTest, NestedIfBridgesTwoPiecesPerNestedIf)
{
    auto* outer = static_cast<CIfChip*>(New(Kind::If));
    m_program.m_startChip->InsertChain(outer, 0);
    auto* inner = static_cast<CIfChip*>(New(Kind::If));
    outer->InsertChain(inner, 1);
    outer->InsertChain(New(Kind::Delay), 2);
    m_program.RelayoutAll();
    ASSERT_EQ(outer->m_nestedIfCount, 1);
    const int l = outer->m_rect.left, b = outer->m_rect.bottom, T = outer->m_next->m_rect.top;
    auto pieces = Of(Record(), Bmp::Connector);
    for (int j = 0; j < 2; ++j) {
        EXPECT_TRUE(Has(pieces, QRect(l + 157 + 45 * j, b + 2, 41, 6))) << j;
        EXPECT_TRUE(Has(pieces, QRect(l + 157 + 45 * j, T - 10, 41, 6))) << j;
    }
    // The IF's icon sits at (l + 4, t + 3) and the IF picture is 174 x 45.
    auto drawn = Record();
    EXPECT_TRUE(Has(Of(drawn, Bmp::BranchIconExpanded), QRect(l + 4, outer->m_rect.top + 3, 12, 12)));
    EXPECT_TRUE(Has(Of(drawn, Bmp::If), QRect(l, outer->m_rect.top, 174, 45)));
}

TEST_F(RenderingTest, HalfZoomHalvesPiecesAndIcons)
{
    CChip* loop = New(Kind::Loop);
    m_program.m_startChip->InsertChain(loop, 0);
    loop->InsertChain(New(Kind::Delay), 1);
    m_program.RelayoutAll();
    m_program.SetZoom(2);
    auto drawn = Record(2);
    // START at zoom 2: (200, 100) / 2 + (100, 50) = (200, 100), 41 x 28; piece at (210, 130), 20 x 3.
    EXPECT_TRUE(Has(Of(drawn, Bmp::Start), QRect(200, 100, 41, 28)));
    EXPECT_TRUE(Has(Of(drawn, Bmp::Connector), QRect(210, 130, 20, 3)));
    // Icon: x offset halved, y offset not, size halved.
    EXPECT_TRUE(
        Has(Of(drawn, Bmp::LoopIconExpanded), QRect(loop->m_rect.left + 2, loop->m_rect.top + 3, 6, 5)));
}

// A chip standing across the right edge of the canvas is cut there: outside (28, 72) to
// (996, 740) the frame is exactly the background; inside, the chip shows.
TEST_F(RenderingTest, ChipsAreClippedAtTheCanvasEdge)
{
    const QImage empty = Frame();
    CChip* d = New(Kind::Delay);
    d->PlaceAt(1000, 400); // (959, 372)-(1041, 428)
    CChip* top = New(Kind::Delay);
    top->PlaceAt(500, 60); // (459, 32)-(541, 88)
    const QImage img = Frame();
    int insideChanged = 0;
    for (int y = 372; y < 428; ++y) {
        for (int x = 959; x < 1041; ++x) {
            if (x >= 996)
                ASSERT_EQ(img.pixel(x, y), empty.pixel(x, y)) << x << "," << y;
            else if (img.pixel(x, y) != empty.pixel(x, y))
                ++insideChanged;
        }
    }
    EXPECT_GT(insideChanged, 30 * 40);
    for (int y = 32; y < 72; ++y)
        for (int x = 459; x < 541; ++x)
            ASSERT_EQ(img.pixel(x, y), empty.pixel(x, y)) << x << "," << y;
    EXPECT_NE(img.pixel(500, 80), empty.pixel(500, 80));
}

// The palette covers chips on the canvas; the carried chip is drawn above the palette.
TEST_F(RenderingTest, CarriedChipIsDrawnAboveThePalette)
{
    const QColor paletteColour(10, 200, 30);
    auto palette = [&](QPainter& p) { p.fillRect(QRect(25, 70, 114, 674), paletteColour); };
    CChip* under = New(Kind::Delay);
    under->PlaceAt(80, 300);
    CChip* carried = New(Kind::Delay);
    carried->PlaceAt(80, 500);
    const QImage img = Frame(carried, palette);
    EXPECT_EQ(QColor(img.pixel(80, 300)), paletteColour);
    EXPECT_NE(QColor(img.pixel(80, 500)), paletteColour);
    // Its left half reaches out of the canvas onto the page, and is not cut there.
    const QImage plain = Frame(nullptr, palette);
    EXPECT_NE(img.pixel(45, 505), plain.pixel(45, 505));
}

// A chip that will do nothing on the robot carries an amber mark on its right edge, one
// that is set does not; neither does the carried chip, nor a BREAK (its mark is the red one).
TEST_F(RenderingTest, ChipsThatDoNothingAreMarked)
{
    auto amber = [](QColor c) {
        return std::abs(c.red() - 236) + std::abs(c.green() - 150) + std::abs(c.blue() - 20) < 40;
    };
    CChip* start = m_program.m_startChip;
    start->PlaceAt(500, 150);
    CChip* idle = New(Kind::Delay);
    start->InsertChain(idle, 0);
    CChip* set = New(Kind::Delay);
    static_cast<CDelayChip*>(set)->m_tenths = 10;
    idle->InsertChain(set, 0);
    CChip* carried = New(Kind::Delay); // green: amber there can only be a mark
    carried->PlaceAt(800, 400);
    m_program.RelayoutAll();
    const QImage img = Frame(carried);
    const QRect mark = CChipRenderer::IdleMark(*idle, 1);
    EXPECT_GT(mark.right(), idle->m_rect.right) << "half outside the chip, clear of its words";
    EXPECT_TRUE(amber(img.pixelColor(mark.center() + QPoint(-4, 1))))
        << img.pixelColor(mark.center() + QPoint(-4, 1)).name().toStdString();
    EXPECT_FALSE(amber(img.pixelColor(CChipRenderer::IdleMark(*set, 1).center() + QPoint(-4, 1))));
    EXPECT_FALSE(amber(img.pixelColor(CChipRenderer::IdleMark(*carried, 1).center() + QPoint(-4, 1))));
    // The same chip, given a time, loses its mark.
    static_cast<CDelayChip*>(idle)->m_tenths = 1;
    EXPECT_FALSE(amber(Frame(carried).pixelColor(mark.center() + QPoint(-4, 1))));
}

} // namespace
} // namespace tovik
