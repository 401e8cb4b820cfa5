#include "servodialog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/chipkind.h"
#include "core/messages.h"
#include "core/servochip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "messagebox.h"
#include "numberbox.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 2;
constexpr QSize kSize(600, 379);
constexpr int kTop = 41, kSide = 8, kBottom = 19;
constexpr QSize kBoxSize(56, 26);
constexpr double kPi = 3.14159265358979323846;

// Centre of servo n's dial; the number box hangs 20 pixels below it.
QPoint DialCentre(int n)
{
    const int column = n % 4, row = n / 4;
    return {kSide + 146 * column + 73, 130 + 134 * row};
}

int LabelPicture(int n)
{
    if (n == 0)
        return DialogBmp::ServoLabel1;
    if (n == 7)
        return DialogBmp::ServoLabel8;
    return DialogBmp::ServoLabel2 + n - 1;
}

QRectF Inside() { return QRectF(kSide, kTop, kSize.width() - 2 * kSide, kSize.height() - kTop - kBottom); }

void PaintTop(QPainter& p)
{
    CDialogLook::PaintCard(p, QSize(kSize.width(), kTop), kPage, QStringLiteral("Servo Motor Setting"),
                           Kind::Servo);
}

void PaintEdge(QPainter& p)
{
    p.fillRect(QRectF(0, 0, kSide, kSize.height() - kTop - kBottom), CDialogLook::Family(kPage).base);
}

void PaintBottom(QPainter& p)
{
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    p.fillRect(QRectF(0, 0, kSize.width(), kBottom), c.base);
    // The panel's rounded lower corners.
    p.setPen(Qt::NoPen);
    p.setBrush(CDialogLook::Panel(c));
    p.drawRoundedRect(QRectF(kSide, -20, kSize.width() - 2 * kSide, 26), 12, 12);
}

void PaintLabel(QPainter& p, int n)
{
    CDialogLook::PaintLabel(p, QRectF(0, 0, 64, 22), QStringLiteral("Servo %1").arg(n + 1), 13,
                            CDialogLook::Family(kPage).deep);
}

QPointF Polar(QPointF c, double radius, double degrees)
{
    const double a = degrees * kPi / 180;
    return c + QPointF(radius * std::cos(a), radius * std::sin(a));
}

} // namespace

void CServoDialog::RegisterPictures()
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(DialogBmp::ServoTop, QSize(kSize.width(), kTop), PaintTop);
    const QSize edge(kSide, kSize.height() - kTop - kBottom);
    art.Register(DialogBmp::ServoLeft, edge, PaintEdge);
    art.Register(DialogBmp::ServoRight, edge, PaintEdge);
    art.Register(DialogBmp::ServoBottom, QSize(kSize.width(), kBottom), PaintBottom);
    for (int n = 0; n < kServos; ++n)
        art.Register(LabelPicture(n), QSize(64, 22), [n](QPainter& p) { PaintLabel(p, n); });
}

CServoDialog::CServoDialog(QWidget* parent) : CPropertyDialog(DialogBmp::ServoTop, kPage, parent)
{
    setFixedSize(kSize);
    PlaceButtons(kSize.height() - kBottom - 39 - 4);
    for (int n = 0; n < kServos; ++n) {
        const QPoint c = DialCentre(n);
        const QRect box(QPoint(c.x() - kBoxSize.width() / 2, c.y() + 20), kBoxSize);
        m_box[n] = new CNumberBox(kPage, box, Qt::AlignHCenter, CNumberBox::Keys::DigitsOnly, this);
        m_box[n]->installEventFilter(this);
        m_minus[n] = new CPictureControl(DialogBmp::Tinted(DialogBmp::Minus, kPage),
                                         QPoint(box.left() - 30, box.top() + 1), true, this);
        m_plus[n] = new CPictureControl(DialogBmp::Tinted(DialogBmp::Plus, kPage),
                                        QPoint(box.right() + 7, box.top() + 1), true, this);
        m_check[n] = new CSkinCheck(kPage, QString(), this);
        m_check[n]->move(c.x() - 45, c.y() - 80);
        m_check[n]->setAccessibleName(QStringLiteral("Servo %1").arg(n + 1));
        m_label[n] = new CPictureControl(LabelPicture(n), QPoint(c.x() - 18, c.y() - 80), true, this);
        m_check[n]->setToolTip(tr("Servo %1: turn it, or leave it as it is").arg(n + 1));
        m_minus[n]->setToolTip(tr("Servo %1: one step less").arg(n + 1));
        m_plus[n]->setToolTip(tr("Servo %1: one step more").arg(n + 1));
        m_label[n]->setToolTip(m_check[n]->toolTip());
        connect(m_label[n], &CPictureControl::pressed, m_check[n], &QCheckBox::toggle);
        connect(m_check[n], &QCheckBox::toggled, this, [this] { update(); });
        connect(m_plus[n], &CPictureControl::pressed, this, [this, n] { Step(n, 1); });
        connect(m_minus[n], &CPictureControl::pressed, this, [this, n] { Step(n, -1); });
        // Where a press grabs the needle, and the dial's centre, from the number box.
        const int l = box.left(), t = box.top(), r = box.left() + box.width();
        m_hit[n] = QRect(QPoint(l - 20, t - 80), QPoint(r + 20, t - 10));
        m_centre[n] = QPoint((r - l + 40) / 2 + l - 20, t - 20);
        AddTip(m_hit[n], tr("Servo %1: drag the needle to turn it").arg(n + 1));
    }
    SetPositions({});
}

