#pragma once
// Trayview: the chip palette at the left of the canvas: five accordion pages opened by
// their tabs, up to five item buttons per page with a scroll strip, the user functions on
// the Functions page and the trash at the foot. It has no window: the canvas view owns one
// Trayview, hands it the painter of its 1024 x 768 design surface to draw on, and asks it
// about mouse points. The palette owns its pictures and its copy of the function names;
// it never creates or removes functions on its own.
//
// Codes answered by Click: Nothing, Thumb (a thumb drag starts), a page code (a tab opened
// that page), anything else the palette code of an item slot (the page code plus the item's
// 1-based position; 1001 New, 1002 + i user function i, else the chip kind).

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
    // The palette codes Click answers besides the item codes (which are chip kinds on the
    // chip pages). The numbers are part of the palette code scheme.
    enum Code : int {
        Nothing = 0,
        Thumb = 1,
        FunctionsPage = 1000,
        ChipsPage = 2000,
        DelayPage = 3000,
        WhilePage = 4000,
        IfElsePage = 5000,
        NewFunction = 1001, // the New button; user function i is NewFunction + 1 + i
    };
    // A code that names a page: a tab was clicked.
    static constexpr bool IsPageCode(int code) { return code >= FunctionsPage && code % 1000 == 0; }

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
    // A left click: a tab opens its page, an item slot answers its code, an arrow scrolls
    // the page by one item, the thumb starts a drag (the thumb where it stands after an
    // arrow moved it). Returns the code of what was clicked.
    int Click(QPoint windowPoint);
    bool TrashHitTest(QPoint windowPoint) const;
    // What a click at the point would answer, without doing it: a tab's page code, the
    // code of a slot that shows an item, Thumb; Nothing elsewhere (also on the arrows).
    int CodeAt(QPoint windowPoint) const;
    // The trash lights up while a carried chip is over it (a drop there deletes).
    void SetTrashLit(bool lit) { m_trashLit = lit; }
    bool TrashLit() const { return m_trashLit; }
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

    // Read by the view: the number of items of the open page. An item code from Click
    // counts only when it is at most PageCode() / 1000 * 1000 + m_itemCount.
    int m_itemCount = 8;

    // State, for the view and the tests.
    int PageCode() const { return m_pageCode; }
    int OpenPage() const { return m_pageCode / 1000; }
    int FirstItem() const { return m_firstItem; }
    CRect ThumbRect() const { return m_thumbRect; }
    const QStringList& FunctionNames() const { return m_functionNames; }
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
    bool m_trashLit = false;
    float m_zoomX = 0.0f;
    float m_zoomY = 0.0f;
    std::vector<std::vector<int>> m_pages; // item pictures of the five pages
    std::unique_ptr<CTrayArt> m_art; // made on the first Draw
};

} // namespace tovik
