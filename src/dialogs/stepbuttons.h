#pragma once
// CStepButtons: the minus and plus pictures beside a number box (delay, loop). A press steps
// the number once; held down, a picture repeats in steps five times as large every 100 ms
// after the first 200 ms, until the button is released or the pointer leaves both pictures.
// The pictures let presses through to the dialog, whose mouse events the buttons watch and
// whose cursor they set. The dialog owns the buttons and, through them, the pictures.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace tovik {

class CPictureControl;

class CStepButtons : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepDelay = 100; // ms before holding repeats, and between repeats
    static constexpr int kRepeatFactor = 5;

    // The pictures in the colours of palette page `page`, their top left corners given.
    CStepButtons(QWidget* dialog, int page, QPoint minusAt, QPoint plusAt);

    CPictureControl* Minus() const { return m_minus; }
    CPictureControl* Plus() const { return m_plus; }

signals:
    // -1 or +1 for a press, -5 or +5 for each repeat; the dialog keeps the number in range.
    void Stepped(int units);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool Over(QPoint at) const;
    void Stop();

    QWidget* m_dialog;
    CPictureControl* m_minus = nullptr;
    CPictureControl* m_plus = nullptr;
    // The first 200 ms of a held press, then the repeat.
    QTimer m_holdTimer;
    QTimer m_repeatTimer;
    int m_repeatUnits = 0;
};

} // namespace tovik
