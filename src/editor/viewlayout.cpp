#include "viewlayout.h"

#include <cmath>

namespace tovik {

QRect CViewLayout::ButtonRect(Button b)
{
    static constexpr int x[ButtonCount] = {30, 670, 734, 798, 864, 934};
    return QRect(x[b], 7, 60, 60);
}

QRect CViewLayout::WordRect(Word w)
{
    // (left, top)-(right, bottom): File (140, 33)-(174, 48), RS232 (210, 33)-(270, 48),
    // Mode (308, 33)-(342, 48), Help (394, 33)-(428, 48).
    static constexpr int left[WordCount] = {140, 210, 308, 394};
    static constexpr int right[WordCount] = {174, 270, 342, 428};
    return QRect(QPoint(left[w], 33), QPoint(right[w] - 1, 47));
}

void CViewLayout::SetClient(QSize client)
{
    m_scaleX = float(client.width() - kWidth) / float(kWidth);
    m_scaleY = float(client.height() - kHeight) / float(kHeight);
}

QPoint CViewLayout::ToDesign(QPoint window) const
{
    return QPoint(int(float(window.x()) / (1 + m_scaleX)), int(float(window.y()) / (1 + m_scaleY)));
}

QPoint CViewLayout::ToWindow(QPoint design) const
{
    // Rounded up, so that the truncating way back lands on the same design pixel.
    auto up = [](int d, float scale) {
        int w = int(std::ceil(float(d) * (1 + scale)));
        while (w > 0 && int(float(w - 1) / (1 + scale)) == d)
            --w;
        while (int(float(w) / (1 + scale)) < d)
            ++w;
        return w;
    };
    return QPoint(up(design.x(), m_scaleX), up(design.y(), m_scaleY));
}

QRect CViewLayout::ControlRect(const QRect& d) const
{
    int x = int(float(d.x()) * (1 + m_scaleX));
    int y = int(float(d.y()) * (1 + m_scaleY));
    int w = int((m_scaleX / 2 + 1) * float(d.width()) + 0.5f);
    int h = int((m_scaleY / 2 + 1) * float(d.height()) + 0.5f);
    return QRect(x, y, w, h);
}

QRect CViewLayout::AreaRect(const QRect& d) const
{
    float sx = 1 + m_scaleX, sy = 1 + m_scaleY;
    int l = int(std::floor(float(d.left()) * sx));
    int t = int(std::floor(float(d.top()) * sy));
    int r = int(std::ceil(float(d.left() + d.width()) * sx));
    int b = int(std::ceil(float(d.top() + d.height()) * sy));
    return QRect(l, t, r - l, b - t);
}

} // namespace tovik
