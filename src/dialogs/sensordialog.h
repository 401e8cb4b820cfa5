#pragma once
// CSensorDialog: the IR sensor and contact switch chips (IR_SENSOR, CONTACT_SW): the input
// port ("Port 1" to "Port 7") and whether the body runs on "ON" or on "OFF". One dialog for
// both; only the picture (its title) differs.

#include "propertydialog.h"

namespace tovik {

class CSkinCombo;

class CSensorDialog : public CPropertyDialog {
    Q_OBJECT
public:
    // `kind` is IR_SENSOR or CONTACT_SW.
    explicit CSensorDialog(int kind, QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    CSkinCombo* PortList() const { return m_port; }
    CSkinCombo* StateList() const { return m_state; }

    static void RegisterPictures();

private:
    CSkinCombo* m_port = nullptr; // control 1063
    CSkinCombo* m_state = nullptr; // control 1115
};

} // namespace tovik
