// The bars drawn onto an offscreen design surface, saved under /tmp to be looked at; the
// checks make sure the pressed faces and the thumbs land where the clicks are answered.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "panbar/panbar.h"
#include "panbar/panbarart.h"

namespace tovik {
namespace {

QImage Surface(Panbar& pb, qreal scale = 1.0)
{
    QImage img(QSize(qRound(1024 * scale), qRound(768 * scale)), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xDD, 0xE6, 0xF1));
    QPainter p(&img);
    p.scale(scale, scale);
    pb.Draw(p);
    return img;
}

void Save(const QImage& img, const QString& name)
{
    img.save(QStringLiteral("/tmp/tovik-panbar-%1.png").arg(name));
    // Pixel-exact enlargements of the corner and of both bar ends, to judge them by eye.
    QImage corner = img.copy(QRect(880, 640, 144, 128));
    corner.scaled(corner.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-panbar-%1-corner-x4.png").arg(name));
    QImage top = img.copy(QRect(960, 60, 64, 120));
    top.scaled(top.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral("/tmp/tovik-panbar-%1-top-x4.png").arg(name));
}

int Distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor Mid(const QImage& img, const CRect& r) { return img.pixelColor((r.left + r.right) / 2, r.top + 2); }

TEST(PanbarDraw, StartPlaces)
{
    Panbar pb;
    QImage img = Surface(pb);
    Save(img, QStringLiteral("start"));
    // Both tracks and thumbs are drawn where they answer.
    QColor page(0xDD, 0xE6, 0xF1);
    EXPECT_GT(Distance(img.pixelColor(1011, 400), page), 20) << "vertical track";
    EXPECT_GT(Distance(img.pixelColor(500, 755), page), 20) << "horizontal track";
    EXPECT_GT(Distance(Mid(img, pb.VThumbRect()), img.pixelColor(1011, 400)), 40) << "vertical thumb";
    EXPECT_GT(Distance(Mid(img, pb.HThumbRect()), img.pixelColor(500, 755)), 40) << "horizontal thumb";
}

TEST(PanbarDraw, PressedPartsShowTheirDownFaces)
{
    Panbar up;
    QImage before = Surface(up);
    for (auto [point, code] : {std::pair{QPoint(1010, 75), 2},
                               {QPoint(1010, 725), 3},
                               {QPoint(40, 755), 4},
                               {QPoint(944, 755), 5},
                               {QPoint(1010, 100), 6},
                               {QPoint(60, 755), 7}}) {
        Panbar pb;
        pb.m_vThumbY = 85;
        ASSERT_EQ(pb.Press(point, false), code);
        QImage after = Surface(pb);
        int changed = 0;
        for (int y = point.y() - 5; y <= point.y() + 5; ++y)
            for (int x = point.x() - 5; x <= point.x() + 5; ++x)
                changed += Distance(after.pixelColor(x, y), before.pixelColor(x, y)) > 60;
        EXPECT_GT(changed, 40) << "part " << code;
        if (code == 6)
            Save(after, QStringLiteral("pressed-vthumb"));
    }
}

TEST(PanbarDraw, LongThumbStaysOffTheArrow)
{
    Panbar pb;
    pb.SetZoomRate(2);
    for (int i = 0; i < 200; ++i)
        pb.Check_Bottom();
    for (int i = 0; i < 200; ++i)
        pb.Check_Right();
    ASSERT_EQ(pb.m_vThumbY, 655);
    QImage img = Surface(pb);
    Panbar plain;
    QImage ref = Surface(plain);
    Save(img, QStringLiteral("zoom2-end"));
    // The down and right arrows look exactly as without the thumb.
    for (int y = 720; y < 733; ++y)
        for (int x = 1005; x < 1018; ++x)
            ASSERT_EQ(img.pixel(x, y), ref.pixel(x, y)) << x << "," << y;
    for (int y = 749; y < 762; ++y)
        for (int x = 938; x < 951; ++x)
            ASSERT_EQ(img.pixel(x, y), ref.pixel(x, y)) << x << "," << y;
}

TEST(PanbarDraw, StretchedWindow)
{
    Panbar pb;
    pb.SetZoomRate(2);
    pb.m_vThumbY = 300;
    pb.m_hThumbX = 400;
    QImage img = Surface(pb, 1.5);
    img.copy(QRect(1300, 0, 236, 1152)).save(QStringLiteral("/tmp/tovik-panbar-1.5x-right.png"));
    EXPECT_GT(Distance(img.pixelColor(qRound(1011 * 1.5), qRound(360 * 1.5)),
                       img.pixelColor(qRound(1011 * 1.5), qRound(600 * 1.5))),
              40);
}

TEST(PanbarPictures, Sizes)
{
    for (int id = 2000; id <= 2007; ++id)
        EXPECT_EQ(CPanbarArt::SizeOf(id), QSize(13, 13));
    EXPECT_EQ(CPanbarArt::SizeOf(2008), QSize(14, 64));
    EXPECT_EQ(CPanbarArt::SizeOf(2009), QSize(14, 64));
    EXPECT_EQ(CPanbarArt::SizeOf(2010), QSize(64, 14));
    EXPECT_EQ(CPanbarArt::SizeOf(2011), QSize(64, 14));
    EXPECT_EQ(CPanbarArt::SizeOf(2012), QSize(919, 16));
    EXPECT_EQ(CPanbarArt::SizeOf(2014), QSize(16, 666));
}

} // namespace
} // namespace tovik
