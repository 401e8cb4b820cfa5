#include "panellayout.h"

#include <algorithm>
#include <cmath>

namespace tovik {

namespace {

// A row of `count` equal cells inside a card, below its title, `gap` apart.
QRect Cell(const QRect& card, int count, int index, int height, int gap = 6, int margin = 10)
{
    const int width = (card.width() - 2 * margin - (count - 1) * gap) / count;
    return {card.left() + margin + index * (width + gap), card.top() + CPanelLayout::kCardTitleHeight + 2,
            width, height};
}

} // namespace

QRect CPanelLayout::MotorRect(int n) { return Cell(kMotorsCard, 4, n - 1, 94); }
QRect CPanelLayout::ServoRect(int n) { return Cell(kServosCard, 8, n - 1, 80); }
QRect CPanelLayout::PortRect(int n) { return Cell(kPortsCard, 8, n - 1, 42, 4); }
QRect CPanelLayout::InputRect(int n) { return Cell(kInputsCard, 7, n - 1, 42, 4); }
QRect CPanelLayout::KeyRect(int n) { return Cell(kKeysCard, 8, n - 1, 34, 6); }

QRect CPanelLayout::MatrixRect() { return {kMatrixCard.left() + 18, kMatrixCard.top() + 25, 58, 82}; }
QRect CPanelLayout::VoiceRect() { return {kMatrixCard.left() + 96, kMatrixCard.top() + 26, 142, 92}; }

QRect CPanelLayout::SeedDownRect() { return {kSeedCard.left() + 10, kSeedCard.top() + 24, 30, 32}; }
QRect CPanelLayout::SeedValueRect() { return {kSeedCard.left() + 44, kSeedCard.top() + 24, 104, 32}; }
QRect CPanelLayout::SeedUpRect() { return {kSeedCard.left() + 152, kSeedCard.top() + 24, 30, 32}; }
QRect CPanelLayout::SeedDiceRect() { return {kSeedCard.left() + 192, kSeedCard.top() + 24, 44, 32}; }

CPanelLayout::Hit CPanelLayout::HitTest(QPoint p)
{
    for (int i = 0; i < 3; ++i)
        if (kSpeed[i].contains(p))
            return static_cast<Hit>(HitRealTime + i);
    if (kNext.contains(p))
        return HitNext;
    if (kClose.contains(p))
        return HitClose;
    for (int n = 1; n <= 7; ++n)
        if (InputRect(n).contains(p))
            return static_cast<Hit>(HitInput1 + n - 1);
    for (int n = 1; n <= 8; ++n)
        if (KeyRect(n).contains(p))
            return static_cast<Hit>(HitKey1 + n - 1);
    if (SeedDownRect().contains(p))
        return HitSeedDown;
    if (SeedUpRect().contains(p))
        return HitSeedUp;
    if (SeedDiceRect().contains(p))
        return HitSeedDice;
    if (kResetFloor.contains(p))
        return HitResetFloor;
    return HitNone;
}

QRect CPanelLayout::Surface(QSize window)
{
    const double scale = std::min(double(window.width()) / kWidth, double(window.height()) / kHeight);
    const int w = int(std::lround(kWidth * scale)), h = int(std::lround(kHeight * scale));
    return {(window.width() - w) / 2, (window.height() - h) / 2, w, h};
}

QPoint CPanelLayout::ToDesign(QSize window, QPoint w)
{
    const QRect s = Surface(window);
    return {(w.x() - s.left()) * kWidth / std::max(1, s.width()),
            (w.y() - s.top()) * kHeight / std::max(1, s.height())};
}

QPoint CPanelLayout::ToWindow(QSize window, QPoint design)
{
    const QRect s = Surface(window);
    return {s.left() + design.x() * s.width() / kWidth, s.top() + design.y() * s.height() / kHeight};
}

QRect CPanelLayout::FirstPlace(const QRect& editor, const QRect& area, int keepClearBottom)
{
    // The largest panel, at most the design size, that fits `width` x `height` with its frame.
    auto fitted = [](int width, int height) {
        const double scale = std::min(
            {1.0, double(width - kFrameAllowance / 4) / kWidth, double(height - kFrameAllowance) / kHeight});
        return QSize(int(std::lround(kWidth * scale)), int(std::lround(kHeight * scale)));
    };
    const int besideLeft = editor.right() + 1 + kGap;
    const int besideTop = std::max(area.top(), editor.top());
    const QSize beside = fitted(area.right() + 1 - besideLeft, area.bottom() + 1 - besideTop);
    if (beside.width() * 2 >= kWidth && beside.height() * 2 >= kHeight)
        return {QPoint(besideLeft, besideTop), beside};
    const int top = std::clamp(keepClearBottom + 1, area.top(), area.bottom());
    const QSize size = fitted(area.width(), area.bottom() + 1 - top);
    return {QPoint(area.right() + 1 - size.width() - kFrameAllowance / 4, top), size};
}

} // namespace tovik
