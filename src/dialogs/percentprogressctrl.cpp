#include "percentprogressctrl.h"

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include "dialoglook.h"

namespace tovik {

CPercentProgressCtrl::CPercentProgressCtrl(QWidget* parent) : QWidget(parent)
{
    // The paint covers every pixel; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("progress"));
}

int CPercentProgressCtrl::BarWidthFor(int lower, int upper, int position, int clientWidth)
{
    if (upper == lower)
        return 0;
    const double part = double(position - lower) / double(upper - lower);
    return static_cast<int>(part * clientWidth);
}

QString CPercentProgressCtrl::PercentText(int barWidth, int clientWidth)
{
    if (barWidth <= 1 || clientWidth <= 0)
        return {};
    const int percent = static_cast<int>(double(barWidth) / double(clientWidth) * 100.0);
    return QStringLiteral("%1%").arg(percent);
}

int CPercentProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    return m_upper;
}

int CPercentProgressCtrl::SetPos(int position)
{
    const int previous = m_position;
    m_position = position;
    const int barWidth = BarWidthFor(m_lower, m_upper, m_position, width());
    if (barWidth != m_barWidth) {
        m_barWidth = barWidth;
        repaint();
    }
    return previous;
}

QColor CPercentProgressCtrl::BarColour() const
{
    return m_barColour == kDefaultColour ? palette().color(QPalette::Highlight) : QColor(m_barColour);
}

QColor CPercentProgressCtrl::BackgroundColour() const
{
    return m_backgroundColour == kDefaultColour ? palette().color(QPalette::Button)
                                                : QColor(m_backgroundColour);
}

void CPercentProgressCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_barWidth = BarWidthFor(m_lower, m_upper, m_position, width());
}

void CPercentProgressCtrl::paintEvent(QPaintEvent*)
{
    ++m_paintCount;
    const QColor bar = BarColour();
    const QColor background = BackgroundColour();
    const int w = width(), h = height();
    const int filled = qBound(0, m_barWidth, w);
    const QRect all(0, 0, w, h);
    const QRect done(0, 0, filled, h);
    const QRect rest(filled, 0, w - filled, h);

    // Painted off-screen first, then shown in one step.
    QPixmap frame(size() * devicePixelRatioF());
    frame.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter p(&frame);
        p.fillRect(done, bar);
        p.fillRect(rest, background);
        const QString text = PercentText(m_barWidth, w);
        if (!text.isEmpty()) {
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setFont(CDialogLook::Face(qMax(9, h * 11 / 20)));
            p.setClipRect(done);
            p.setPen(background);
            p.drawText(all, Qt::AlignCenter | Qt::TextSingleLine, text);
            p.setClipRect(rest);
            p.setPen(bar);
            p.drawText(all, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
    }
    QPainter out(this);
    out.drawPixmap(0, 0, frame);
}

} // namespace tovik
