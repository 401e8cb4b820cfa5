#include "loopdialog.h"

#include <QPainter>

#include <algorithm>

#include "core/chipkinds.h"
#include "core/loopchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "numberbox.h"
#include "skincontrols.h"
#include "stepbuttons.h"

namespace tovik {

namespace {

constexpr int kPage = 4;
constexpr QSize kSize(240, 191);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Loop Setting"), Kind::Loop);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    // Laid out as the delay dialog: caption, minus, box, plus, range.
    CDialogLook::PaintGroup(p, QRectF(14, 50, 212, 82), c);
    CDialogLook::PaintLabel(p, QRectF(14, 53, 212, 18), QStringLiteral("Loop Count"), 12, c.deep,
                            Qt::AlignCenter);
    const CKindLimits limits = LimitsOf(ChipKind::Loop);
    CDialogLook::PaintLabel(p, QRectF(14, 108, 212, 18),
                            QStringLiteral("(%1 ~ %2)").arg(limits.min).arg(limits.max), 11,
                            CDialogLook::Muted(), Qt::AlignCenter, false);
}

} // namespace

void CLoopDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::Loop, kSize, PaintBackground);
}

CLoopDialog::CLoopDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Loop, kPage, parent)
{
    m_steps = new CStepButtons(this, kPage, QPoint(32, 77), QPoint(184, 77));
    m_steps->Minus()->setToolTip(tr("One time fewer (hold for more)"));
    m_steps->Plus()->setToolTip(tr("One time more (hold for more)"));
    connect(m_steps, &CStepButtons::Stepped, this, &CLoopDialog::Step);
    m_count =
        new CNumberBox(kPage, QRect(64, 74, 112, 30), Qt::AlignRight, CNumberBox::Keys::DigitsOnly, this);
    m_count->SetRange(LimitsOf(ChipKind::Loop).min, kMaxCount);
    m_count->setFocus();
}

void CLoopDialog::Step(int units)
{
    // Steps start from the typed count brought into range; a box without a number counts
    // as the smallest.
    const int min = m_count->Min(), max = m_count->Max();
    const long long from = std::clamp<long long>(CNumberBox::Parse(m_count->text()).value_or(min), min, max);
    m_count->SetValue(static_cast<int>(std::clamp<long long>(from + units, min, max)));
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
