#include "ifdialog.h"

#include <QMouseEvent>
#include <QPainter>

#include "conditioncontrols.h"
#include "core/chipkind.h"
#include "core/ifchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 5;
constexpr QSize kSize(240, 280);

// The frame a mode's tick sits in, inside its press rectangle.
QRectF Well(const QRect& r) { return QRectF(r.left() + 1.5, r.top() + 1.5, 34, 34); }

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("If Setting"), Kind::If);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintGroup(p, QRectF(12, 135, 216, 88), c);
    CDialogLook::PaintWell(p, Well(CIfDialog::kSensorRect), c, 9);
    CDialogLook::PaintWell(p, Well(CIfDialog::kCompareRect).translated(0, 2), c, 9);
    CDialogLook::PaintLabel(p, QRectF(62, 60, 76, 37), QStringLiteral("Sensor Port"), 12.5, c.deep);
    CDialogLook::PaintLabel(p, QRectF(62, 97, 150, 37), QStringLiteral("Compare"), 12.5, c.deep);
}

} // namespace

void CIfDialog::RegisterPictures() { CDialogArt::Instance().Register(DialogBmp::If, kSize, PaintBackground); }

CIfDialog::CIfDialog(const std::vector<CVariable>& variables, QWidget* parent)
    : CPropertyDialog(DialogBmp::If, kPage, parent)
{
    m_port = new CSkinCombo(kPage, CSkinCombo::PortEntries(7), QRect(140, 63, 86, 30), this);
    m_check = new CPictureControl(DialogBmp::Tinted(DialogBmp::CheckMark, kPage), QPoint(), false, this);
    m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_controls = new CConditionControls(this, kPage, variables, false, 140);
    connect(m_controls, &CConditionControls::operatorPressed, this, [this] {
        if (m_mode == Compare)
            m_controls->Cycle();
    });
    ApplyMode(SensorPort);
}

void CIfDialog::ApplyMode(Mode mode)
{
    m_mode = mode;
    const QRectF well = mode == SensorPort ? Well(kSensorRect) : Well(kCompareRect).translated(0, 2);
    m_check->move(well.topLeft().toPoint() - QPoint(1, 1));
    m_port->setEnabled(mode == SensorPort);
    m_controls->SetActive(mode == Compare);
}

void CIfDialog::Load(const CChip& chip)
{
    const auto& f = static_cast<const CIfChip&>(chip);
    // The port is the one bit set in the mask.
    m_portIndex = 0;
    for (int i = 0; i < 7; ++i)
        if (f.m_portMask & (1 << i)) {
            m_portIndex = i;
            break;
        }
    m_port->setCurrentIndex(m_portIndex);
    m_condition = f.m_condition;
    m_controls->Load(m_condition);
    ApplyMode(f.m_useVariable != 0 ? Compare : SensorPort);
}

void CIfDialog::Store(CChip& chip) const
{
    auto& f = static_cast<CIfChip&>(chip);
    f.m_portMask = static_cast<uint8_t>(1 << m_portIndex);
    f.m_useVariable = m_mode == Compare ? 1 : 0;
    f.m_condition = m_condition;
}

void CIfDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    if (kSensorRect.contains(at) || kSensorLabel.contains(at))
        ApplyMode(SensorPort);
    else if (kCompareRect.contains(at) || kCompareLabel.contains(at))
        ApplyMode(Compare);
}

void CIfDialog::accept()
{
    // The lists keep their choices in both modes; a comparison in use needs both sides.
    if (!m_controls->Read(m_condition, m_mode == Compare))
        return;
    m_portIndex = m_port->currentIndex();
    CPropertyDialog::accept();
}

} // namespace tovik
