#pragma once
// CRemoconDialog: the remote-control chip (REMOCON): the input port of the receiver
// ("Port 1" to "Port 7") and which of the five keys the chip tests. The keys sit on a game
// pad; a click on a key turns it on (lit, tested) or off.

#include <array>
#include <cstdint>

#include "propertydialog.h"

namespace tovik {

class CPictureControl;
class CSkinCombo;

class CRemoconDialog : public CPropertyDialog {
    Q_OBJECT
public:
    explicit CRemoconDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    uint8_t KeyMask() const;
    CSkinCombo* PortList() const { return m_port; }
    // Key k (1..5).
    CPictureControl* Key(int k) const { return m_keys[k - 1]; }

    static void RegisterPictures();

private:
    void ShowKey(int index);

    CSkinCombo* m_port = nullptr; // control 1063
    std::array<CPictureControl*, 5> m_keys{}; // 1110, 1111, 1113, 1114, 1112
    std::array<bool, 5> m_flags{};
};

} // namespace tovik
