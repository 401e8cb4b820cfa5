#include "loopdialog.h"

#include <QPainter>

#include "core/chipkinds.h"
#include "core/loopchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "numberbox.h"

namespace tovik {

namespace {

constexpr int kPage = 4;
constexpr QSize kSize(240, 191);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Loop Setting"), Kind::Loop);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintGroup(p, QRectF(14, 52, 212, 76), c);
    CDialogLook::PaintLabel(p, QRectF(24, 62, 100, 30), QStringLiteral("Loop Count :"), 13, c.deep);
    CDialogLook::PaintLabel(p, QRectF(14, 100, 212, 20), QStringLiteral("(0 ~ 127)"), 11,
                            CDialogLook::Muted(), Qt::AlignCenter, false);
}

} // namespace

void CLoopDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::Loop, kSize, PaintBackground);
}

CLoopDialog::CLoopDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Loop, kPage, parent)
{
    m_count =
        new CNumberBox(kPage, QRect(130, 62, 84, 30), Qt::AlignRight, CNumberBox::Keys::DigitsOnly, this);
    m_count->SetRange(LimitsOf(ChipKind::Loop).min, kMaxCount);
    m_count->setFocus();
}

void CLoopDialog::Load(const CChip& chip)
{
    m_value = static_cast<const CLoopChip&>(chip).m_count;
    m_count->SetValue(m_value);
    m_count->selectAll();
}

void CLoopDialog::Store(CChip& chip) const
{
    static_cast<CLoopChip&>(chip).m_count = static_cast<uint8_t>(m_value);
}

void CLoopDialog::accept()
{
    std::optional<int> count = m_count->Read();
    if (!count)
        return;
    m_value = *count;
    CPropertyDialog::accept();
}

} // namespace tovik
