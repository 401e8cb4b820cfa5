#pragma once
// CComPortDlg: the serial port settings: a list of the ports "Com 1" to "Com10", each with
// the device it stands for on this machine, then "Virtual robot" (port 0, the robot built
// into the editor), and a check box that asks for an automatic
// search of all ten ports instead. Opens on the port in force with the box clear; OK takes
// the chosen port. The caller decides what happens with the answer (close, open or search,
// and the settings file). With SetWhy, a Why? button has the caller tell why the robot on
// the chosen port is not heard (and offer the fix); the dialog stays open meanwhile.

#include <QString>
#include <QStringList>
#include <functional>

#include "skindialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tovik {

namespace DialogBmp {
constexpr int ComPort = 202; // 240 x 196
} // namespace DialogBmp

class CComPortDlg : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr int kPorts = 10;
    // The list's last item: the editor's virtual robot, port 0.
    static constexpr int kVirtualRobotPort = 0;
    static constexpr const char* kVirtualRobot = "Virtual robot";

    // `devices` holds, for port n at index n - 1, the device it stands for (empty: none).
    CComPortDlg(int comPort, const QStringList& devices, QWidget* parent = nullptr);

    // "Com 1" ... "Com10".
    static QString PortName(int port);

    // After OK: the chosen port (1..10, or 0 for the virtual robot); before, the port it
    // opened on.
    int ComPort() const { return m_comPort; }
    bool AutoSearch() const { return m_autoSearch; }

    // What the Why? button does for the chosen port; the button is shown once this is set.
    void SetWhy(std::function<void(int port)> why);
    QPushButton* WhyButton() const { return m_why; }

    QComboBox* PortList() const { return m_list; }
    QCheckBox* AutoSearchBox() const { return m_autoBox; }
    CSkinButton* OkButton() const { return m_ok; }
    CSkinButton* CancelButton() const { return m_cancel; }

public slots:
    void accept() override;

private:
    int m_comPort;
    bool m_autoSearch = false;
    QComboBox* m_list = nullptr;
    QCheckBox* m_autoBox = nullptr;
    CSkinButton* m_ok = nullptr;
    CSkinButton* m_cancel = nullptr;
    QPushButton* m_why = nullptr;
    std::function<void(int)> m_whyText;
};

} // namespace tovik
