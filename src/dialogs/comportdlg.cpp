#include "comportdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>

#include "dialogart.h"
#include "dialoglook.h"
#include "skinbutton.h"

namespace tovik {

namespace {

const QSize kSize(240, 196);
const QRect kList(24, 50, 192, 30);
const QRect kBox(26, 98, 196, 20); // the box is the first 20 x 20

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintPlate(p, kSize, CDialogLook::Plate::Gray);
    CDialogLook::PaintTitle(p, QRectF(16, 10, 208, 28), QStringLiteral("Serial Port"), 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(kList).adjusted(-4, -4, 4, 4), 11, 11);
    // The check box's label belongs to the picture.
    QFont f = CDialogLook::Face(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(54, 92, 176, 32), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Find the robot's port"));
}

void RegisterPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogArt::Instance().Register(DialogBmp::ComPort, kSize, PaintBackground);
}

// The list with a chevron that says it opens.
class CPortList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QComboBox::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x5E, 0x70, 0x8E), 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QPointF c(width() - 14, height() / 2.0);
        p.drawPolyline(QList<QPointF>{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
    }
};

// A rounded box with a white tick when checked, at the left of its control; the control
// also covers the label of the picture, so a click on the words sets the box too.
class CTickBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(1, 1, height() - 2, height() - 2);
        const QColor accent(0x3B, 0x82, 0xF6);
        p.setPen(QPen(isChecked() ? accent : QColor(0x5E, 0x70, 0x8E), 2.0));
        p.setBrush(isChecked() ? accent : QColor(Qt::white));
        p.drawRoundedRect(box, 4, 4);
        if (hasFocus()) {
            p.setPen(QPen(QColor(255, 255, 255, 160), 1.0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(0.5, 0.5, height() - 1, height() - 1), 5, 5);
        }
        if (isChecked()) {
            QPen pen(Qt::white, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            const qreal s = box.width();
            p.drawPolyline(QList<QPointF>{box.topLeft() + QPointF(s * 0.24, s * 0.52),
                                          box.topLeft() + QPointF(s * 0.43, s * 0.72),
                                          box.topLeft() + QPointF(s * 0.78, s * 0.3)});
        }
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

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
    m_list = new CPortList(this);
    m_list->setObjectName(QStringLiteral("ports"));
    m_list->setGeometry(kList);
    m_list->setFont(CDialogLook::Face(13, false));
    m_list->setStyleSheet(
        QStringLiteral("QComboBox { background: white; color: #2B3447; border: 2px solid #5E708E;"
                       " border-radius: 9px; padding: 0 8px; }"
                       "QComboBox:focus { border-color: #3B82F6; }"
                       "QComboBox::drop-down { border: none; width: 24px; }"
                       "QComboBox::down-arrow { image: none; }"));
    const QFontMetrics metrics(m_list->font());
    for (int port = 1; port <= kPorts; ++port) {
        const QString device = port - 1 < devices.size() ? devices[port - 1] : QString();
        const QString shown =
            device.isEmpty() ? QStringLiteral("no device") : metrics.elidedText(device, Qt::ElideMiddle, 96);
        m_list->addItem(PortName(port) + QStringLiteral("   ") + shown, port);
        m_list->setItemData(port - 1, device.isEmpty() ? QStringLiteral("No device on this machine") : device,
                            Qt::ToolTipRole);
    }
    m_list->setCurrentIndex(std::clamp(comPort, 1, kPorts) - 1);

    m_autoBox = new CTickBox(this);
    m_autoBox->setObjectName(QStringLiteral("autoSearch"));
    m_autoBox->setGeometry(kBox);
    m_autoBox->setChecked(false);
    connect(m_autoBox, &QCheckBox::toggled, this, [this](bool on) { m_autoSearch = on; });

    m_ok = AddButton(QStringLiteral("OK_GRAY"), QPoint(12, 144));
    m_cancel = AddButton(QStringLiteral("CANCEL_GRAY"), QPoint(125, 144));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CComPortDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CComPortDlg::reject);
    m_list->setFocus();
}

void CComPortDlg::accept()
{
    m_comPort = m_list->currentIndex() + 1;
    CSkinDialog::accept();
}

} // namespace tovik
