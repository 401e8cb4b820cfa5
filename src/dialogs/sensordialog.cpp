#include "sensordialog.h"

#include <QPainter>

#include <type_traits>

#include "core/chipkind.h"
#include "core/contactswchip.h"
#include "core/irsensorchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 5;
constexpr QSize kSize(240, 206);

void PaintBackground(QPainter& p, int kind)
{
    CDialogLook::PaintCard(
        p, kSize, kPage,
        kind == Kind::IrSensor ? QStringLiteral("IR Sensor") : QStringLiteral("Contact Switch"), kind);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintGroup(p, QRectF(14, 50, 212, 96), c);
    CDialogLook::PaintLabel(p, QRectF(24, 58, 100, 30), QStringLiteral("Sensor Port"), 13, c.deep);
    CDialogLook::PaintLabel(p, QRectF(24, 106, 100, 30), QStringLiteral("On / Off"), 13, c.deep);
}

// Where the chip keeps its port and state: both sensor kinds have the same two fields.
template <typename Chip, typename F> void WithFields(Chip& chip, F f)
{
    constexpr bool isConst = std::is_const_v<Chip>;
    if (chip.m_kind == Kind::IrSensor) {
        auto& s = static_cast<std::conditional_t<isConst, const CIrSensorChip, CIrSensorChip>&>(chip);
        f(s.m_port, s.m_on);
    } else {
        auto& s = static_cast<std::conditional_t<isConst, const CContactSwChip, CContactSwChip>&>(chip);
        f(s.m_port, s.m_on);
    }
}

} // namespace

void CSensorDialog::RegisterPictures()
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(DialogBmp::IrSensor, kSize, [](QPainter& p) { PaintBackground(p, Kind::IrSensor); });
    art.Register(DialogBmp::ContactSw, kSize, [](QPainter& p) { PaintBackground(p, Kind::ContactSw); });
}

CSensorDialog::CSensorDialog(int kind, QWidget* parent)
    : CPropertyDialog(kind == Kind::IrSensor ? DialogBmp::IrSensor : DialogBmp::ContactSw, kPage, parent)
{
    m_port = new CSkinCombo(kPage, CSkinCombo::PortEntries(7), QRect(128, 58, 88, 30), this);
    m_state =
        new CSkinCombo(kPage, {QStringLiteral("ON"), QStringLiteral("OFF")}, QRect(128, 106, 88, 30), this);
}

void CSensorDialog::Load(const CChip& chip)
{
    WithFields(chip, [this](uint8_t port, uint8_t on) {
        m_port->setCurrentIndex(qBound(0, port - 1, 6));
        m_state->setCurrentIndex(on == 1 ? 0 : 1);
    });
}

void CSensorDialog::Store(CChip& chip) const
{
    WithFields(chip, [this](uint8_t& port, uint8_t& on) {
        port = static_cast<uint8_t>(m_port->currentIndex() + 1);
        on = m_state->currentIndex() == 0 ? 1 : 0;
    });
}

} // namespace tovik
