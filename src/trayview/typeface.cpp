#include "typeface.h"

namespace tovik {

QStringList CTypeFace::Families()
{
    return {QStringLiteral("Comfortaa"), QStringLiteral("NanumSquareRound"), QStringLiteral("NanumGothic")};
}

QFont CTypeFace::Rounded(qreal pixelSize, bool bold)
{
    QFont f;
    f.setFamilies(Families());
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace tovik
