#pragma once
// CHelpIcon: the help viewer's window icon, drawn by code: a white question mark on a
// round blue badge, in the look of the editor's buttons.

#include <QIcon>

namespace tovik {

class CHelpIcon {
public:
    static QIcon Make();
};

} // namespace tovik