void CServoDialog::SetPositions(const std::array<uint8_t, kServos>& positions)
{
    m_position = positions;
    for (int n = 0; n < kServos; ++n) {
        m_boxValue[n] = positions[n];
        m_box[n]->SetValue(positions[n]);
        m_enabled[n] = positions[n] != 0;
        const QSignalBlocker block(m_check[n]);
        m_check[n]->setChecked(m_enabled[n]);
        m_needleEnd[n] = QPoint();
        if (m_enabled[n]) {
            m_needleAngle[n] = 18.0 - positions[n];
            m_needleEnd[n] = NeedleEndFor(m_centre[n], m_needleAngle[n]);
        }
    }
    update();
}

void CServoDialog::Load(const CChip& chip) { SetPositions(static_cast<const CServoChip&>(chip).m_position); }

void CServoDialog::Store(CChip& chip) const { static_cast<CServoChip&>(chip).m_position = m_position; }

QPoint CServoDialog::NeedleEndFor(QPoint c, double angleDegrees)
{
    const double a = angleDegrees * kPi / 180;
    return {c.x() + static_cast<int>(kNeedle * std::cos(a)), c.y() + static_cast<int>(kNeedle * std::sin(a))};
}

std::optional<CServoDialog::CDialHit> CServoDialog::DialHit(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return std::nullopt;
    const double e = dx == 0 ? (dy > 0 ? 90.0 : -90.0) : std::atan(double(dy) / dx) * 180 / kPi;
    double s = 0, a = 0;
    if (dx < 0 && dy > 0) { // left, below the centre
        s = 180 + std::abs(e);
        if (s > 198)
            return std::nullopt;
        a = e + 180;
    } else if (dx < 0) { // left, above
        s = 180 - e;
        a = e + 180;
    } else if (dy > 0) { // right, below
        s = -e;
        if (s < -18)
            return std::nullopt;
        a = e;
    } else { // right, above
        s = std::abs(e);
        a = e;
    }
    return CDialHit{static_cast<int>(std::trunc(s)) + 18, a};
}

void CServoDialog::ReadControls()
{
    // A box that holds no whole number keeps its last value here; OK reports it.
    for (int n = 0; n < kServos; ++n) {
        if (std::optional<long long> v = CNumberBox::Parse(m_box[n]->text()))
            m_boxValue[n] = static_cast<int>(std::clamp<long long>(*v, INT32_MIN, INT32_MAX));
        m_enabled[n] = m_check[n]->isChecked();
    }
}

void CServoDialog::Redraw(int n, int value)
{
    m_needleAngle[n] = 18.0 - value;
    m_needleEnd[n] = NeedleEndFor(m_centre[n], m_needleAngle[n]);
    m_boxValue[n] = value;
    m_box[n]->SetValue(value);
    update();
}

