#pragma once
// CServoDialog: the servo chip (SERVO): eight servos in two rows, each with a check box
// (whether the chip sets it), a number box 1 to 214, minus and plus, and a dial: a scale
// of ticks over half a circle and a needle that shows the position and can be dragged.
// Value v points the needle at the screen angle 18 - v degrees (clockwise from the right):
// 18 to the right, 108 straight up, 198 to the left. A servo that is not ticked gets 0.

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>

#include "core/chipkinds.h"
#include "propertydialog.h"

namespace tovik {

class CNumberBox;
class CPictureControl;
class CSkinCheck;

class CServoDialog : public CPropertyDialog {
    Q_OBJECT
public:
    static constexpr int kServos = 8;
    static constexpr int kMin = LimitsOf(ChipKind::Servo).min;
    static constexpr int kMax = LimitsOf(ChipKind::Servo).max;
    static constexpr int kNeedle = 38; // needle length in pixels

    explicit CServoDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    void SetPositions(const std::array<uint8_t, kServos>& positions);
    const std::array<uint8_t, kServos>& Positions() const { return m_position; }

    // Geometry of servo n (0..7), from its number box.
    QPoint Centre(int n) const { return m_centre[n]; }
    QRect HitRect(int n) const { return m_hit[n]; }
    // Where the needle ends now; (0, 0) when none is drawn.
    QPoint NeedleEnd(int n) const { return m_needleEnd[n]; }
    int BoxValue(int n) const { return m_boxValue[n]; }
    // The end of a needle of value v from centre c, truncated to whole pixels.
    static QPoint NeedleEndFor(QPoint c, double angleDegrees);
    // The dial value and needle angle for a press at (dx, dy) from a centre; nothing for a
    // press the dial ignores (on the centre, or too far below the horizontal).
    struct CDialHit {
        int value;
        double angle;
    };
    static std::optional<CDialHit> DialHit(int dx, int dy);

    CNumberBox* Box(int n) const { return m_box[n]; }
    CSkinCheck* Check(int n) const { return m_check[n]; }
    CPictureControl* PlusPicture(int n) const { return m_plus[n]; }
    CPictureControl* MinusPicture(int n) const { return m_minus[n]; }

    static void RegisterPictures();

public slots:
    void accept() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Reads every box that holds a whole number, and every check box.
    void ReadControls();
    void Redraw(int n, int value);
    void DragTo(int n, QPoint at);
    void Step(int n, int by);

    std::array<uint8_t, kServos> m_position{};
    std::array<int, kServos> m_boxValue{};
    std::array<bool, kServos> m_enabled{};
    std::array<QRect, kServos> m_hit{};
    std::array<QPoint, kServos> m_centre{};
    std::array<QPoint, kServos> m_needleEnd{};
    std::array<double, kServos> m_needleAngle{};
    std::array<int, kServos> m_previous{};
    int m_dragged = -1;
    std::array<CNumberBox*, kServos> m_box{};
    std::array<CSkinCheck*, kServos> m_check{};
    std::array<CPictureControl*, kServos> m_plus{};
    std::array<CPictureControl*, kServos> m_minus{};
    std::array<CPictureControl*, kServos> m_label{};
};

} // namespace tovik
