#include "propertydialog.h"

#include <QHelpEvent>
#include <QToolTip>

#include "skinbutton.h"

namespace tovik {

CPropertyDialog::CPropertyDialog(int background, int page, QWidget* parent)
    : CSkinDialog(background, parent), m_page(page)
{
    m_ok = AddButton(QStringLiteral("OK"), QPoint());
    m_cancel = AddButton(QStringLiteral("Cancel"), QPoint());
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    PlaceButtons();
}

void CPropertyDialog::PlaceButtons(int y)
{
    const int gap = 8;
    const int width = m_ok->width() + gap + m_cancel->width();
    const int left = (this->width() - width) / 2;
    if (y < 0)
        y = height() - m_ok->height() - 10;
    PlaceButtonsAt(QPoint(left, y), QPoint(left + m_ok->width() + gap, y));
}

void CPropertyDialog::PlaceButtonsAt(QPoint ok, QPoint cancel)
{
    m_ok->move(ok);
    m_cancel->move(cancel);
}

QString CPropertyDialog::TipAt(QPoint at) const
{
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->testAttribute(Qt::WA_TransparentForMouseEvents) &&
            child->geometry().contains(at) && !child->toolTip().isEmpty())
            return child->toolTip();
    for (const auto& [area, text] : m_tips)
        if (area.contains(at))
            return text;
    return {};
}

bool CPropertyDialog::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = TipAt(help->pos());
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
    }
    return CSkinDialog::event(e);
}

} // namespace tovik
