// What every pupil expects of a block editor beside the click, move and click of the
// palette and the canvas: press, drag and release; Escape and the right button letting go of
// a carried chip; the place a carried chip would land and the lit trash; a double click
// opening a chip's properties; tooltips and dimmed buttons; and what the canvas says about
// the program: chains that do not run, a BREAK that cannot, the bands of containers, the
// help on an empty canvas and the note at 50 %. Through real events on the offscreen window.
#include "editingfixture.h"

#include "../core/modelbuilder.h"

#include "core/delaychip.h"
#include "editor/art/artstyle.h"
#include "editor/canvas/canvasmarks.h"
#include "editor/canvas/canvasscroller.h"
#include "editor/canvas/chiprenderer.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/canvas/viewtips.h"
#include "editor/canvas/zoomswitch.h"

namespace tovik {
namespace {

class FirstHourTest : public EditingFixture {
protected:
    std::vector<CRect> Rects()
    {
        std::vector<CRect> r;
        for (const auto& c : Program().m_chips)
            r.push_back(c->m_rect);
        return r;
    }
    const CCarryPreview& Preview() const { return m_view->Preview(); }
    QColor FramePixel(QPoint design) { return m_view->RenderDesignFrame().pixelColor(design); }
    static bool Amber(const QColor& c)
    {
        return c.red() > 220 && c.green() > 130 && c.green() < 210 && c.blue() < 110;
    }
    static bool Reddish(const QColor& c) { return c.red() > c.green() + 40 && c.red() > c.blue() + 40; }
    static bool Red(const QColor& c) { return c.red() > 190 && c.green() < 100 && c.blue() < 100; }
    // Pixels of the frame in the rectangle that are far from the canvas colour.
    int Inked(const QImage& frame, const QRect& r)
    {
        const QColor canvas = CArtStyle::Canvas();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                n += std::abs(c.red() - canvas.red()) + std::abs(c.green() - canvas.green()) +
                        std::abs(c.blue() - canvas.blue()) >
                    120;
            }
        return n;
    }
    static int Lightness(const QColor& c) { return c.red() + c.green() + c.blue(); }

    // Programs built the way a drop builds them.
    test::CModelBuilder Build() { return test::CModelBuilder{Program()}; }
};

TEST_F(FirstHourTest, PressDragAndReleaseDropsAChip)
{
    // From the palette under START in one movement.
    Pick(Kind::Delay, true);
    EXPECT_EQ(m_view->CarryState(), CCarry::NewChip);
    MoveTo({300, 300});
    MoveTo(DropOn(Start()));
    Release(DropOn(Start()));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    CChip* delay = Start()->m_next;
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->m_kind, Kind::Delay);

    // Off the flow into empty canvas: a floating chain where it was let go.
    Press(Body(delay));
    MoveTo({600, 300});
    MoveTo({640, 320});
    Release({640, 320});
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Start()->m_next, nullptr);
    EXPECT_EQ(delay->m_prev, nullptr);
    EXPECT_EQ(Centre(delay), QPoint(640, 320));

    // A click without a drag still picks it up and the next click drops it.
    Click(Body(delay));
    MoveTo({400, 400});
    EXPECT_EQ(m_view->CarryState(), CCarry::MovedChip);
    Click(DropOn(Start()));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Start()->m_next, delay);

    // Dragged back onto the palette, a new chip is let go.
    const int chips = Program().ChipCount();
    Pick(Kind::While, true);
    MoveTo({300, 300});
    MoveTo({90, 400});
    Release({90, 400});
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Program().ChipCount(), chips);

    // Released on the trash: asked, and deleted on Yes.
    m_answers.push_back(true);
    Press(Body(delay));
    MoveTo({300, 500});
    MoveTo(Trash());
    Release(Trash());
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Delete Chips ?")});
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Program().ChipCount(), 1);
}

