#include "comportdlg.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include "dialogart.h"
#include "dialoglook.h"
#include "skinbutton.h"
#include "skincontrols.h"

namespace tovik {

namespace {

const QSize kSize(240, 196);
const QRect kList(24, 66, 192, 30);
const QPoint kBox(25, 106);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, 0, QStringLiteral("Serial Port"));
    CDialogLook::PaintLabel(p, QRectF(24, 46, 192, 18), QStringLiteral("The robot is on:"), 12,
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
    const QFontMetrics metrics(m_list->font());
    for (int port = 1; port <= kPorts; ++port) {
        const QString device = port - 1 < devices.size() ? devices[port - 1] : QString();
        const QString shown =
            device.isEmpty() ? QStringLiteral("no device") : metrics.elidedText(device, Qt::ElideMiddle, 100);
        m_list->addItem(PortName(port) + QStringLiteral("   ") + shown, port);
        m_list->setItemData(port - 1, device.isEmpty() ? QStringLiteral("No device on this machine") : device,
                            Qt::ToolTipRole);
    }
    m_list->addItem(QString::fromLatin1(kVirtualRobot), kVirtualRobotPort);
    m_list->setItemData(kPorts, QStringLiteral("The robot built into Tovik, shown in its own window"),
                        Qt::ToolTipRole);
    m_list->setCurrentIndex(comPort == kVirtualRobotPort ? kPorts : std::clamp(comPort, 1, kPorts) - 1);

    m_autoBox = new CSkinCheck(0, QStringLiteral("Search every port"), this);
    m_autoBox->setObjectName(QStringLiteral("autoSearch"));
    m_autoBox->move(kBox);
    m_autoBox->setChecked(false);
    connect(m_autoBox, &QCheckBox::toggled, this, [this](bool on) { m_autoSearch = on; });

    m_why = new QPushButton(tr("Why?"), this);
    m_why->setObjectName(QStringLiteral("why"));
    m_why->setToolTip(tr("Why the robot on the chosen port is not heard, and how a teacher fixes it"));
    m_why->setGeometry(160, 104, 56, 22);
    m_why->hide();
    connect(m_why, &QPushButton::clicked, this, [this] {
        if (m_whyText)
            m_whyText(m_list->currentData().toInt());
    });

    m_ok = AddButton(QStringLiteral("OK_GRAY"), QPoint(12, 148));
    m_cancel = AddButton(QStringLiteral("CANCEL_GRAY"), QPoint(125, 148));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CComPortDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CComPortDlg::reject);
    m_list->setFocus();
}

void CComPortDlg::SetWhy(std::function<void(int port)> why)
{
    m_whyText = std::move(why);
    m_why->setVisible(static_cast<bool>(m_whyText));
}

void CComPortDlg::accept()
{
    m_comPort = m_list->currentData().toInt();
    CSkinDialog::accept();
}

} // namespace tovik
