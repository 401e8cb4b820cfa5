// Where a pupil got stuck or lost work, checked through real events on the window: a wide
// screen that stretched everything unevenly, paste after scrolling, a long program that
// could not be scrolled to its end, and how a chip is carried, dropped and put back.
#include "editingfixture.h"

#include "core/chipfactory.h"
#include "core/delaychip.h"
#include "core/motorchip.h"
#include "editor/canvas/imagebutton.h"
#include "render/sampleprograms.h"

namespace tovik {
namespace {

// The bounding box of the pixels of `colour` (give or take a little) inside `area`.
QRect Extent(const QImage& img, const QRect& area, QColor colour, int tolerance = 6)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

class WideWindowTest : public EditingFixture {
protected:
    QSize WindowSize() const override { return {1920, 1080}; }
};

// On a 16:9 screen the design surface is scaled the same both ways: the round buttons are
// painted round, chips keep their shape, and the extra width is background at both sides.
TEST_F(WideWindowTest, RoundButtonsStayRoundAndTheExtraIsBackground)
{
    // RUN lit, as with a robot on the line (a disabled button is dimmed).
    m_view->Button(CViewLayout::Run)->setEnabled(true);
    const QImage shot = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(1920, 1080));
    // The RUN button's green face.
    CImageButton* run = m_view->Button(CViewLayout::Run);
    EXPECT_EQ(run->width(), run->height());
    const QRect face = Extent(shot, run->geometry(), QColor(0x22, 0xA5, 0x5B), 2);
    ASSERT_FALSE(face.isEmpty());
    EXPECT_LE(std::abs(face.width() - face.height()), 2) << face.width() << " x " << face.height();
    // START's grey body (80 x 52.5 in its 82 x 56 picture) keeps its proportions.
    const QRect startArea(m_view->Layout().ToWindow({200, 100}), m_view->Layout().ToWindow({282, 156}));
    const QRect start = Extent(shot, startArea.adjusted(-2, -2, 2, 2), QColor(0x66, 0x72, 0x83), 16);
    ASSERT_FALSE(start.isEmpty());
    EXPECT_NEAR(double(start.width()) / start.height(), 80.0 / 52.5, 0.07);
    // Left and right of the surface the page colour goes on, below the top bar.
    const QRect surface = m_view->Layout().SurfaceRect();
    ASSERT_GT(surface.left(), 100);
    const QRgb canvasSide = shot.pixel(surface.left() / 2, 500);
    const QRgb pageNear = shot.pixel(surface.left() + 5, 500);
    EXPECT_LE(std::abs(qGray(canvasSide) - qGray(pageNear)), 6);
    const QRgb barSide = shot.pixel(surface.left() / 2, 30);
    const QRgb barNear = shot.pixel(surface.left() + 3, 30);
    EXPECT_LE(std::abs(qGray(barSide) - qGray(barNear)), 6);
}

// Every click lands where the pupil sees it: palette, canvas and trash on the wide window.
TEST_F(WideWindowTest, PickDropAndTrashLandWhereThePupilClicks)
{
    Pick(Kind::Delay);
    ASSERT_EQ(m_view->CarryState(), CCarry::NewChip);
    Click(Centre(Start()));
    ASSERT_NE(Start()->m_next, nullptr);
    EXPECT_EQ(Start()->m_next->m_kind, Kind::Delay);
    Click(Body(Start()->m_next));
    ASSERT_EQ(m_view->CarryState(), CCarry::MovedChip);
    m_answers = {true};
    Click(Trash());
    EXPECT_EQ(Start()->m_next, nullptr);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], QStringLiteral("Delete Chips ?"));
    // The scroll bars take their clicks on the wide window too.
    Click({1010, 725});
    EXPECT_EQ(Bars().m_vThumbY, Panbar::kTopLimit + Panbar::kStep);
}

