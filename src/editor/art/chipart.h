#pragma once
// CChipArt: paints the chip pictures of the bitmap bank (every kind's picture, the closing
// markers, the IF and its marker, the connector, the expand icons) in design pixels.
// The artwork registry calls these to render a picture at whatever device size it needs.

class QPainter;

namespace tovik {

class CChipArt {
public:
    // Registers every chip picture with the registry.
    static void RegisterAll();

    // The painters themselves, each for a painter already scaled to the picture's size.
    static void PaintChip(QPainter& p, int kind); // 82 x 56
    static void PaintIf(QPainter& p); // 174 x 45
    static void PaintIfEnd(QPainter& p); // 173 x 20
    static void PaintMarker(QPainter& p, int kind, bool opaque); // 82 x 26
    static void PaintConnector(QPainter& p); // 41 x 6
    static void PaintExpandIcon(QPainter& p, int family, bool expanded, int w, int h);
};

} // namespace tovik
