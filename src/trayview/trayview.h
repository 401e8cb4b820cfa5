#pragma once
// Trayview: the chip palette at the left of the canvas: five accordion pages opened by
// their tabs, up to five item buttons per page with a scroll strip, the user functions on
// the Functions page and the trash at the foot. It has no window: the canvas view owns one
// Trayview, hands it the painter of its 1024 x 768 design surface to draw on, and asks it
// about mouse points. The palette owns its pictures and its copy of the function names;
// it never creates or removes functions on its own.
//
// Codes answered by MouseHitTest: 0 nothing, 1 a thumb drag starts, 1000 to 5000 a tab
// opened that page, anything else the palette code of an item slot (the page code plus the
// item's 1-based position; 1001 New, 1002 + i user function i, else the chip kind).

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "core/rect.h"
#include "trayviewexport.h"

class QPainter;

namespace tovik {

class CTrayArt;

class TRAYVIEW_EXPORT Trayview {
public:
    Trayview();
    ~Trayview();
    Trayview(const Trayview&) = delete;
    Trayview& operator=(const Trayview&) = delete;

    // Drawing, onto a painter in design coordinates (it may be scaled to the window).
    void Draw(QPainter& target);
    void DrawFunction(QPainter& target);
    void DrawChips(QPainter& target);
    void DrawDelay(QPainter& target);
    void DrawWhile(QPainter& target);
    void DrawIfElse(QPainter& target);
    void DrawScrollBT(QPainter& target);

    // Mouse, with points in window pixels (mapped by the stretch factors) unless noted.
    int MouseHitTest(QPoint windowPoint);
    bool TrashHitTest(QPoint windowPoint) const;
    // During a thumb drag; the point is already in design pixels.
    void OnMouseMove(unsigned flags, QPoint designPoint);
    // One item up for a positive delta, down for a negative one; always true.
    bool OnMouseWheel(unsigned flags, short delta, QPoint point);
    // The view's stretch factors minus one: (width - 1024) / 1024, (height - 768) / 768.
    void RePositionChip(float zoomX, float zoomY);

    // The user functions, in palette order.
    void AddNewFunction(const QString& name);
    // n is 1-based; an n out of range removes nothing.
    void DeleteFunction(int n);
    // Removes the first function with exactly this name (case counts).
    void DeleteFunction(const QString& name);

    // Read by the view: the number of items of the open page. An item code from
    // MouseHitTest counts only when it is at most PageCode() / 1000 * 1000 + m_itemCount.
    int m_itemCount = 8;

    // State, for the view and the tests.
    int PageCode() const { return m_pageCode; }
    int OpenPage() const { return m_pageCode / 1000; }
    int FirstItem() const { return m_firstItem; }
    CRect ThumbRect() const { return m_thumbRect; }
    QPoint DragPoint() const { return m_dragPoint; }
    const QStringList& FunctionNames() const { return m_functionNames; }
    float ZoomX() const { return m_zoomX; }
    float ZoomY() const { return m_zoomY; }
    // The picture numbers of the items of page p (1 to 5), in palette order.
    const std::vector<int>& Items(int p) const;
    // A window point in design pixels, as the hit tests see it.
    QPoint ToDesign(QPoint windowPoint) const;

private:
    void DrawPage(QPainter& target, int p);
    void OpenPageAt(int p);
    void ScrollBy(int items);
    void PlaceThumb();
    void RefreshFunctionCount();
    void RemoveFunctionAt(int index);
    CTrayArt& Art();

    QStringList m_functionNames;
    int m_pageCode = 2000;
    int m_firstItem = 0;
    CRect m_thumbRect{122, 176, 131, 201};
    QPoint m_dragPoint;
    float m_zoomX = 0.0f;
    float m_zoomY = 0.0f;
    std::vector<std::vector<int>> m_pages; // item pictures of the five pages
    std::unique_ptr<CTrayArt> m_art; // made on the first Draw
};

} // namespace tovik
