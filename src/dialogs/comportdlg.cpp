#include "comportdlg.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "dialogart.h"
#include "dialoglook.h"
#include "skinbutton.h"
#include "skincontrols.h"

namespace tovik {

namespace {

const QSize kSize(240, 222);
const QRect kList(24, 66, 192, 30);
const QRect kBehind(26, 98, 190, 16);
const QPoint kSearchBox(25, 118);
const QPoint kSocketBox(25, 142);
const int kButtonsTop = 174;

QString Tr(const char* text) { return QCoreApplication::translate("tovik::CComPortDlg", text); }

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, 0, Tr("Serial Port"));
    CDialogLook::PaintLabel(p, QRectF(24, 46, 192, 18), Tr("The robot is on:"), 12,
                            CDialogLook::Family(0).deep);
}

void RegisterPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogArt::Instance().Register(DialogBmp::ComPort, kSize, PaintBackground);
}

int RegisteredBackground()
{
    RegisterPictures();
    return DialogBmp::ComPort;
}

} // namespace

QString CComPortDlg::PortName(int port)
{
    // Two places for the number, as the list has always shown them: "Com 1" ... "Com10".
    return QStringLiteral("Com%1").arg(port, 2);
}

CComPortDlg::CComPortDlg(int comPort, const QStringList& devices, QWidget* parent)
    : CSkinDialog(RegisteredBackground(), parent), m_comPort(comPort)
{
    setObjectName(QStringLiteral("comPortDialog"));
    m_list = new CSkinCombo(0, this);
    m_list->setObjectName(QStringLiteral("ports"));
    m_list->setGeometry(kList);
    for (int port = 1; port <= kPorts; ++port)
        m_list->addItem(PortName(port), port);
    m_list->addItem(Tr(kVirtualRobot), kVirtualRobotPort);
    m_list->setItemData(kPorts, Tr("The robot built into Tovik, shown in its own window"), Qt::ToolTipRole);

    m_behind = new QLabel(this);
    m_behind->setObjectName(QStringLiteral("behind"));
    m_behind->setGeometry(kBehind);
    m_behind->setFont(CDialogLook::Face(11, false));
    QPalette pal = m_behind->palette();
    pal.setColor(QPalette::WindowText, CDialogLook::Ink());
    m_behind->setPalette(pal);

    m_autoBox = new CSkinCheck(0, Tr("Search every port"), this);
    m_autoBox->setObjectName(QStringLiteral("autoSearch"));
    m_autoBox->move(kSearchBox);
    m_autoBox->setChecked(false);
    connect(m_autoBox, &QCheckBox::toggled, this, [this](bool on) { m_autoSearch = on; });

    m_socketBox = new CSkinCheck(0, Tr("Keep to this USB socket"), this);
    m_socketBox->setObjectName(QStringLiteral("bySocket"));
    m_socketBox->move(kSocketBox);
    m_socketBox->setToolTip(
        Tr("The port keeps the adapter plugged into this USB socket, also after the computer restarts"));

    m_why = new QPushButton(Tr("Why?"), this);
    m_why->setObjectName(QStringLiteral("why"));
    m_why->setToolTip(Tr("Why the robot on the chosen port is not heard, and how a teacher fixes it"));
    m_why->setGeometry(160, kSearchBox.y() - 2, 56, 22);
    m_why->hide();
    connect(m_why, &QPushButton::clicked, this, [this] {
        if (m_whyText)
            m_whyText(m_list->currentData().toInt());
    });

    m_ok = AddButton(QStringLiteral("OK_GRAY"), QPoint(12, kButtonsTop));
    m_cancel = AddButton(QStringLiteral("CANCEL_GRAY"), QPoint(125, kButtonsTop));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CComPortDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CComPortDlg::reject);

    QList<CPortEntry> ports;
    for (int port = 1; port <= kPorts; ++port)
        ports.append(CPortEntry{devices.value(port - 1), {}, {}, {}});
    SetPorts(ports);
    m_list->setCurrentIndex(comPort == kVirtualRobotPort ? kPorts : std::clamp(comPort, 1, kPorts) - 1);
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { ShowChosen(); });
    ShowChosen();
    m_list->setFocus();
}

void CComPortDlg::SetPorts(const QList<CPortEntry>& ports)
{
    m_ports = ports;
    const QFontMetrics metrics(m_list->font());
    for (int port = 1; port <= kPorts; ++port) {
        const CPortEntry entry = m_ports.value(port - 1);
        const QString shown =
            entry.device.isEmpty() ? Tr("no device") : metrics.elidedText(entry.device, Qt::ElideMiddle, 100);
        m_list->setItemText(port - 1, PortName(port) + QStringLiteral("   ") + shown);
        QStringList tip{entry.device.isEmpty() ? Tr("No device on this machine") : entry.device};
        if (!entry.behind.isEmpty())
            tip.append(entry.behind);
        tip.append(entry.stableNames);
        m_list->setItemData(port - 1, tip.join(QLatin1Char('\n')), Qt::ToolTipRole);
    }
    ShowChosen();
}

void CComPortDlg::ShowChosen()
{
    const int port = m_list->currentData().toInt();
    const CPortEntry entry = port == kVirtualRobotPort ? CPortEntry{} : m_ports.value(port - 1);
    const QString behind = port == kVirtualRobotPort ? Tr("The robot built into Tovik") : entry.behind;
    m_behind->setText(QFontMetrics(m_behind->font()).elidedText(behind, Qt::ElideRight, m_behind->width()));
    m_behind->setToolTip(behind);
    // Offered only where the port has a socket's name; ticked when it is named so already.
    const QSignalBlocker quiet(m_socketBox);
    m_socketBox->setEnabled(!entry.byPath.isEmpty());
    m_socketBox->setChecked(!entry.byPath.isEmpty() && entry.device == entry.byPath);
}

void CComPortDlg::SetWhy(std::function<void(int port)> why)
{
    m_whyText = std::move(why);
    m_why->setVisible(static_cast<bool>(m_whyText));
}

void CComPortDlg::accept()
{
    m_comPort = m_list->currentData().toInt();
    const CPortEntry entry = m_comPort == kVirtualRobotPort ? CPortEntry{} : m_ports.value(m_comPort - 1);
    const bool named = !entry.byPath.isEmpty() && entry.device == entry.byPath;
    m_socketName = entry.byPath;
    if (!m_socketBox->isEnabled() || m_socketBox->isChecked() == named)
        m_socket = SocketChoice::Leave;
    else
        m_socket = m_socketBox->isChecked() ? SocketChoice::Keep : SocketChoice::Forget;
    CSkinDialog::accept();
}

} // namespace tovik
