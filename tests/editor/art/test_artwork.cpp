// The artwork registry: every picture of the bitmap bank and the window at its exact size,
// masks that match their pictures, names found without regard to case, pictures rendered
// sharp for a scaled painter, and a Korean face behind the rounded one.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "core/bitmapid.h"
#include "editor/art/artstyle.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"

namespace tovik {
namespace {

// One bank picture: its numeric id and the size in pixels that both Size and the rendered pixmap
// must report.
struct SizeCase {
    int id;
    QSize size;
};

// Lets gtest name a failing case by its id alone instead of dumping the struct's bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.id; }

// Builds the expected size table, with ids that share a size grouped in one loop; both ranges
// include their ends, so 366 to 377 adds twelve ids and 379 to 382 adds four.
std::vector<SizeCase> AllSizes()
{
    std::vector<SizeCase> v;
    for (int id :
         {156, 212, 338, 135, 132, 133, 331, 384, 301, 134, 131, 303, 157, 199, 222, 164, 198, 350, 166})
        v.push_back({id, {82, 56}});
    for (int id : {161, 304, 160, 170})
        v.push_back({id, {82, 26}});
    v.push_back({162, {174, 45}});
    v.push_back({163, {173, 20}});
    v.push_back({167, {173, 44}});
    v.push_back({168, {173, 20}});
    v.push_back({159, {41, 6}});
    for (int id : {184, 195})
        v.push_back({id, {12, 11}});
    for (int id : {183, 180, 226, 225})
        v.push_back({id, {12, 12}});
    v.push_back({130, {1024, 768}});
    for (int id = 366; id <= 377; ++id)
        v.push_back({id, {60, 60}});
    v.push_back({187, {37, 16}});
    v.push_back({188, {37, 16}});
    for (int id = 379; id <= 382; ++id)
        v.push_back({id, {31, 31}});
    v.push_back({175, {32, 32}});
    v.push_back({176, {32, 32}});
    return v;
}

// An empty fixture; the instantiation below turns each SizeCase from AllSizes into its own test.
class PictureSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, IsDrawnAtItsSize)
{
    CArtwork& art = CArtwork::Instance();
    const auto& c = GetParam();
    // The ASSERT stops the case here, so an unregistered id is reported once rather than also as a
    // wrong size and a null pixmap.
    ASSERT_TRUE(art.Has(c.id));
    EXPECT_EQ(art.Size(c.id), c.size);
    QPixmap pm = art.pixmap(c.id);
    ASSERT_FALSE(pm.isNull());
    EXPECT_EQ(pm.size(), c.size);
    // Something is drawn: not every pixel is the same.
    QImage img = pm.toImage();
    // Compares every pixel with the top-left one and stops at the first difference, so a pixmap
    // filled with a single colour fails.
    bool varied = false;
    for (int y = 0; y < img.height() && !varied; ++y)
        for (int x = 0; x < img.width() && !varied; ++x)
            varied = img.pixel(x, y) != img.pixel(0, 0);
    EXPECT_TRUE(varied);
}

// The generator makes each id the test's suffix, for example
// Bank/PictureSize.IsDrawnAtItsSize/156.
INSTANTIATE_TEST_SUITE_P(Bank, PictureSize, testing::ValuesIn(AllSizes()),
                         [](const auto& info) { return std::to_string(info.param.id); });

TEST(Artwork, MaskIsWhiteExactlyWherePictureIs)
{
    CArtwork& art = CArtwork::Instance();
    QImage pic = art.pixmap(Bmp::Delay).toImage();
    QImage mask = art.pixmap(Bmp::ChipMask).toImage();
    ASSERT_EQ(pic.size(), mask.size());
    int white = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            QRgb m = mask.pixel(x, y);
            // The mask may hold only pure white and pure black, with no grey pixels along the
            // edges.
            EXPECT_TRUE(m == qRgb(255, 255, 255) || m == qRgb(0, 0, 0));
            white += m == qRgb(255, 255, 255);
            // Only pixels more than half opaque must be white in the mask; fainter edge pixels may
            // fall either way.
            if (qAlpha(pic.pixel(x, y)) > 128) {
                EXPECT_EQ(m, qRgb(255, 255, 255));
            }
        }
    // Bounds the mask from both sides: more than 4100 and fewer than 4592 white pixels.
    EXPECT_GT(white, 82 * 50);
    EXPECT_LT(white, 82 * 56);
    // Corners of a rounded chip are see-through; the closing markers of loops are opaque.
    EXPECT_EQ(qAlpha(pic.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(art.pixmap(Bmp::LoopEnd).toImage().pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(art.pixmap(Bmp::Connector).toImage().pixel(0, 0)), 255);
}

TEST(Artwork, NamesAreFoundWithoutRegardToCase)
{
    CArtwork& art = CArtwork::Instance();
    // Registers the picture under an upper-case name, and the three lookups below use other
    // spellings. The registration stays in the shared instance for later tests in the same
    // process.
    art.Register(QStringLiteral("CANCELU"), QSize(102, 39),
                 [](QPainter& p) { p.fillRect(0, 0, 102, 39, Qt::red); });
    EXPECT_TRUE(art.Has(QStringLiteral("Cancelu")));
    EXPECT_EQ(art.Size(QStringLiteral("cancelU")), QSize(102, 39));
    EXPECT_EQ(art.pixmap(QStringLiteral("CancelU")).size(), QSize(102, 39));
    // An unknown name and an unknown id both give a null pixmap.
    EXPECT_TRUE(art.pixmap(QStringLiteral("NOSUCHU")).isNull());
    EXPECT_TRUE(art.pixmap(424242).isNull());
}

// Drawn through a painter scaled by 2, a picture is rendered for twice its pixels, not
// blown up from its design size.
TEST(Artwork, ScaledDrawingRendersForTheDevicePixels)
{
    CArtwork& art = CArtwork::Instance();
    // Both images share size, format and white fill, so operator== below compares only what was
    // painted.
    QImage scaled(400, 300, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::white);
    {
        QPainter p(&scaled);
        p.scale(2, 2);
        // Under scale 2 the rect at 10,20 sized 82 by 56 lands at device 20,40 sized 164 by 112,
        // the same place and size as the direct pixmap below.
        art.Draw(p, Bmp::Delay, QRect(10, 20, 82, 56));
    }
    QImage direct(400, 300, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        p.drawPixmap(20, 40, art.PixmapFor(Bmp::Delay, QSize(164, 112)));
    }
    EXPECT_EQ(scaled, direct);
}

TEST(Artwork, HangulFallsBackToAKoreanFace)
{
    // Checks the font is installed first, so a missing font is reported as such and not as a
    // failed fallback.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("NanumGothic")));
    // Mixes Hangul with Latin text, so the layout must split it into glyph runs shaped with
    // different faces.
    QTextLayout layout(QStringLiteral("통신포트를 사용할 수 없습니다! CN=A\u3161B"), CArtStyle::Font(12));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool korean = false, rounded = false;
    // Each run carries the raw font it was shaped with; the test needs at least one Nanum run and
    // one Comfortaa run.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QString family = run.rawFont().familyName();
        korean |= family.startsWith(QStringLiteral("Nanum"));
        rounded |= family == QStringLiteral("Comfortaa");
    }
    EXPECT_TRUE(korean);
    EXPECT_TRUE(rounded);
}

} // namespace
} // namespace tovik
