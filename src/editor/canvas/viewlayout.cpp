#include "viewlayout.h"

#include <algorithm>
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
    m_client = client;
    // Each ratio computed as it always was, so a 4:3 window gets exactly the old factor.
    const float sx = float(client.width() - kWidth) / float(kWidth);
    const float sy = float(client.height() - kHeight) / float(kHeight);
    m_scale = std::min(sx, sy);
    const int surfaceWidth = int(std::lround(float(kWidth) * (1 + m_scale)));
    m_origin = QPoint(std::max(0, (client.width() - surfaceWidth) / 2), 0);
}

QRect CViewLayout::SurfaceRect() const
{
    const float f = 1 + m_scale;
    return QRect(m_origin, QSize(int(std::lround(kWidth * f)), int(std::lround(kHeight * f))));
}

QPoint CViewLayout::ToDesign(QPoint window) const
{
    const QPoint s = ToSurface(window);
    return QPoint(int(float(s.x()) / (1 + m_scale)), int(float(s.y()) / (1 + m_scale)));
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
    return m_origin + QPoint(up(design.x(), m_scale), up(design.y(), m_scale));
}

QRect CViewLayout::ControlRect(const QRect& d) const
{
    int x = int(float(d.x()) * (1 + m_scale));
    int y = int(float(d.y()) * (1 + m_scale));
    // Grown by half the scale on a big screen, shrunk by all of it on a small one, so
    // neighbours never overlap and the last one stays inside the window.
    const float grow = m_scale < 0 ? m_scale : m_scale / 2;
    int w = int((grow + 1) * float(d.width()) + 0.5f);
    int h = int((grow + 1) * float(d.height()) + 0.5f);
    return QRect(m_origin + QPoint(x, y), QSize(w, h));
}

QRect CViewLayout::AreaRect(const QRect& d) const
{
    const float f = 1 + m_scale;
    int l = int(std::floor(float(d.left()) * f));
    int t = int(std::floor(float(d.top()) * f));
    int r = int(std::ceil(float(d.left() + d.width()) * f));
    int b = int(std::ceil(float(d.top() + d.height()) * f));
    return QRect(l, t, r - l, b - t).translated(m_origin);
}

} // namespace tovik
