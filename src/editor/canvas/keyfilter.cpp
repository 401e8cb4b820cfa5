/*
 * Filter decides what happens to one key press. eventFilter applies that decision to the press,
 * the release and the shortcut-override events of each object it watches, and passes every other
 * event to QObject.
 */
#include "keyfilter.h"

#include <QKeyEvent>

namespace tovik {

CKeyFilter::CKeyFilter(std::function<void()> onExit, QObject* parent)
    : QObject(parent), m_onExit(std::move(onExit))
{}

bool CKeyFilter::Filter(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F4 && (modifiers & Qt::AltModifier)) {
        if (m_onExit)
            m_onExit();
        return true;
    }
    // Space, Return and Enter report true so their presses are swallowed; any other key returns
    // false and goes on.
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool CKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Filter(key->key(), key->modifiers()))
            return true;
    } else if (event->type() == QEvent::KeyRelease) {
        // A button clicks on the release of Space, so that is swallowed too.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
    } else if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override without consuming it makes Alt+F4 arrive as an ordinary key press
        // rather than a shortcut, and that press reaches Filter, which runs the exit command.
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::AltModifier)) {
            event->accept();
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tovik
