#pragma once
// CComPortDlg: the serial port settings: a list of the ports "Com 1" to "Com10", each with
// the device it stands for on this machine, then "Virtual robot" (port 0, the robot built
// into the editor), a line saying what stands behind the chosen port (a USB adapter with
// its chip and USB id, a simulated robot, nothing), a check box that asks for an automatic
// search of all ten ports instead, and one that keeps the chosen port on its USB socket
// (its /dev/serial/by-path name, offered when it has one). Opens on the port in force with
// the search box clear; OK takes the chosen port. The caller decides what happens with the
// answer (close, open or search, and the settings file) and may give the ports afresh while
// the dialog is open (SetPorts: an adapter plugged in or out). With SetWhy, a Why? button
// has the caller tell why the robot on the chosen port is not heard (and offer the fix);
// the dialog stays open meanwhile.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "skindialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tovik {

namespace DialogBmp {
constexpr int ComPort = 202; // 240 x 222
} // namespace DialogBmp

// One port as the dialog shows it, in the user's words.
struct CPortEntry {
    QString device; // what the port stands for ("" none)
    QString behind; // what stands behind it ("USB adapter CH340 (1a86:7523)")
    QStringList stableNames; // the device's names under /dev/serial
    QString byPath; // the name that keeps the port on its USB socket ("" none)
};

// What the socket box asks of the chosen port's name in the settings.
enum class SocketChoice {
    Leave, // the box was not offered, or left as it was
    Keep, // name the port by its socket (the by-path name)
    Forget, // the port was named by its socket and is no longer
};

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

    // The ports 1..10 (index n - 1) with what stands behind them; the chosen one stays.
    void SetPorts(const QList<CPortEntry>& ports);

    // After OK: the chosen port (1..10, or 0 for the virtual robot); before, the port it
    // opened on.
    int ComPort() const { return m_comPort; }
    bool AutoSearch() const { return m_autoSearch; }
    // After OK: what becomes of the chosen port's name, and the by-path name to keep.
    SocketChoice Socket() const { return m_socket; }
    QString SocketName() const { return m_socketName; }

    // What the Why? button does for the chosen port; the button is shown once this is set.
    void SetWhy(std::function<void(int port)> why);
    QPushButton* WhyButton() const { return m_why; }

    QComboBox* PortList() const { return m_list; }
    QLabel* BehindLine() const { return m_behind; }
    QCheckBox* AutoSearchBox() const { return m_autoBox; }
    QCheckBox* SocketBox() const { return m_socketBox; }
    CSkinButton* OkButton() const { return m_ok; }
    CSkinButton* CancelButton() const { return m_cancel; }

public slots:
    void accept() override;

private:
    // The behind line and the socket box for the chosen port.
    void ShowChosen();

    int m_comPort;
    bool m_autoSearch = false;
    SocketChoice m_socket = SocketChoice::Leave;
    QString m_socketName;
    QList<CPortEntry> m_ports;
    QComboBox* m_list = nullptr;
    QLabel* m_behind = nullptr;
    QCheckBox* m_autoBox = nullptr;
    QCheckBox* m_socketBox = nullptr;
    CSkinButton* m_ok = nullptr;
    CSkinButton* m_cancel = nullptr;
    QPushButton* m_why = nullptr;
    std::function<void(int)> m_whyText;
};

} // namespace tovik