void CServoDialog::Step(int n, int by)
{
    ReadControls();
    const int v = m_boxValue[n];
    if (!m_enabled[n] || (by > 0 && v >= kMax) || (by < 0 && v <= kMin))
        return;
    m_previous[n] = v;
    Redraw(n, v + by);
}

void CServoDialog::DragTo(int n, QPoint at)
{
    std::optional<CDialHit> hit = DialHit(at.x() - m_centre[n].x(), at.y() - m_centre[n].y());
    if (!hit)
        return;
    m_needleAngle[n] = hit->angle;
    m_needleEnd[n] = NeedleEndFor(m_centre[n], hit->angle);
    m_boxValue[n] = m_previous[n] = hit->value;
    m_box[n]->SetValue(hit->value);
    m_dragged = n;
    update();
}

void CServoDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    ReadControls();
    const QPoint at = e->position().toPoint();
    for (int n = 0; n < kServos; ++n)
        if (m_enabled[n] && m_hit[n].contains(at)) {
            DragTo(n, at);
            return;
        }
}

void CServoDialog::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragged < 0)
        return;
    ReadControls();
    const QPoint at = e->position().toPoint();
    if (m_enabled[m_dragged] && m_hit[m_dragged].contains(at))
        DragTo(m_dragged, at);
}

void CServoDialog::mouseReleaseEvent(QMouseEvent*) { m_dragged = -1; }

bool CServoDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (int n = 0; n < kServos; ++n)
            if (watched == m_box[n]) {
                ReadControls();
                // A typed position moves the needle, so the needle always shows what OK
                // will store.
                const int v = m_boxValue[n];
                if (m_enabled[n] && v >= kMin && v <= kMax && v != m_previous[n]) {
                    m_previous[n] = v;
                    Redraw(n, v);
                }
            }
    return CPropertyDialog::eventFilter(watched, e);
}

void CServoDialog::accept()
{
    ReadControls();
    std::array<uint8_t, kServos> positions{};
    for (int n = 0; n < kServos; ++n) {
        if (!m_enabled[n])
            continue; // not set by this chip, whatever its box holds
        std::optional<int> v = m_box[n]->Read();
        if (!v)
            return;
        if (*v < kMin || *v > kMax) {
            CMessageBox::Tell(this, QString::fromLatin1(Msg::ServoRange));
            m_box[n]->setFocus();
            m_box[n]->selectAll();
            return;
        }
        positions[n] = static_cast<uint8_t>(*v);
    }
    m_position = positions;
    CPropertyDialog::accept();
}

void CServoDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    CDialogArt& art = CDialogArt::Instance();
    const qreal dpr = devicePixelRatioF();
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    p.fillRect(Inside(), CDialogLook::Panel(c));
    p.drawPixmap(0, 0, art.Pixmap(DialogBmp::ServoTop, dpr));
    p.drawPixmap(0, kTop, art.Pixmap(DialogBmp::ServoLeft, dpr));
    p.drawPixmap(kSize.width() - kSide, kTop, art.Pixmap(DialogBmp::ServoRight, dpr));
    p.drawPixmap(0, kSize.height() - kBottom, art.Pixmap(DialogBmp::ServoBottom, dpr));

    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < kServos; ++n) {
        const QPointF centre = m_centre[n];
        const bool on = m_check[n]->isChecked();
        CDialogLook::PaintGroup(p, QRectF(centre.x() - 70, centre.y() - 82, 140, 130), c);
        // The dial face, then 21 ticks from 170 to 370 degrees; 180, 270 and 360 are bold.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPie(QRectF(centre.x() - 56, centre.y() - 56, 112, 112), -12 * 16, 204 * 16);
        for (int angle = 170; angle <= 370; angle += 10) {
            const bool bold = angle == 180 || angle == 270 || angle == 360;
            p.setPen(QPen(on ? c.deep : CDialogLook::Muted(), bold ? 3 : 1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(Polar(centre, 50, angle), Polar(centre, 40, angle));
        }
        if (!m_needleEnd[n].isNull()) {
            p.setPen(
                QPen(on ? QColor(0xE5, 0x48, 0x4D) : CDialogLook::Muted(), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(centre, Polar(centre, kNeedle, m_needleAngle[n]));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(on ? c.deep : CDialogLook::Muted());
        p.drawEllipse(centre, 4.5, 4.5);
    }
}

} // namespace tovik
