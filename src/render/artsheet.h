#pragma once
// CArtSheet: one picture that shows every registered picture with its number, at a chosen
// magnification. Used to look the artwork over and for the documentation.

#include <QImage>

namespace tovik {

class CArtSheet {
public:
    static QImage Render(qreal scale);
};

} // namespace tovik
