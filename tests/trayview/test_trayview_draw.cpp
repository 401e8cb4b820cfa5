// The palette drawn onto an offscreen design surface. Each case is saved as a PNG under
// /tmp so it can be looked at; the checks make sure every piece lands where the clicks
// are answered.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "trayview/trayart.h"
#include "trayview/traygeometry.h"
#include "trayview/traypages.h"
#include "trayview/trayview.h"

namespace tovik {
namespace {

using G = CTrayGeometry;

QImage Surface(Trayview& tv, qreal scale = 1.0)
{
    QImage img(QSize(qRound(1024 * scale), qRound(768 * scale)), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xDD, 0xE6, 0xF1));
    QPainter p(&img);
    p.scale(scale, scale);
    tv.Draw(p);
    return img;
}

void Save(const QImage& img, const QString& name, QRect crop = QRect(0, 0, 160, 768))
{
    QImage part = img.copy(crop);
    part.save(QStringLiteral("/tmp/tovik-trayview-%1.png").arg(name));
    // A pixel-exact enlargement, to judge the small pictures by eye.
    QImage accordion = part.copy(QRect(20, 76, 125, 460));
    accordion.scaled(accordion.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-trayview-%1-x3.png").arg(name));
}

bool Near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
        tolerance;
}

class TrayviewDraw : public testing::TestWithParam<int> {};

TEST_P(TrayviewDraw, PageLandsOnItsRectangles)
{
    const int p = GetParam();
    Trayview tv;
    for (const char* n : {"MOVE", "TURN", "DANCE", "WWWWWW", "SPIN1", "BEEP"})
        tv.AddNewFunction(n);
    if (p != 2)
        tv.Click(QPoint(60, G::TabTop(p, 2) + 5));
    ASSERT_EQ(tv.OpenPage(), p);
    QImage img = Surface(tv);
    Save(img, QStringLiteral("page%1").arg(p));

    const CTrayArt::Colours c = CTrayArt::PageColours(p);
    // The thumb sits where its rectangle is.
    CRect t = tv.ThumbRect();
    EXPECT_TRUE(Near(img.pixelColor(t.left + 4, t.top + 4), c.deep))
        << img.pixelColor(t.left + 4, t.top + 4).name().toStdString();
    // Each visible item's button face is in the page colour at its drawn slot.
    for (int s = 0; s < std::min(tv.m_itemCount, 5); ++s) {
        CPoint at = G::SlotOrigin(p, s);
        EXPECT_TRUE(Near(img.pixelColor(at.x + 4, at.y + 20), c.base)) << "slot " << s;
    }
    // The open tab in its darker colour, a closed tab in the page colour.
    EXPECT_TRUE(Near(img.pixelColor(40, G::TabTop(p, p) + 30), c.deep));
    int other = p == 1 ? 2 : 1;
    EXPECT_TRUE(Near(img.pixelColor(40, G::TabTop(other, p) + 30), CTrayArt::PageColours(other).base));
}

INSTANTIATE_TEST_SUITE_P(Pages, TrayviewDraw, testing::Range(1, 6));

TEST(TrayviewDrawStart, DrawingChangesNoState)
{
    Trayview tv;
    Surface(tv);
    tv.RePositionChip(0.0f, 0.0f);
    EXPECT_EQ(tv.PageCode(), 2000);
    EXPECT_EQ(tv.ThumbRect(), (CRect{122, 176, 131, 201}));
    EXPECT_EQ(tv.Click(QPoint(60, 190)), 2001);
}

TEST(TrayviewDrawNames, NameIsWhiteWithDarkShadow)
{
    Trayview tv;
    tv.AddNewFunction("MOVE");
    tv.Click(QPoint(60, 90));
    QImage img = Surface(tv);
    // Somewhere in the name's rectangle of slot 1 there is white, and a dark shadow pixel.
    CRect r = G::NameRect(G::SlotOrigin(1, 1).y);
    bool white = false, dark = false;
    for (int y = r.top; y < r.top + 18; ++y)
        for (int x = r.left; x < r.right; ++x) {
            QColor px = img.pixelColor(x, y);
            white |= px.red() > 245 && px.green() > 245 && px.blue() > 245;
            dark |= px.red() < 90 && px.green() < 90 && px.blue() < 110;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);
}

TEST(TrayviewDrawScroll, ScrolledChipsAndStretchedWindow)
{
    Trayview tv;
    tv.OnMouseWheel(0, -120, {});
    tv.OnMouseWheel(0, -120, {});
    Save(Surface(tv), QStringLiteral("chips-scrolled"));
    QImage big = Surface(tv, 2.0);
    Save(big, QStringLiteral("chips-2x"), QRect(0, 0, 320, 1536));
    EXPECT_TRUE(Near(big.pixelColor(2 * 60, 2 * 200), CTrayArt::PageColours(2).base));
}

TEST(TrayviewDrawPictures, EveryPictureHasItsSize)
{
    const QSize item(83, 41), tab(98, 42), thumb(9, 25);
    EXPECT_EQ(CTrayArt::SizeOf(TrayBmp::Background), QSize(114, 674));
    EXPECT_EQ(CTrayArt::SizeOf(3143), QSize(99, 223));
    for (int id : {3142, 3144, 3145, 3146})
        EXPECT_EQ(CTrayArt::SizeOf(id), QSize(99, 224));
    for (int id : {1009, 1010, 1011, 1012, 1013, 3137, 3138, 3139, 3140, 3141})
        EXPECT_EQ(CTrayArt::SizeOf(id), tab);
    for (int id : {1019, 1021, 1018, 1017, 1020})
        EXPECT_EQ(CTrayArt::SizeOf(id), thumb);
    for (int id : {1000, 1023, 1002, 1005, 1024, 3200, 1003, 1004, 1016, 1022, 1008, 1006, 1015, 3206, 1007,
                   3202, 3204, 3203, 3207})
        EXPECT_EQ(CTrayArt::SizeOf(id), item) << id;
    for (int id : CTrayPages::AllPictures())
        EXPECT_FALSE(CTrayArt::Render(id, CTrayArt::SizeOf(id)).isNull()) << id;
}

} // namespace
} // namespace tovik
