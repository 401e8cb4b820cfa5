#pragma once
// CTrayGeometry: every pixel rule of the palette in design pixels (the 1024 x 768 surface),
// as plain functions so hit tests, scrolling and drawing share one source of numbers and
// can be checked without a window. Pages are numbered 1 (Functions) to 5 (IF Else).
// Rectangles hold their right and bottom edges exclusively.

#include "core/rect.h"
#include "trayviewexport.h"

namespace tovik {

class TRAYVIEW_EXPORT CTrayGeometry {
public:
    static constexpr int kPages = 5;
    static constexpr int kSlots = 5; // items visible at once
    static constexpr int kTabWidth = 98, kTabHeight = 42;
    static constexpr int kItemWidth = 83, kItemHeight = 41;
    static constexpr int kThumbWidth = 9, kThumbHeight = 25;
    static constexpr int kDrawPitch = 43; // slots are drawn 43 apart...
    static constexpr int kHitPitch = 42; // ...but answer clicks 42 apart
    static constexpr int kTrackLength = 223;
    static constexpr int kScrollRange = 185; // arrow and wheel steps share this range
    static constexpr int kDragRange = 175; // a thumb drag maps this range onto the items
    static constexpr int kStripX = 122;

    static constexpr CPoint BackgroundOrigin() { return {25, 70}; }
    static constexpr CPoint BackgroundSize() { return {114, 674}; }

    // Top of the tab of page k while page p is open: the tabs below the open page sit
    // under its panel.
    static constexpr int TabTop(int k, int p) { return 85 + 44 * (k - 1) + (k > p ? 223 : 0); }
    static constexpr CRect TabRect(int k, int p)
    {
        return {34, TabTop(k, p), 34 + kTabWidth, TabTop(k, p) + kTabHeight};
    }

    static constexpr CPoint PanelOrigin(int p) { return {34, 126 + 44 * (p - 1)}; }
    // y0: the top of the items column and of the scroll track of the open page.
    static constexpr int ItemsTop(int p) { return 132 + 44 * (p - 1); }
    static constexpr CPoint SlotOrigin(int p, int s) { return {39, ItemsTop(p) + kDrawPitch * s}; }
    // The click rectangle of slot s, 1 to 5.
    static constexpr CRect SlotHitRect(int p, int s)
    {
        int top = ItemsTop(p) + kHitPitch * (s - 1);
        return {39, top, 122, top + 41};
    }

    static constexpr CRect UpArrowRect(int p) { return {122, ItemsTop(p), 134, ItemsTop(p) + 15}; }
    static constexpr CRect DownArrowRect(int p) { return {122, ItemsTop(p) + 200, 134, ItemsTop(p) + 215}; }
    static constexpr int TrackTop(int p) { return ItemsTop(p); }
    static constexpr int TrackBottom(int p) { return ItemsTop(p) + kTrackLength; }
    static constexpr CRect ThumbRectAt(int top)
    {
        return {kStripX, top, kStripX + kThumbWidth, top + kThumbHeight};
    }

    // How far the thumb moves per item scrolled by an arrow or the wheel; only for pages
    // that can scroll (more than five items).
    static constexpr int ScrollStep(int itemCount) { return kScrollRange / (itemCount - kSlots); }
    // Thumb top after an arrow or wheel step left `firstItem` in the top slot.
    static constexpr int ThumbTopFor(int p, int firstItem, int itemCount)
    {
        return itemCount > kSlots ? ItemsTop(p) + firstItem * ScrollStep(itemCount) : ItemsTop(p);
    }

    static constexpr CRect TrashRect() { return {38, 638, 125, 726}; }

    // Where a user function's name is written on its button, whose slot top is `top`:
    // first the dark shadow, then the white text one pixel up and left.
    static constexpr CRect NameShadowRect(int top) { return {42, top + 14, 121, top + 62}; }
    static constexpr CRect NameRect(int top) { return {41, top + 13, 120, top + 61}; }
};

} // namespace tovik