class PupilWorkTest : public EditingFixture {
protected:
    // START followed by `kinds`, one chip each, laid out.
    std::vector<CChip*> Flow(const std::vector<int>& kinds)
    {
        std::vector<CChip*> chips;
        CChip* at = Start();
        for (int kind : kinds) {
            CChip* c = Program().Adopt(CChipFactory::Create(kind));
            at->InsertChain(c, 0);
            at = c;
            chips.push_back(c);
        }
        Program().RelayoutAll();
        m_view->update();
        return chips;
    }
    bool InCanvas(const CChip* c) const
    {
        const QRect canvas = CViewLayout::kCanvas;
        return c->m_rect.top >= canvas.top() && c->m_rect.bottom <= canvas.top() + canvas.height() &&
            c->m_rect.left >= canvas.left() && c->m_rect.right <= canvas.left() + canvas.width();
    }
    // Drags the vertical thumb from where it stands down past the end of its track.
    void DragVerticalThumbToTheEnd()
    {
        const QPoint thumb(1011, Bars().m_vThumbY + 20);
        Press(thumb);
        ASSERT_EQ(m_view->CarryState(), CCarry::VThumb);
        for (int y = thumb.y() + 40; y < 760; y += 40)
            DragTo({1011, y});
        DragTo({1011, 760});
        Release({1011, 760});
        EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    }
};

// Ctrl+C over a DC motor, one wheel notch down, Ctrl+V: the DC motor is pasted, not the
// DELAY that now stands where the pointer was.
TEST_F(PupilWorkTest, PasteAfterScrollingCopiesWhatThePointerWasOver)
{
    ASSERT_TRUE(m_active);
    std::vector<CChip*> flow = Flow({Kind::Direction, Kind::Delay, Kind::Delay});
    auto* motor = static_cast<CMotorChip*>(flow[0]);
    motor->m_motorMask = 0x5;
    const QPoint copied = Body(motor);
    MoveTo(copied);
    Key(Qt::Key_C);
    Wheel(copied, -120);
    ASSERT_EQ(Bars().m_vThumbY, Panbar::kTopLimit + Panbar::kStep);
    ASSERT_EQ(Program().HitTestAll({copied.x(), copied.y()}), flow[1]) << "a DELAY is there now";
    MoveTo(DropOn(flow[2]));
    Key(Qt::Key_V);
    ASSERT_NE(flow[2]->m_next, nullptr);
    EXPECT_EQ(flow[2]->m_next->m_kind, Kind::Direction);
    EXPECT_EQ(static_cast<CMotorChip*>(flow[2]->m_next)->m_motorMask, 0x5);
    // Scrolled back, the same place still names the DC motor.
    Wheel({500, 400}, 120);
    MoveTo(DropOn(flow[2]->m_next));
    Key(Qt::Key_V);
    ASSERT_NE(flow[2]->m_next->m_next, nullptr);
    EXPECT_EQ(flow[2]->m_next->m_next->m_kind, Kind::Direction);
    EXPECT_TRUE(m_asked.empty());
}

// A flow of 1,400 chips can be scrolled to its last chip with the thumb, at 100 % and at
// 50 %, and the wheel then stops there.
TEST_F(PupilWorkTest, ALongProgramScrollsToItsLastChipAtBothZooms)
{
    std::vector<CChip*> flow = Flow(std::vector<int>(1400, Kind::Delay));
    CChip* last = flow.back();
    ASSERT_GT(last->m_rect.bottom, 90000);
    DragVerticalThumbToTheEnd();
    EXPECT_TRUE(InCanvas(last)) << last->m_rect.top << ".." << last->m_rect.bottom;
    EXPECT_EQ(Bars().m_vThumbY, Panbar::kBottomLimit);
    const CRect atEnd = last->m_rect;
    Wheel({500, 400}, -120);
    EXPECT_EQ(last->m_rect, atEnd);
    // Back up by the wheel: 50 pixels a notch, the thumb following a little.
    for (int i = 0; i < 20; ++i)
        Wheel({500, 400}, 120);
    EXPECT_EQ(last->m_rect, atEnd.Moved(0, 1000));
    EXPECT_LT(Bars().m_vThumbY, Panbar::kBottomLimit);
    EXPECT_GT(Bars().m_vThumbY, Panbar::kBottomLimit - 20);

    Click(CZoomSwitch::kButton50.center());
    ASSERT_EQ(m_view->Zoom(), 2);
    EXPECT_EQ(Bars().m_vThumbY, Panbar::kTopLimit);
    EXPECT_FALSE(InCanvas(last));
    DragVerticalThumbToTheEnd();
    EXPECT_TRUE(InCanvas(last)) << last->m_rect.top << ".." << last->m_rect.bottom;
    EXPECT_EQ(Bars().m_vThumbY, Panbar::kBottomLimit + Panbar::kThumbLength - 2 * Panbar::kThumbLength);
    // Back at 100 % everything stands where it stood at the start.
    Click(CZoomSwitch::kButton100.center());
    EXPECT_EQ(Start()->m_rect, (CRect{200, 100, 282, 156}));
}

} // namespace
} // namespace tovik
