#pragma once
// CPortDialog: the output port chips (PORT_ON and PORT_OFF): eight switches, one per
// output port, in two columns. A press on a port's tile turns its tick on or off; the
// title says which of the two chips is being set.

#include <QRect>

#include <array>
#include <cstdint>

#include "propertydialog.h"

namespace tovik {

class CPictureControl;

class CPortDialog : public CPropertyDialog {
    Q_OBJECT
public:
    explicit CPortDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    void Set(bool isOn, uint8_t mask);
    uint8_t Mask() const;
    bool IsOn() const { return m_isOn; }
    bool Flag(int port) const { return m_flags[port]; }
    // Where port i's (0..7) tick stands, and the tile a press toggles it in.
    static QRect MarkRect(int port);
    static QRect TileRect(int port);
    CPictureControl* Mark(int port) const { return m_marks[port]; }
    CPictureControl* Title() const { return m_title; }

    static void RegisterPictures();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ShowMark(int port);

    bool m_isOn = true;
    std::array<bool, 8> m_flags{};
    std::array<CPictureControl*, 8> m_marks{};
    CPictureControl* m_title = nullptr;
};

} // namespace tovik
