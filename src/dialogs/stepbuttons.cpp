#include "stepbuttons.h"

#include <QMouseEvent>
#include <QWidget>

#include "dialogbitmaps.h"
#include "skincontrols.h"

namespace tovik {

CStepButtons::CStepButtons(QWidget* dialog, int page, QPoint minusAt, QPoint plusAt)
    : QObject(dialog), m_dialog(dialog)
{
    m_minus = new CPictureControl(DialogBmp::Tinted(DialogBmp::Minus, page), minusAt, false, dialog);
    m_plus = new CPictureControl(DialogBmp::Tinted(DialogBmp::Plus, page), plusAt, false, dialog);
    // The dialog gets the presses; its tooltip handling still finds the pictures' tips.
    for (CPictureControl* c : {m_minus, m_plus})
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(kStepDelay);
    m_repeatTimer.setInterval(kStepDelay);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { m_repeatTimer.start(); });
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { emit Stepped(m_repeatUnits); });
    dialog->setMouseTracking(true);
    dialog->installEventFilter(this);
}

bool CStepButtons::Over(QPoint at) const
{
    return m_plus->geometry().contains(at) || m_minus->geometry().contains(at);
}

void CStepButtons::Stop()
{
    m_holdTimer.stop();
    m_repeatTimer.stop();
}

bool CStepButtons::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != m_dialog)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        if (m->button() != Qt::LeftButton || !Over(at))
            return false;
        const int sign = m_plus->geometry().contains(at) ? 1 : -1;
        m_repeatUnits = sign * kRepeatFactor;
        m_repeatTimer.stop();
        m_holdTimer.start();
        emit Stepped(sign);
        return true;
    }
    case QEvent::MouseButtonRelease: Stop(); return false;
    case QEvent::MouseMove: {
        const bool over = Over(static_cast<QMouseEvent*>(e)->position().toPoint());
        m_dialog->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (!over)
            Stop();
        return false;
    }
    default: return false;
    }
}

} // namespace tovik
