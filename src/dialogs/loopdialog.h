#pragma once
// CLoopDialog: the LOOP chip: how many times its body runs, 0 to 127, typed in a box that
// takes digits only.

#include "core/chipkinds.h"
#include "propertydialog.h"

namespace tovik {

class CNumberBox;

class CLoopDialog : public CPropertyDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCount = LimitsOf(ChipKind::Loop).max;

    explicit CLoopDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    CNumberBox* CountBox() const { return m_count; }
    int Count() const { return m_value; }

    static void RegisterPictures();

public slots:
    void accept() override;

private:
    CNumberBox* m_count = nullptr; // control 1121
    int m_value = 0;
};

} // namespace tovik
