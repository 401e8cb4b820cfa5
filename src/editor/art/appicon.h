#pragma once
// CAppIcon: the program's icon and the icon of its project files, drawn by code at every size
// the desktop asks for (the hicolor sizes 16 to 256). The program's icon is a short flow of
// chips in their family colours on the top bar's blue; a project file is a sheet of paper
// with two chips on it. Every straight edge falls on a whole pixel at every size, so the
// small icons stay sharp; only the rounded corners are smoothed.

#include <QIcon>
#include <QImage>
#include <QRect>

#include <array>

namespace tovik {

class CAppIcon {
public:
    enum class Kind { Application, Project };

    // The sizes a desktop's icon theme holds.
    static constexpr std::array<int, 8> kThemeSizes{16, 22, 24, 32, 48, 64, 128, 256};

    // Where the parts of one icon lie, in whole pixels of a size x size picture.
    struct Geometry {
        QRect ground; // the rounded square, or the sheet of paper
        int fold = 0; // the sheet's folded corner (0 on the program's icon)
        std::array<QRect, 3> chips; // top to bottom; a project's sheet shows the first two
        int chipCount = 3;
        int radius = 0; // of the ground's corners
    };

    static Geometry Layout(Kind kind, int size);
    // A size x size picture with a transparent surround.
    static QImage Render(Kind kind, int size);
    // The program's icon at the theme sizes, for the window.
    static QIcon WindowIcon();
};

} // namespace tovik
