#include "skindialog.h"

#include <QPainter>
#include <QScreen>

#include "dialogart.h"
#include "dialoglook.h"
#include "skinbutton.h"

namespace tovik {

CSkinDialog::CSkinDialog(int background, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_background(background)
{
    setModal(true);
    setFont(CDialogLook::Face(12, false));
    QSize size = CDialogArt::Instance().Size(background);
    if (size.isValid())
        setFixedSize(size);
}

CSkinButton* CSkinDialog::AddButton(const QString& caption, QPoint at)
{
    auto* button = new CSkinButton(caption, this);
    button->move(at);
    return button;
}

void CSkinDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, CDialogArt::Instance().Pixmap(m_background, devicePixelRatioF()));
}

void CSkinDialog::showEvent(QShowEvent* event)
{
    // Centred over the main window (or the screen when there is none).
    QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace tovik
