#include "skinbutton.h"

#include <QPainter>

#include "dialogart.h"

namespace tovik {

CSkinButton::CSkinButton(const QString& caption, QWidget* parent) : QPushButton(parent), m_caption(caption)
{
    setAccessibleName(caption);
    setObjectName(caption);
    setCursor(Qt::PointingHandCursor);
    QSize size = CDialogArt::Instance().Size(caption + QLatin1Char('U'));
    if (size.isValid())
        setFixedSize(size);
}

void CSkinButton::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

QString CSkinButton::FaceName() const { return m_caption + (isDown() ? QLatin1Char('D') : QLatin1Char('U')); }

QSize CSkinButton::sizeHint() const
{
    QSize size = CDialogArt::Instance().Size(m_caption + QLatin1Char('U'));
    return size.isValid() ? size : QPushButton::sizeHint();
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    QPixmap face = CDialogArt::Instance().Pixmap(FaceName(), devicePixelRatioF());
    if (face.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, face);
}

} // namespace tovik
