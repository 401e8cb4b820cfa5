#include "portdialog.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/chipkind.h"
#include "core/portchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 2;
constexpr QSize kSize(300, 377);

void PaintTitle(QPainter& p, bool on)
{
    CDialogLook::PaintCard(p, QSize(kSize.width(), CDialogLook::kHeader), kPage,
                           on ? QStringLiteral("Port ON Dialog") : QStringLiteral("Port OFF Dialog"),
                           on ? Kind::PortOn : Kind::PortOff);
}

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QString());
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    for (int i = 0; i < 8; ++i) {
        const QRect tile = CPortDialog::TileRect(i);
        CDialogLook::PaintGroup(p, tile, c);
        CDialogLook::PaintWell(p, QRectF(CPortDialog::MarkRect(i)).adjusted(0, 0, 0, -1), c, 9);
        CDialogLook::PaintLabel(p, QRectF(tile).adjusted(52, 0, -6, 0), QStringLiteral("PORT %1").arg(i + 1),
                                14, c.deep);
    }
}

} // namespace

void CPortDialog::RegisterPictures()
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(DialogBmp::Port, kSize, PaintBackground);
    const QSize title(kSize.width(), CDialogLook::kHeader);
    art.Register(DialogBmp::PortOnTitle, title, [](QPainter& p) { PaintTitle(p, true); });
    art.Register(DialogBmp::PortOffTitle, title, [](QPainter& p) { PaintTitle(p, false); });
}

QRect CPortDialog::TileRect(int port)
{
    const int column = port % 2, row = port / 2;
    return {20 + column * 134, 54 + row * 66, 126, 56};
}

QRect CPortDialog::MarkRect(int port)
{
    const QRect tile = TileRect(port);
    return {tile.left() + 9, tile.top() + 9, 36, 37};
}

CPortDialog::CPortDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Port, kPage, parent)
{
    m_title = new CPictureControl(DialogBmp::PortOnTitle, QPoint(0, 0), false, this);
    for (int i = 0; i < 8; ++i) {
        m_marks[i] =
            new CPictureControl(DialogBmp::Tinted(DialogBmp::CheckMark, kPage), QPoint(), false, this);
        m_marks[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        ShowMark(i);
    }
    setCursor(Qt::ArrowCursor);
}

void CPortDialog::Set(bool isOn, uint8_t mask)
{
    m_isOn = isOn;
    m_title->SetPicture(isOn ? DialogBmp::PortOnTitle : DialogBmp::PortOffTitle);
    for (int i = 0; i < 8; ++i) {
        m_flags[i] = mask & (1 << i);
        ShowMark(i);
    }
}

uint8_t CPortDialog::Mask() const
{
    uint8_t mask = 0;
    for (int i = 0; i < 8; ++i)
        if (m_flags[i])
            mask = uint8_t(mask | (1 << i));
    return mask;
}

void CPortDialog::Load(const CChip& chip)
{
    Set(chip.m_kind == Kind::PortOn, static_cast<const CPortChip&>(chip).m_portMask);
}

void CPortDialog::Store(CChip& chip) const { static_cast<CPortChip&>(chip).m_portMask = Mask(); }

void CPortDialog::ShowMark(int port)
{
    // A tick that is off is hidden by giving it no size, as a picture control would be.
    m_marks[port]->setGeometry(m_flags[port] ? MarkRect(port) : QRect(0, 0, 0, 0));
}

void CPortDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The whole tile answers, not only the tick's square: small hands miss small squares.
    const QPoint at = e->position().toPoint();
    for (int i = 0; i < 8; ++i)
        if (TileRect(i).contains(at)) {
            m_flags[i] = !m_flags[i];
            ShowMark(i);
        }
}

} // namespace tovik
