#pragma once
// CVoiceDialog: the voice chip (VOICE): the output port ("Port 1" to "Port 8") that
// drives the voice module.

#include <cstdint>

#include "propertydialog.h"

namespace tovik {

class CSkinCombo;

class CVoiceDialog : public CPropertyDialog {
    Q_OBJECT
public:
    explicit CVoiceDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    CSkinCombo* PortList() const { return m_port; }

    static void RegisterPictures();

private:
    CSkinCombo* m_port = nullptr; // control 1057
};

} // namespace tovik
