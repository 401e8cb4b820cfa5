#pragma once
// CFirmwareController: the firmware updater's host, owned by the view. MODE_ROBOT of the
// Mode popup asks it to run the wizard (Dlg_Tab of the library Osflash): while the wizard
// is open the link hands every received chunk to it instead of its own protocol, and the
// wizard's bytes go out through the link, each followed by a 1 ms pause. The controller
// owns the wizard only while it runs; it never shows anything itself but the wizard.

#include <QString>

class QWidget;

namespace tovik {

class CRobotLink;
class Dlg_Tab;

class CFirmwareController {
public:
    explicit CFirmwareController(CRobotLink& link) : m_link(link) {}

    // Runs the wizard modally over `parent` when the port is open and no download runs.
    // Returns the message to show instead ("통신포트를 사용할 수 없습니다!" when the port
    // is closed), or nothing.
    QString RunUpdater(QWidget* parent);

    // While the wizard runs: received bytes go to it.
    bool FirmwareMode() const { return m_firmwareMode; }
    Dlg_Tab* FirmwareDialog() const { return m_firmwareDialog; }

private:
    CRobotLink& m_link;
    Dlg_Tab* m_firmwareDialog = nullptr;
    bool m_firmwareMode = false;
};

} // namespace tovik
