#include "whiledialog.h"

#include <QPainter>

#include "conditioncontrols.h"
#include "core/chipkind.h"
#include "core/whilechip.h"
#include "dialogart.h"
#include "dialoglook.h"

namespace tovik {

namespace {

constexpr int kPage = 4;
constexpr QSize kSize(240, 220);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("While Setting"), Kind::While);
    CDialogLook::PaintGroup(p, QRectF(12, 47, 216, 113), CDialogLook::Family(kPage));
}

} // namespace

void CWhileDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::While, kSize, PaintBackground);
}

CWhileDialog::CWhileDialog(const std::vector<CVariable>& variables, QWidget* parent)
    : CPropertyDialog(DialogBmp::While, kPage, parent)
{
    m_controls = new CConditionControls(this, kPage, variables, true, 55);
    connect(m_controls, &CConditionControls::operatorPressed, this, [this] {
        m_controls->Cycle();
        m_controls->SetActive(m_controls->Compare() != CCompare::Forever);
    });
}

void CWhileDialog::Load(const CChip& chip)
{
    m_condition = static_cast<const CWhileChip&>(chip).m_condition;
    m_controls->Load(m_condition);
    m_controls->SetActive(m_controls->Compare() != CCompare::Forever);
}

void CWhileDialog::Store(CChip& chip) const { static_cast<CWhileChip&>(chip).m_condition = m_condition; }

void CWhileDialog::accept()
{
    // For ever keeps what the lists show; a comparison needs both of its sides.
    if (!m_controls->Read(m_condition, m_controls->Compare() != CCompare::Forever))
        return;
    CPropertyDialog::accept();
}

} // namespace tovik
