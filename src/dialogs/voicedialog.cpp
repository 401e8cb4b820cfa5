#include "voicedialog.h"

#include <QPainter>

#include "core/chipkind.h"
#include "core/voicechip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 2;
constexpr QSize kSize(240, 191);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Voice Setting"), Kind::Voice);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintGroup(p, QRectF(14, 52, 212, 76), c);
    CDialogLook::PaintLabel(p, QRectF(14, 58, 212, 20), QStringLiteral("Output Port :"), 13, c.deep,
                            Qt::AlignCenter);
}

} // namespace

void CVoiceDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::Voice, kSize, PaintBackground);
}

CVoiceDialog::CVoiceDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Voice, kPage, parent)
{
    m_port = new CSkinCombo(kPage, CSkinCombo::PortEntries(8), QRect(70, 84, 100, 30), this);
}

void CVoiceDialog::Load(const CChip& chip)
{
    m_port->setCurrentIndex(qBound(0, static_cast<const CVoiceChip&>(chip).m_voicePort - 1, 7));
}

void CVoiceDialog::Store(CChip& chip) const
{
    static_cast<CVoiceChip&>(chip).m_voicePort = static_cast<uint8_t>(m_port->currentIndex() + 1);
}

} // namespace tovik
