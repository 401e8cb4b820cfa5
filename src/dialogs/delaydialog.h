#pragma once
// CDelayDialog: a time in seconds, 0.0 to 25.0 with one decimal, for DELAY (m_tenths) and
// for RAND (m_time), the range of the chip-kind table. Plus and minus beside the box step by
// 0.1 on a press; held down, they repeat in steps of 0.5. OK takes a typed value inside the
// range only; anything else keeps the dialog open and shows the range in red under the box
// until the text is a time the dialog takes.

#include "core/chipkinds.h"
#include "propertydialog.h"

class QLabel;
class QLineEdit;

namespace tovik {

class CPictureControl;
class CStepButtons;

class CDelayDialog : public CPropertyDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTenths = LimitsOf(ChipKind::Delay).max;
    static_assert(LimitsOf(ChipKind::Rand).min == LimitsOf(ChipKind::Delay).min &&
                  LimitsOf(ChipKind::Rand).max == kMaxTenths);

    explicit CDelayDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    void SetTenths(int tenths);
    int Tenths() const { return m_tenths; }
    double Seconds() const { return m_seconds; }
    QLineEdit* SecondsBox() const { return m_box; }
    CPictureControl* PlusPicture() const;
    CPictureControl* MinusPicture() const;
    // The range in red under the box, shown while a refused text stands.
    QLabel* RangeNote() const { return m_range; }

    // The leading decimal number of a text ("2.5s" is 2.5); 0 when it does not begin with one.
    static double LeadingNumber(const QString& text);

    static void RegisterPictures();

public slots:
    void accept() override;

private:
    void Show();
    void Step(double by);
    static bool InRange(double seconds);

    QLineEdit* m_box = nullptr; // control 1076
    CStepButtons* m_steps = nullptr; // pictures 1079 (plus) and 1081 (minus)
    QLabel* m_range = nullptr;
    bool m_refused = false; // OK refused the text; the range shows until it is mended
    double m_seconds = 0;
    int m_tenths = 0;
};

} // namespace tovik
