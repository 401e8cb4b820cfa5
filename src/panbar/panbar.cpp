#include "panbar.h"

#include <QPainter>

#include <algorithm>

#include "panbarart.h"

namespace tovik {

Panbar::Panbar() = default;
Panbar::~Panbar() = default;

QPoint Panbar::ToDesign(QPoint w) const
{
    return {static_cast<int>(w.x() / (m_scaleX + 1.0f)), static_cast<int>(w.y() / (m_scaleY + 1.0f))};
}

void Panbar::Draw(QPainter& target)
{
    // The pictures need a GUI application for nothing but drawing, so they are made here
    // rather than at construction; the hit tests run without one.
    if (!m_art)
        m_art = std::make_unique<CPanbarArt>();
    CPanbarArt& art = *m_art;
    namespace B = PanbarBmp;
    art.Draw(target, B::HTrack, {HTrackOrigin().x, HTrackOrigin().y});
    art.Draw(target, B::VTrack, {VTrackOrigin().x, VTrackOrigin().y});
    art.Draw(target, m_pressed == Up ? B::UpPressed : B::Up, {UpArrowRect().left, UpArrowRect().top});
    art.Draw(target, m_pressed == Down ? B::DownPressed : B::Down,
             {DownArrowRect().left, DownArrowRect().top});
    art.Draw(target, m_pressed == Left ? B::LeftPressed : B::Left,
             {LeftArrowRect().left, LeftArrowRect().top});
    art.Draw(target, m_pressed == Right ? B::RightPressed : B::Right,
             {RightArrowRect().left, RightArrowRect().top});

    // A thumb lengthened by the zoom may be stepped past the far arrow; it is shown only
    // up to where a thumb of the start length stops, so it never covers the arrow or runs
    // off the window, and keeps its rounded ends.
    const int vEnd = std::min(m_vThumbY + m_vThumbLength, kBottomLimit + kThumbLength);
    if (vEnd > m_vThumbY)
        art.Draw(target, m_pressed == VThumb ? B::VThumbPressed : B::VThumb, {kVThumbX, m_vThumbY},
                 QSize(kThumbThickness, vEnd - m_vThumbY));
    const int hEnd = std::min(m_hThumbX + m_hThumbLength, kRightLimit + kThumbLength);
    if (hEnd > m_hThumbX)
        art.Draw(target, m_pressed == HThumb ? B::HThumbPressed : B::HThumb, {m_hThumbX, kHThumbY},
                 QSize(hEnd - m_hThumbX, kThumbThickness));
}

Panbar::Hit Panbar::HitTest(QPoint windowPoint) const
{
    const QPoint d = ToDesign(windowPoint);
    const CPoint c{d.x(), d.y()};
    // Arrows come before thumbs: a lengthened thumb stepped to its far limit covers an arrow.
    if (UpArrowRect().Contains(c))
        return Up;
    if (DownArrowRect().Contains(c))
        return Down;
    if (LeftArrowRect().Contains(c))
        return Left;
    if (RightArrowRect().Contains(c))
        return Right;
    if (VThumbRect().Contains(c))
        return VThumb;
    if (HThumbRect().Contains(c))
        return HThumb;
    return Nothing;
}

Panbar::Hit Panbar::Press(QPoint windowPoint, bool step)
{
    const Hit hit = HitTest(windowPoint);
    // The thumb place an arrow moves, its limits, and which way a step goes.
    int* place = nullptr;
    int low = 0, high = 0, towards = 0;
    switch (hit) {
    case Up: place = &m_vThumbY, low = kTopLimit, high = kBottomLimit, towards = -kStep; break;
    case Down: place = &m_vThumbY, low = kTopLimit, high = kBottomLimit, towards = kStep; break;
    case Left: place = &m_hThumbX, low = kLeftLimit, high = kRightLimit, towards = -kStep; break;
    case Right: place = &m_hThumbX, low = kLeftLimit, high = kRightLimit, towards = kStep; break;
    case VThumb:
    case HThumb: m_lastMouse = ToDesign(windowPoint); [[fallthrough]];
    case Nothing: m_pressed = hit; return hit;
    }
    const bool limitAhead = towards < 0 ? *place < low : *place > high;
    if (step) {
        *place += towards;
        if (towards < 0 ? *place < low : *place > high) {
            *place = towards < 0 ? low : high;
            m_pressed = hit;
            return Nothing;
        }
    } else if (limitAhead) {
        // Only a place set by hand can lie past a limit; it is put back without a press.
        *place = towards < 0 ? low : high;
        return Nothing;
    }
    m_pressed = hit;
    return hit;
}

void Panbar::MoveVBarByMouse(QPoint windowPoint)
{
    const QPoint d = ToDesign(windowPoint);
    int top = m_vThumbY + (d.y() - m_lastMouse.y());
    // At a limit the last point is kept, so the thumb waits until the pointer comes back
    // to where it left the thumb.
    if (top < kTopLimit)
        m_vThumbY = kTopLimit;
    else if (top + m_vThumbLength - kThumbLength <= kBottomLimit) {
        m_vThumbY = top;
        m_lastMouse = d;
    } else
        m_vThumbY = kBottomLimit + kThumbLength - m_vThumbLength;
}

void Panbar::MoveHBarByMouse(QPoint windowPoint)
{
    const QPoint d = ToDesign(windowPoint);
    int left = m_hThumbX + (d.x() - m_lastMouse.x());
    if (left < kLeftLimit)
        m_hThumbX = kLeftLimit;
    else if (left + m_hThumbLength - kThumbLength <= kRightLimit) {
        m_hThumbX = left;
        m_lastMouse = d;
    } else
        m_hThumbX = kRightLimit + kThumbLength - m_hThumbLength;
}

void Panbar::RePositionScroll(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void Panbar::SetZoomRate(int zoom)
{
    m_vThumbLength = zoom * kThumbLength;
    m_hThumbLength = zoom * kThumbLength;
}

bool Panbar::Check_Top()
{
    m_vThumbY -= kStep;
    if (m_vThumbY < kTopLimit) {
        m_vThumbY = kTopLimit;
        return false;
    }
    return true;
}

bool Panbar::Check_Bottom()
{
    m_vThumbY += kStep;
    if (m_vThumbY > kBottomLimit) {
        m_vThumbY = kBottomLimit;
        return false;
    }
    return true;
}

bool Panbar::Check_Left()
{
    m_hThumbX -= kStep;
    if (m_hThumbX < kLeftLimit) {
        m_hThumbX = kLeftLimit;
        return false;
    }
    return true;
}

bool Panbar::Check_Right()
{
    m_hThumbX += kStep;
    if (m_hThumbX > kRightLimit) {
        m_hThumbX = kRightLimit;
        return false;
    }
    return true;
}

} // namespace tovik
