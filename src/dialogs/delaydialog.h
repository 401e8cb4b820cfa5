#pragma once
// CDelayDialog: a time in seconds, 0.0 to 25.0 with one decimal, for DELAY (m_tenths) and
// for RAND (m_time). Plus and minus beside the box step by 0.1 on a press; held down, they
// repeat in steps of 0.5 every 100 ms after the first 200 ms. OK takes a typed value from
// 0 to 25 only; anything else keeps the dialog open.

#include <QRect>
#include <QTimer>

#include "propertydialog.h"

class QLineEdit;

namespace tovik {

class CPictureControl;

class CDelayDialog : public CPropertyDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTenths = 250;
    static constexpr int kStepDelay = 100; // ms before holding repeats, and between repeats

    explicit CDelayDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    void SetTenths(int tenths);
    int Tenths() const { return m_tenths; }
    double Seconds() const { return m_seconds; }
    QLineEdit* SecondsBox() const { return m_box; }
    CPictureControl* PlusPicture() const { return m_plus; }
    CPictureControl* MinusPicture() const { return m_minus; }

    // The leading decimal number of a text ("2.5s" is 2.5); 0 when it does not begin with one.
    static double LeadingNumber(const QString& text);

    static void RegisterPictures();

public slots:
    void accept() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Show();
    void Step(double by);
    void StopRepeat();

    QLineEdit* m_box = nullptr; // control 1076
    CPictureControl* m_plus = nullptr; // 1079
    CPictureControl* m_minus = nullptr; // 1081
    double m_seconds = 0;
    int m_tenths = 0;
    // The first 200 ms of a held press (timers 1 and 3), then the repeat (timers 2 and 4).
    QTimer m_holdTimer;
    QTimer m_repeatTimer;
    double m_repeatStep = 0;
};

} // namespace tovik
