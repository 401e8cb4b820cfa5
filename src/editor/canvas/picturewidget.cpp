/*
 * Draws the registry picture over the whole widget and turns a left press, then a left release
 * inside it, into clicked(), which is emitted only while the widget is enabled.
 */
#include "picturewidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "editor/art/artwork.h"

namespace tovik {

CPictureWidget::CPictureWidget(int picture, QWidget* parent) : QWidget(parent), m_picture(picture)
{
    // No system background is drawn, so with picture 0 the widget's area is left unpainted.
    setAttribute(Qt::WA_NoSystemBackground);
}

void CPictureWidget::SetPicture(int id)
{
    if (id == m_picture)
        return;
    m_picture = id;
    update();
}

void CPictureWidget::paintEvent(QPaintEvent*)
{
    if (m_picture == 0)
        return;
    QPainter p(this);
    CArtwork::Instance().Draw(p, m_picture, rect());
}

void CPictureWidget::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void CPictureWidget::mouseReleaseEvent(QMouseEvent* e)
{
    bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click && isEnabled())
        emit clicked();
}

} // namespace tovik
