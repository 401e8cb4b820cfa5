#include "motordialog.h"

#include <QPainter>

#include "core/chipkind.h"
#include "core/motorchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 2;
constexpr QSize kSize(400, 316);
constexpr int kColumnWidth = 88;

// Left edge and centre of motor n's column (0..3).
int ColumnLeft(int n) { return 16 + n * (kColumnWidth + 6); }
int ColumnCentre(int n) { return ColumnLeft(n) + kColumnWidth / 2; }

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("DC Motor Setting"), Kind::Direction);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    for (int n = 0; n < 4; ++n) {
        const qreal left = ColumnLeft(n);
        CDialogLook::PaintGroup(p, QRectF(left, 49, kColumnWidth, 208), c);
        CDialogLook::PaintLabel(p, QRectF(left, 53, kColumnWidth, 18), QStringLiteral("Motor %1").arg(n + 1),
                                13, c.deep, Qt::AlignCenter);
        CDialogLook::PaintLabel(p, QRectF(left, 70, kColumnWidth, 14),
                                QStringLiteral("Port %1, %2").arg(2 * n + 1).arg(2 * n + 2), 10,
                                CDialogLook::Muted(), Qt::AlignCenter, false);
        CDialogLook::PaintLabel(p, QRectF(left, 196, kColumnWidth, 16), QStringLiteral("Speed"), 11, c.deep,
                                Qt::AlignCenter);
    }
}

} // namespace

void CMotorDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::Motor, kSize, PaintBackground);
}

CMotorDialog::CMotorDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Motor, kPage, parent)
{
    QStringList speeds;
    for (int s = 0; s <= 15; ++s)
        speeds.append(QString::number(s));
    for (int n = 0; n < 4; ++n) {
        const int cx = ColumnCentre(n);
        m_enable[n] = new CSkinCheck(kPage, QString(), this);
        m_enable[n]->move(cx - m_enable[n]->width() / 2, 88);
        m_enable[n]->setAccessibleName(QStringLiteral("Motor %1").arg(n + 1));
        m_forward[n] = new CPictureControl(DialogBmp::UpRaised, QPoint(cx - 17, 118), true, this);
        m_backward[n] = new CPictureControl(DialogBmp::DownRaised, QPoint(cx - 17, 154), true, this);
        m_speed[n] = new CSkinCombo(kPage, speeds, QRect(cx - 34, 214, 68, 28), this);
        m_enable[n]->setToolTip(tr("Motor %1: drive it, or leave it as it is").arg(n + 1));
        m_forward[n]->setToolTip(tr("Motor %1 forward").arg(n + 1));
        m_backward[n]->setToolTip(tr("Motor %1 backward").arg(n + 1));
        connect(m_enable[n], &QCheckBox::toggled, this, &CMotorDialog::Refresh);
        connect(m_forward[n], &CPictureControl::pressed, this, [this, n] { SetDirection(n, false); });
        connect(m_backward[n], &CPictureControl::pressed, this, [this, n] { SetDirection(n, true); });
    }
    Refresh();
}

void CMotorDialog::Set(uint8_t enableMask, uint8_t reverseMask, const std::array<uint8_t, 4>& speeds)
{
    m_enableMask = enableMask;
    m_reverseMask = reverseMask;
    for (int n = 0; n < 4; ++n) {
        const QSignalBlocker block(m_enable[n]);
        m_enable[n]->setChecked(enableMask & (1 << n));
        m_speed[n]->setCurrentIndex(qBound(0, int(speeds[n]), 15));
    }
    Refresh();
}

std::array<uint8_t, 4> CMotorDialog::Speeds() const
{
    std::array<uint8_t, 4> speeds{};
    for (int n = 0; n < 4; ++n)
        speeds[n] = static_cast<uint8_t>(qMax(0, m_speed[n]->currentIndex()));
    return speeds;
}

void CMotorDialog::Load(const CChip& chip)
{
    const auto& m = static_cast<const CMotorChip&>(chip);
    Set(m.m_motorMask, m.m_reverseMask, m.m_speed);
}

void CMotorDialog::Store(CChip& chip) const
{
    auto& m = static_cast<CMotorChip&>(chip);
    m.m_motorMask = m_enableMask;
    m.m_reverseMask = m_reverseMask;
    m.m_speed = Speeds();
}

void CMotorDialog::Refresh()
{
    for (int n = 0; n < 4; ++n) {
        const uint8_t bit = uint8_t(1 << n);
        const bool driven = m_enable[n]->isChecked();
        m_speed[n]->setEnabled(driven);
        if (!driven) {
            m_enableMask &= uint8_t(~bit);
            m_forward[n]->SetPicture(DialogBmp::UpRaised);
            m_backward[n]->SetPicture(DialogBmp::DownRaised);
            continue;
        }
        m_enableMask |= bit;
        const bool backward = m_reverseMask & bit;
        m_forward[n]->SetPicture(backward ? DialogBmp::UpRaised : DialogBmp::UpPressed);
        m_backward[n]->SetPicture(backward ? DialogBmp::DownPressed : DialogBmp::DownRaised);
    }
}

void CMotorDialog::SetDirection(int motor, bool backward)
{
    if (!m_enable[motor]->isChecked())
        return;
    const uint8_t bit = uint8_t(1 << motor);
    m_reverseMask = backward ? uint8_t(m_reverseMask | bit) : uint8_t(m_reverseMask & ~bit);
    Refresh();
}

} // namespace tovik
