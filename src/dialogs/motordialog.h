#pragma once
// CMotorDialog: the DC motor chip (DIRECTION). Four columns, one per motor (Motor 1 on
// ports 1 and 2 ... Motor 4 on ports 7 and 8): a check box that says whether the chip
// drives the motor, an up arrow (forward) and a down arrow (backward) of which the pressed
// one is the direction, and a speed list 0 to 15. A motor that is not driven keeps its
// direction bit and its speed; only its enable bit is cleared.

#include <array>
#include <cstdint>

#include "propertydialog.h"

namespace tovik {

class CPictureControl;
class CSkinCheck;
class CSkinCombo;

class CMotorDialog : public CPropertyDialog {
    Q_OBJECT
public:
    explicit CMotorDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    void Set(uint8_t enableMask, uint8_t reverseMask, const std::array<uint8_t, 4>& speeds);
    uint8_t EnableMask() const { return m_enableMask; }
    uint8_t ReverseMask() const { return m_reverseMask; }
    std::array<uint8_t, 4> Speeds() const;

    CSkinCheck* EnableBox(int motor) const { return m_enable[motor]; }
    CPictureControl* Forward(int motor) const { return m_forward[motor]; }
    CPictureControl* Backward(int motor) const { return m_backward[motor]; }
    CSkinCombo* SpeedList(int motor) const { return m_speed[motor]; }

    static void RegisterPictures();

private:
    void Refresh();
    void SetDirection(int motor, bool backward);

    uint8_t m_enableMask = 0;
    uint8_t m_reverseMask = 0;
    std::array<CSkinCheck*, 4> m_enable{};
    std::array<CPictureControl*, 4> m_forward{};
    std::array<CPictureControl*, 4> m_backward{};
    std::array<CSkinCombo*, 4> m_speed{};
};

} // namespace tovik
