#pragma once
// CTypeFace: the one type face of every picture and dialog of the program: the rounded
// Comfortaa, with NanumSquareRound and then NanumGothic for Korean text. The palette, the
// dialogs, the firmware updater and the editor's art all take their fonts here; the palette
// library carries it because it is the one they all link.

#include <QFont>
#include <QStringList>

#include "trayviewexport.h"

namespace tovik {

class TRAYVIEW_EXPORT CTypeFace {
public:
    // The families in the order they are tried for each character.
    static QStringList Families();
    // The face at a pixel size (at least 1), drawn smooth at every scale.
    static QFont Rounded(qreal pixelSize, bool bold = true);
};

} // namespace tovik