TEST_F(FirstHourTest, EscapeOrTheRightButtonLetsGo)
{
    CChip* loop = Build().Add(Start(), Kind::Loop);
    CChip* inside = Build().Add(loop, Kind::Delay, 1);
    Build().Add(inside, Kind::PortOn);
    CChip* floating = Build().Float(Kind::Delay, 700, 300);
    m_view->RepaintCanvas();
    const std::vector<CRect> before = Rects();
    const int chips = Program().ChipCount();

    // Dragged out of the loop's body and let go with Escape: back in the body.
    Press(Body(inside));
    MoveTo({700, 500});
    Key(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(loop->Body()->m_next, inside);
    EXPECT_EQ(Rects(), before);
    // The button going up afterwards drops nothing.
    Release({700, 500});
    EXPECT_EQ(Rects(), before);

    // A new chip and the right button: into nothing.
    Pick(Kind::While);
    MoveTo({600, 400});
    QTest::mouseClick(m_view, Qt::RightButton, {}, W({600, 400}));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Program().ChipCount(), chips);
    EXPECT_EQ(m_view->Carried(), nullptr);

    // A floating chain picked, the canvas scrolled by a wheel turn: back where it stood,
    // scrolled with the rest.
    const CRect home = floating->m_rect;
    Click(Body(floating));
    MoveTo({500, 600});
    Wheel({500, 600}, -120);
    ASSERT_EQ(m_view->Scroller().Offset(), QPoint(0, 50));
    QTest::mouseClick(m_view, Qt::RightButton, {}, W({500, 600}));
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(floating->m_rect, home.Moved(0, -50));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(FirstHourTest, CarryShowsWhereTheChipLandsAndLightsTheTrash)
{
    Pick(Kind::Delay);
    MoveTo(DropOn(Start()));
    EXPECT_EQ(Preview().above, Start());
    EXPECT_FALSE(Preview().refused);
    const QPoint line = CCanvasMarks::InsertionLine(Start()->m_rect).center();
    const QPoint outline = CCanvasMarks::TargetOutline(*Start()).topLeft() + QPoint(1, 20);
    EXPECT_TRUE(Amber(FramePixel(line))) << FramePixel(line).name().toStdString();
    EXPECT_TRUE(Amber(FramePixel(outline))) << FramePixel(outline).name().toStdString();

    // Where it would float, nothing is marked.
    MoveTo({700, 500});
    EXPECT_EQ(Preview().above, nullptr);
    EXPECT_FALSE(Amber(FramePixel(line)));

    // Over the trash it lights up, and goes dark again.
    // Below the carried chip, inside the trash's zone.
    const QPoint binCorner(CTrayGeometry::TrashRect().left + 8, CTrayGeometry::TrashRect().bottom - 10);
    EXPECT_FALSE(Reddish(FramePixel(binCorner)));
    MoveTo(Trash());
    EXPECT_TRUE(Preview().overTrash);
    EXPECT_EQ(Preview().above, nullptr);
    EXPECT_TRUE(Reddish(FramePixel(binCorner))) << FramePixel(binCorner).name().toStdString();
    MoveTo({700, 500});
    EXPECT_FALSE(Preview().overTrash);
    EXPECT_FALSE(Reddish(FramePixel(binCorner)));
    Click({700, 500});

    // A place where the drop would be refused shows so: a CALL into the body of a CALL.
    AnswerNewFunction(QStringLiteral("WALK"));
    Pick(1001);
    Click(DropOn(Start()));
    CChip* call = Start()->m_next;
    ASSERT_EQ(call->m_kind, Kind::Call);
    Pick(1002);
    MoveTo(DropOn(call));
    EXPECT_EQ(Preview().above, call->Body());
    EXPECT_TRUE(Preview().refused);
    const QColor refused = FramePixel(CCanvasMarks::InsertionLine(call->Body()->m_rect).center());
    EXPECT_TRUE(Reddish(refused) && !Amber(refused)) << refused.name().toStdString();
    Click(DropOn(call));
    EXPECT_EQ(m_view->CarryState(), CCarry::NewChip);
    EXPECT_EQ(call->Body()->m_next, nullptr);
}

TEST_F(FirstHourTest, DoubleClickOnAChipOpensItsProperties)
{
    auto* delay = static_cast<CDelayChip*>(Build().Add(Start(), Kind::Delay));
    Build().Add(delay, Kind::PortOn);
    m_view->RepaintCanvas();
    const std::vector<CRect> before = Rects();

    m_edits.push_back([](CChip& c) { static_cast<CDelayChip&>(c).m_tenths = 7; });
    // As the window system delivers it: press, release, the double click, release.
    Click(Body(delay));
    QTest::mouseDClick(m_view, Qt::LeftButton, {}, W(Body(delay)));
    Release(Body(delay));
    EXPECT_TRUE(m_edits.empty()) << "the double click did not open the properties";
    EXPECT_EQ(delay->m_tenths, 7);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_EQ(Start()->m_next, delay);
    EXPECT_EQ(Rects(), before);

    // The property box answers a click a little beside itself too.
    const CRect& box = delay->m_propertyBox;
    EditWith({box.left - 4, box.bottom + 3}, [](CChip& c) { static_cast<CDelayChip&>(c).m_tenths = 9; });
    EXPECT_EQ(delay->m_tenths, 9);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
}

TEST_F(FirstHourTest, EveryButtonWordAndPaletteItemHasATip)
{
    for (int b = 0; b < CViewLayout::ButtonCount; ++b)
        EXPECT_FALSE(m_view->Button(CViewLayout::Button(b))->toolTip().isEmpty()) << "button " << b;
    for (int w = 0; w < CViewLayout::WordCount; ++w)
        EXPECT_FALSE(m_view->Word(CViewLayout::Word(w))->toolTip().isEmpty()) << "word " << w;
    for (bool up : {true, false})
        EXPECT_FALSE(m_view->LinkPicture(up)->toolTip().isEmpty());

    Palette().AddNewFunction(QStringLiteral("WALK"));
    for (int page = 1; page <= CTrayGeometry::kPages; ++page) {
        EXPECT_FALSE(CViewTips::ForPaletteCode(page * 1000, Palette()).isEmpty()) << "tab " << page;
        OpenPage(page);
        const int items = Palette().m_itemCount;
        for (int i = 1; i <= items; ++i)
            EXPECT_FALSE(CViewTips::ForPaletteCode(page * 1000 + i, Palette()).isEmpty()) << page * 1000 + i;
    }
    EXPECT_TRUE(CViewTips::ForPaletteCode(1002, Palette()).contains(QStringLiteral("WALK")));
    // Where the pointer is: an item slot, the trash, the zoom switch; nothing on the canvas.
    OpenPage(2);
    auto at = [&](QPoint d) { return CViewTips::At(Palette(), Program(), W(d), d); };
    EXPECT_EQ(at(Slot(2, 1)), CViewTips::ForPaletteCode(Kind::Direction, Palette()));
    EXPECT_TRUE(at(Trash()).startsWith(QStringLiteral("Trash")));
    EXPECT_TRUE(at(CZoomSwitch::kButton50.center()).startsWith(QStringLiteral("50 %")));
    EXPECT_TRUE(at({600, 400}).isEmpty());
}

TEST_F(FirstHourTest, DisabledTopBarButtonsAreDimmed)
{
    CImageButton* down = m_view->Button(CViewLayout::Down);
    const QPoint centre = CViewLayout::ButtonRect(CViewLayout::Down).center() + QPoint(0, 12);
    down->setEnabled(true);
    const QColor lit = FramePixel(centre);
    const QColor litWidget = down->grab().toImage().pixelColor(down->rect().center());
    down->setEnabled(false);
    const QColor dim = FramePixel(centre);
    const QColor dimWidget = down->grab().toImage().pixelColor(down->rect().center());
    // Dimmed toward the dark top bar, in the window and on the rendered frame alike.
    EXPECT_LT(Lightness(dim) + 60, Lightness(lit))
        << dim.name().toStdString() << " " << lit.name().toStdString();
    EXPECT_LT(Lightness(dimWidget) + 60, Lightness(litWidget));
}

// Without a robot DOWN, RUN and STOP are dimmed and say why; heard again, they say what they do.
TEST_F(FirstHourTest, DimmedRobotButtonsSayWhy)
{
    const CViewLayout::Button buttons[] = {CViewLayout::Down, CViewLayout::Run, CViewLayout::Stop};
    m_view->ShowLinkStatus(false, false);
    for (auto b : buttons) {
        EXPECT_FALSE(m_view->Button(b)->isEnabled());
        EXPECT_TRUE(m_view->Button(b)->toolTip().contains(QStringLiteral("no robot heard"))) << b;
    }
    m_view->ShowLinkStatus(true, false);
    for (auto b : buttons) {
        EXPECT_TRUE(m_view->Button(b)->isEnabled());
        EXPECT_FALSE(m_view->Button(b)->toolTip().contains(QStringLiteral("no robot heard"))) << b;
    }
}

TEST_F(FirstHourTest, TheCanvasSaysWhatRunsAndWhatCannot)
{
    // START alone: one line of help under it, gone with the first chip.
    const QRect help = CCanvasMarks::EmptyHint(Start()->m_rect);
    EXPECT_GT(Inked(m_view->RenderDesignFrame(), help), 50);

    // A WHILE holding a BREAK under START, a DELAY and a stray BREAK after it, and a DELAY
    // floating beside.
    CChip* loop = Build().Add(Start(), Kind::While);
    CChip* inside = Build().Add(loop, Kind::Break, 1);
    CChip* faded = Build().Float(Kind::Delay, 800, 300);
    CChip* running = Build().Add(loop->m_next, Kind::Delay);
    CChip* stray = Build().Add(running, Kind::Break);
    m_view->RepaintCanvas();
    QImage frame = m_view->RenderDesignFrame();
    EXPECT_EQ(Inked(frame, QRect(300, help.top(), 250, help.height())), 0)
        << "the help line stays when there is a program";

    EXPECT_TRUE(Red(frame.pixelColor(CChipRenderer::StrayBreakMark(*stray, 1).center() + QPoint(-4, 1))));
    EXPECT_FALSE(Red(frame.pixelColor(CChipRenderer::StrayBreakMark(*inside, 1).center() + QPoint(-4, 1))));
    // The floating chains are faded, with their hint above them.
    const QPoint band(30, 45);
    const QColor full = frame.pixelColor(QPoint(running->m_rect.left, running->m_rect.top) + band);
    const QColor pale = frame.pixelColor(QPoint(faded->m_rect.left, faded->m_rect.top) + band);
    EXPECT_GT(Lightness(pale), Lightness(full) + 150)
        << pale.name().toStdString() << " " << full.name().toStdString();
    EXPECT_GT(Inked(frame, CCanvasMarks::FloatingHint(faded->m_rect)), 30);
    EXPECT_EQ(Inked(frame, CCanvasMarks::FloatingHint(running->m_rect).adjusted(90, 0, 0, 0)), 0);

    // Resting on a marked chip says why: the stray BREAK, the DELAY of 0 seconds, a chip
    // away from START; a chip that runs as set says nothing.
    auto tip = [&](const CChip* chip) {
        const QPoint d(chip->m_rect.left + 30, chip->m_rect.top + 20);
        return CViewTips::At(Palette(), Program(), W(d), d);
    };
    EXPECT_EQ(tip(stray), QStringLiteral("A BREAK only works inside a WHILE."));
    EXPECT_EQ(tip(running), QStringLiteral("This Delay waits 0 seconds: give it a time in its dialog."));
    static_cast<CDelayChip*>(faded)->m_tenths = 5;
    EXPECT_TRUE(tip(faded).startsWith(QStringLiteral("Not under START"))) << tip(faded).toStdString();
    EXPECT_TRUE(tip(inside).isEmpty()) << tip(inside).toStdString();
    EXPECT_TRUE(tip(Start()).isEmpty());

    // The unfolded WHILE has its band down to its marker in its colour; folded, none.
    const QRect whileBand = CChipRenderer::BandRect(*loop, 0, 1);
    ASSERT_FALSE(whileBand.isEmpty());
    EXPECT_GE(whileBand.bottom(), loop->m_next->m_rect.top);
    const QColor orange = CArtStyle::Of(CArtStyle::Family::While).base;
    const QColor seen = frame.pixelColor(whileBand.center());
    EXPECT_LT(std::abs(seen.red() - orange.red()) + std::abs(seen.green() - orange.green()), 60)
        << seen.name().toStdString();
    Click({static_cast<CContainerChip*>(loop)->m_iconRect.left + 4,
           static_cast<CContainerChip*>(loop)->m_iconRect.top + 4});
    ASSERT_FALSE(loop->IsExpanded());
    EXPECT_TRUE(CChipRenderer::BandRect(*loop, 0, 1).isEmpty());

    // At 50 % the canvas says it is an overview; values that fit are still written.
    static_cast<CDelayChip*>(running)->m_tenths = 15;
    const QRect note = CCanvasMarks::OverviewNote();
    EXPECT_LT(Inked(m_view->RenderDesignFrame(), note), 20);
    Click(CZoomSwitch::kButton50.center());
    ASSERT_EQ(m_view->Zoom(), 2);
    frame = m_view->RenderDesignFrame();
    EXPECT_GT(Inked(frame, note), 100);
    auto light = [&](const CChip* chip) {
        int n = 0;
        const QRect value = CChipRenderer::OverviewCaptionRect(*chip);
        for (int y = value.top(); y <= value.bottom(); ++y)
            for (int x = value.left(); x <= value.right(); ++x)
                n += Lightness(frame.pixelColor(x, y)) > 600;
        return n;
    };
    // START has nothing to say; the DELAY says 1.5.
    EXPECT_GT(light(running), light(Start()) + 8) << "no value written at 50 %";
}

} // namespace
} // namespace tovik
