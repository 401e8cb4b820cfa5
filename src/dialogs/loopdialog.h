#pragma once
// CLoopDialog: the LOOP chip: how many times its body runs, in the range of the chip-kind
// table (0 to 127), typed in a box that takes digits only or stepped with minus and plus
// (one on a press, five at a time while held, never beyond the range).

#include "core/chipkinds.h"
#include "propertydialog.h"

namespace tovik {

class CNumberBox;
class CStepButtons;

class CLoopDialog : public CPropertyDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCount = LimitsOf(ChipKind::Loop).max;

    explicit CLoopDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    CNumberBox* CountBox() const { return m_count; }
    CStepButtons* StepButtons() const { return m_steps; }
    int Count() const { return m_value; }

    static void RegisterPictures();

public slots:
    void accept() override;

private:
    void Step(int units);

    CNumberBox* m_count = nullptr; // control 1121
    CStepButtons* m_steps = nullptr;
    int m_value = 0;
};

} // namespace tovik
