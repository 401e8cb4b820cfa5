#include "trayview.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "trayart.h"
#include "traygeometry.h"
#include "traypages.h"

namespace tovik {

using G = CTrayGeometry;

Trayview::Trayview()
{
    for (int p = 1; p <= G::kPages; ++p)
        m_pages.push_back(CTrayPages::Page(p).items);
    m_itemCount = static_cast<int>(m_pages[1].size());
}

Trayview::~Trayview() = default;

CTrayArt& Trayview::Art()
{
    // The pictures need a GUI application for their texts; hit tests must not, so the
    // pictures are made on the first drawing rather than at construction.
    if (!m_art)
        m_art = std::make_unique<CTrayArt>();
    return *m_art;
}

const std::vector<int>& Trayview::Items(int p) const { return m_pages.at(static_cast<size_t>(p - 1)); }

QPoint Trayview::ToDesign(QPoint w) const
{
    return {static_cast<int>(w.x() / (1.0f + m_zoomX)), static_cast<int>(w.y() / (1.0f + m_zoomY))};
}

// --- drawing ---

void Trayview::Draw(QPainter& target)
{
    Art().Draw(target, TrayBmp::Background, {G::BackgroundOrigin().x, G::BackgroundOrigin().y});
    if (m_trashLit)
        CTrayArt::PaintLitTrash(target, G::TrashRect());
    switch (OpenPage()) {
    case 1: DrawFunction(target); break;
    case 2: DrawChips(target); break;
    case 3: DrawDelay(target); break;
    case 4: DrawWhile(target); break;
    default: DrawIfElse(target); break;
    }
    DrawScrollBT(target);
}

void Trayview::DrawFunction(QPainter& target) { DrawPage(target, 1); }
void Trayview::DrawChips(QPainter& target) { DrawPage(target, 2); }
void Trayview::DrawDelay(QPainter& target) { DrawPage(target, 3); }
void Trayview::DrawWhile(QPainter& target) { DrawPage(target, 4); }
void Trayview::DrawIfElse(QPainter& target) { DrawPage(target, 5); }

void Trayview::DrawScrollBT(QPainter& target)
{
    Art().Draw(target, CTrayPages::Page(OpenPage()).thumb, {m_thumbRect.left, m_thumbRect.top});
}

void Trayview::DrawPage(QPainter& target, int p)
{
    CTrayArt& art = Art();
    const CTrayPage& page = CTrayPages::Page(p);
    for (int k = 1; k <= p; ++k) {
        const CTrayPage& tab = CTrayPages::Page(k);
        art.Draw(target, k == p ? tab.openTab : tab.closedTab, {34, G::TabTop(k, p)});
    }
    art.Draw(target, page.panel, {G::PanelOrigin(p).x, G::PanelOrigin(p).y});

    const std::vector<int>& items = m_pages[static_cast<size_t>(p - 1)];
    // The page drawn is the open one, so m_itemCount is its length; the guard only
    // protects against a caller drawing another page by hand.
    int shown = std::min({m_itemCount, G::kSlots, static_cast<int>(items.size()) - m_firstItem});
    for (int s = 0; s < shown; ++s) {
        int index = m_firstItem + s;
        CPoint at = G::SlotOrigin(p, s);
        art.Draw(target, items[static_cast<size_t>(index)], {at.x, at.y});
        if (p == 1 && index > 0 && index - 1 < m_functionNames.size()) {
            CRect shadow = G::NameShadowRect(at.y);
            CRect text = G::NameRect(at.y);
            // A name too long for the button even in small letters ends in dots rather than
            // running on under the scroll strip.
            const QFont font = CTrayArt::NameFont(m_functionNames[index - 1], text.Width());
            const QString name =
                QFontMetricsF(font).elidedText(m_functionNames[index - 1], Qt::ElideRight, text.Width() - 2);
            target.save();
            target.setRenderHint(QPainter::TextAntialiasing);
            target.setFont(font);
            const int flags = Qt::AlignHCenter | Qt::AlignTop;
            target.setPen(QColor(50, 50, 50));
            target.drawText(QRect(shadow.left, shadow.top, shadow.Width(), shadow.Height()), flags, name);
            target.setPen(Qt::white);
            target.drawText(QRect(text.left, text.top, text.Width(), text.Height()), flags, name);
            target.restore();
        }
    }
    for (int k = p + 1; k <= G::kPages; ++k)
        art.Draw(target, CTrayPages::Page(k).closedTab, {34, G::TabTop(k, p)});
}

// --- mouse ---

int Trayview::Click(QPoint windowPoint)
{
    const QPoint d = ToDesign(windowPoint);
    const CPoint c{d.x(), d.y()};
    const int p = OpenPage();

    for (int k = 1; k <= G::kPages; ++k) {
        // The open IF Else tab is the one tab that does not re-open its page.
        if (k == 5 && p == 5)
            continue;
        if (G::TabRect(k, p).Contains(c)) {
            OpenPageAt(k);
            return m_pageCode;
        }
    }
    for (int s = 1; s <= G::kSlots; ++s) {
        if (G::SlotHitRect(p, s).Contains(c)) {
            m_pageCode = p * 1000 + m_firstItem + s;
            return m_pageCode;
        }
    }
    if (G::UpArrowRect(p).Contains(c) && m_firstItem > 0)
        ScrollBy(-1);
    if (G::DownArrowRect(p).Contains(c) && m_firstItem < m_itemCount - G::kSlots)
        ScrollBy(+1);
    if (m_thumbRect.Contains(c)) {
        m_dragPoint = d;
        return Thumb;
    }
    return Nothing;
}

int Trayview::CodeAt(QPoint windowPoint) const
{
    const QPoint d = ToDesign(windowPoint);
    const CPoint c{d.x(), d.y()};
    const int p = OpenPage();
    for (int k = 1; k <= G::kPages; ++k)
        if (G::TabRect(k, p).Contains(c))
            return k * 1000;
    for (int s = 1; s <= G::kSlots; ++s)
        if (G::SlotHitRect(p, s).Contains(c))
            return m_firstItem + s <= m_itemCount ? p * 1000 + m_firstItem + s : Nothing;
    return m_thumbRect.Contains(c) ? Thumb : Nothing;
}

bool Trayview::TrashHitTest(QPoint windowPoint) const
{
    const QPoint d = ToDesign(windowPoint);
    return G::TrashRect().Contains({d.x(), d.y()});
}

void Trayview::OnMouseMove(unsigned /*flags*/, QPoint point)
{
    if (m_itemCount <= G::kSlots)
        return;
    const int p = OpenPage();
    const int t = G::TrackTop(p);
    const int b = G::TrackBottom(p);
    int top;
    if (point.y() <= t)
        top = t;
    else if (point.y() >= b)
        top = b - G::kThumbHeight;
    else
        top = m_thumbRect.top + (point.y() - m_dragPoint.y());
    if (top <= t)
        top = t;
    else if (top + G::kThumbHeight >= b - 15)
        top = b - 15 - G::kThumbHeight;
    m_thumbRect = G::ThumbRectAt(top);
    m_dragPoint = point;
    // At the lowest thumb place a long list would map past its end.
    m_firstItem = std::min(((top - t) * (m_itemCount - G::kSlots)) / G::kDragRange, m_itemCount - G::kSlots);
}

bool Trayview::OnMouseWheel(unsigned /*flags*/, short delta, QPoint /*point*/)
{
    if (delta > 0 && m_firstItem > 0)
        ScrollBy(-1);
    else if (delta < 0 && m_firstItem < m_itemCount - G::kSlots)
        ScrollBy(+1);
    return true;
}

void Trayview::RePositionChip(float zoomX, float zoomY)
{
    m_zoomX = zoomX;
    m_zoomY = zoomY;
}

// --- pages and scrolling ---

void Trayview::OpenPageAt(int p)
{
    m_pageCode = p * 1000;
    m_firstItem = 0;
    m_thumbRect = G::ThumbRectAt(G::ItemsTop(p));
    m_itemCount = static_cast<int>(m_pages[static_cast<size_t>(p - 1)].size());
}

void Trayview::ScrollBy(int items)
{
    m_firstItem += items;
    PlaceThumb();
}

void Trayview::PlaceThumb()
{
    m_thumbRect = G::ThumbRectAt(G::ThumbTopFor(OpenPage(), m_firstItem, m_itemCount));
}

// --- user functions ---

void Trayview::AddNewFunction(const QString& name)
{
    m_functionNames.append(name);
    m_pages[0].push_back(TrayBmp::UserFunction);
    RefreshFunctionCount();
}

void Trayview::DeleteFunction(int n)
{
    if (n < 1 || n > m_functionNames.size())
        return;
    RemoveFunctionAt(n - 1);
}

void Trayview::DeleteFunction(const QString& name)
{
    int index = m_functionNames.indexOf(name);
    if (index >= 0)
        RemoveFunctionAt(index);
    else
        RefreshFunctionCount();
}

void Trayview::RemoveFunctionAt(int index)
{
    m_functionNames.removeAt(index);
    m_pages[0].erase(m_pages[0].begin() + index + 1);
    RefreshFunctionCount();
}

void Trayview::RefreshFunctionCount()
{
    if (OpenPage() != 1)
        return;
    m_itemCount = static_cast<int>(m_pages[0].size());
    // A shorter list must not leave empty slots at the top of a scrolled page.
    int last = std::max(0, m_itemCount - G::kSlots);
    if (m_firstItem > last) {
        m_firstItem = last;
        PlaceThumb();
    }
}

} // namespace tovik
