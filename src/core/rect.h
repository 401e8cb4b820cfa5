#pragma once
// Integer geometry of the design surface: points and rectangles in logical pixels.
// A rectangle holds its right and bottom edges exclusively, as hit tests expect.
// An "empty" rectangle in the layout sense is one whose four coordinates are all 0.

namespace tovik {

struct CPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CRect&) const = default;

    // True only for (0, 0, 0, 0): the layout's "stay where you are".
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // True when the two rectangles share at least one pixel.
    bool Intersects(const CRect& o) const
    {
        int l = left > o.left ? left : o.left;
        int r = right < o.right ? right : o.right;
        int t = top > o.top ? top : o.top;
        int b = bottom < o.bottom ? bottom : o.bottom;
        return l < r && t < b;
    }
    CRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    void MoveBy(int dx, int dy) { *this = Moved(dx, dy); }
};

} // namespace tovik
