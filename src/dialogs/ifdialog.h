#pragma once
// CIfDialog: the IF chip: its test is either an input port ("Sensor Port", ports 1 to 7)
// or a variable comparison ("Compare"). A press on a mode's frame (or its name) moves the
// tick there; the port list works in the first mode, the comparison in the second, and a
// click on the operator picture goes round the six comparisons in Compare mode only.

#include <QRect>

#include <vector>

#include "core/condition.h"
#include "core/variable.h"
#include "propertydialog.h"

namespace tovik {

class CConditionControls;
class CPictureControl;
class CSkinCombo;

class CIfDialog : public CPropertyDialog {
    Q_OBJECT
public:
    enum Mode { SensorPort = 0, Compare = 1 };
    // Where a press chooses a mode (the frames overlap in two rows, where Sensor Port wins).
    static constexpr QRect kSensorRect{QPoint(20, 60), QPoint(56, 96)};
    static constexpr QRect kCompareRect{QPoint(20, 95), QPoint(56, 131)};
    // The names beside the frames answer too.
    static constexpr QRect kSensorLabel{QPoint(57, 62), QPoint(134, 93)};
    static constexpr QRect kCompareLabel{QPoint(57, 99), QPoint(226, 129)};

    CIfDialog(const std::vector<CVariable>& variables, QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    Mode CurrentMode() const { return m_mode; }
    CSkinCombo* PortList() const { return m_port; }
    CPictureControl* CheckMark() const { return m_check; }
    CConditionControls* Condition() const { return m_controls; }

    static void RegisterPictures();

public slots:
    void accept() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ApplyMode(Mode mode);

    Mode m_mode = SensorPort;
    int m_portIndex = 0;
    CCondition m_condition;
    CSkinCombo* m_port = nullptr; // control 1066
    CPictureControl* m_check = nullptr; // 1052
    CConditionControls* m_controls = nullptr;
};

} // namespace tovik
