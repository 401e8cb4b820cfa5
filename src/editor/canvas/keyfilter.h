#pragma once
// CKeyFilter: the keyboard filter of the editor window, applied before a key reaches the
// view or one of its top-bar controls: Alt+F4 runs the EXIT command and is consumed; Space
// and Enter are consumed (so no focused button is pressed by them); everything else goes on.

#include <QObject>

#include <functional>

namespace tovik {

class CKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit CKeyFilter(std::function<void()> onExit, QObject* parent = nullptr);

    // Whether the filter consumes this key press (and, for Alt+F4, runs the EXIT command).
    bool Filter(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onExit;
};

} // namespace tovik
