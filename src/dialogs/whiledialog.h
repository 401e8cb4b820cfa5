#pragma once
// CWhileDialog: the WHILE chip: repeat for ever (the infinity sign), or while a variable
// compares with a constant or another variable. A click on the operator picture goes round
// for ever and the six comparisons; for ever takes no variables.

#include <vector>

#include "core/condition.h"
#include "core/variable.h"
#include "propertydialog.h"

namespace tovik {

class CConditionControls;

class CWhileDialog : public CPropertyDialog {
    Q_OBJECT
public:
    CWhileDialog(const std::vector<CVariable>& variables, QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    CConditionControls* Condition() const { return m_controls; }

    static void RegisterPictures();

public slots:
    void accept() override;

private:
    CConditionControls* m_controls = nullptr;
    CCondition m_condition;
};

} // namespace tovik
