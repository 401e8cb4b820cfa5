#include "remocondialog.h"

#include <QPainter>
#include <QPainterPath>

#include "core/chipkind.h"
#include "core/remoconchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 5;
constexpr QSize kSize(330, 400);
constexpr QColor kPad(0x3A, 0x45, 0x60);
// Key k's place (top-left) on the pad's cross: 1 up, 2 left, 5 in the middle, 3 right, 4 down.
constexpr QPoint kCentre(165, 196);
constexpr int kStep = 42;
const QPoint kKeyAt[5] = {kCentre + QPoint(-15, -15 - kStep), kCentre + QPoint(-15 - kStep, -15),
                          kCentre + QPoint(-15 + kStep, -15), kCentre + QPoint(-15, -15 + kStep),
                          kCentre + QPoint(-15, -15)};

void PaintPad(QPainter& p)
{
    // Body and two grips in one outline, a soft shadow under it.
    QPainterPath pad;
    pad.addRoundedRect(QRectF(28, 100, 274, 150), 64, 64);
    pad.addEllipse(QRectF(26, 170, 112, 128));
    pad.addEllipse(QRectF(192, 170, 112, 128));
    pad.addRect(QRectF(28, 164, 274, 70)); // straight sides down to the grips' widest point
    pad.setFillRule(Qt::WindingFill);
    pad = pad.simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(pad.translated(0, 3));
    p.setBrush(kPad);
    p.drawPath(pad);
    // The cross the keys sit in.
    QPainterPath cross;
    const qreal arm = 24, reach = kStep + 24;
    cross.addRoundedRect(QRectF(kCentre.x() - reach, kCentre.y() - arm, 2 * reach, 2 * arm), 14, 14);
    cross.addRoundedRect(QRectF(kCentre.x() - arm, kCentre.y() - reach, 2 * arm, 2 * reach), 14, 14);
    cross.setFillRule(Qt::WindingFill);
    p.setBrush(kPad.darker(135));
    p.drawPath(cross.simplified());
}

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Remocon Key Setting"), Kind::Remocon);
    PaintPad(p);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintLabel(p, QRectF(60, 54, 84, 30), QStringLiteral("Port"), 14, c.deep,
                            Qt::AlignRight | Qt::AlignVCenter);
    CDialogLook::PaintLabel(p, QRectF(14, 308, 302, 18), QStringLiteral("Lit keys are tested"), 11,
                            CDialogLook::Muted(), Qt::AlignCenter, false);
}

void PaintKey(QPainter& p, int number, bool pressed)
{
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    const QRectF r(1, 1, 29, 29);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(r.translated(0, pressed ? 0.8 : 1.8));
    p.setBrush(pressed ? c.deep : QColor(0xC3, 0xCD, 0xDB));
    p.drawEllipse(r);
    p.setBrush(pressed ? c.base : QColor(0xF3, 0xF6, 0xFA));
    p.drawEllipse(r.adjusted(0, pressed ? 1.2 : 0, 0, pressed ? 0 : -2.2));
    CDialogLook::PaintLabel(p, r.adjusted(0, pressed ? 1 : -1, 0, 0), QString::number(number), 14,
                            pressed ? QColor(Qt::white) : CDialogLook::Ink(), Qt::AlignCenter);
}

} // namespace

void CRemoconDialog::RegisterPictures()
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(DialogBmp::Remocon, kSize, PaintBackground);
    for (int k = 0; k < 5; ++k) {
        art.Register(DialogBmp::KeyRaised[k], QSize(31, 31), [k](QPainter& p) { PaintKey(p, k + 1, false); });
        art.Register(DialogBmp::KeyPressed[k], QSize(31, 31), [k](QPainter& p) { PaintKey(p, k + 1, true); });
    }
}

CRemoconDialog::CRemoconDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Remocon, kPage, parent)
{
    m_port = new CSkinCombo(kPage, CSkinCombo::PortEntries(7), QRect(152, 54, 96, 30), this);
    for (int k = 0; k < 5; ++k) {
        m_keys[k] = new CPictureControl(DialogBmp::KeyRaised[k], kKeyAt[k], true, this);
        m_keys[k]->setAccessibleName(QStringLiteral("Key %1").arg(k + 1));
        m_keys[k]->setToolTip(tr("Key %1: click to wait for it, or not").arg(k + 1));
        connect(m_keys[k], &CPictureControl::pressed, this, [this, k] {
            m_flags[k] = !m_flags[k];
            ShowKey(k);
        });
    }
}

void CRemoconDialog::ShowKey(int index)
{
    m_keys[index]->SetPicture(m_flags[index] ? DialogBmp::KeyPressed[index] : DialogBmp::KeyRaised[index]);
}

uint8_t CRemoconDialog::KeyMask() const
{
    uint8_t mask = 0;
    for (int k = 0; k < 5; ++k)
        if (m_flags[k])
            mask = uint8_t(mask | (1 << k));
    return mask;
}

void CRemoconDialog::Load(const CChip& chip)
{
    const auto& r = static_cast<const CRemoconChip&>(chip);
    m_port->setCurrentIndex(qBound(0, r.m_port - 1, 6));
    for (int k = 0; k < 5; ++k) {
        m_flags[k] = r.m_keyMask & (1 << k);
        ShowKey(k);
    }
}

void CRemoconDialog::Store(CChip& chip) const
{
    auto& r = static_cast<CRemoconChip&>(chip);
    r.m_port = static_cast<uint8_t>(m_port->currentIndex() + 1);
    r.m_keyMask = KeyMask();
}

} // namespace tovik
