#include "skincontrols.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "dialogart.h"

namespace tovik {

namespace {

void PaintBox(QPainter& p, const QRectF& r, const CDialogLook::Colours& c, bool enabled, bool focused)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, enabled ? 22 : 10));
    p.drawRoundedRect(r.translated(0, 1.2), 8, 8);
    p.setBrush(enabled ? QColor(Qt::white) : QColor(0xEE, 0xF1, 0xF5));
    p.setPen(QPen(enabled ? (focused ? c.deep : c.base) : QColor(0xC3, 0xCD, 0xDB), focused ? 2.2 : 1.6));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
}

} // namespace

CSkinCombo::CSkinCombo(int page, QWidget* parent) : QComboBox(parent), m_colours(CDialogLook::Family(page))
{
    setFont(CDialogLook::Face(12.5));
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, m_colours.base);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Text, CDialogLook::Ink());
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    view()->setPalette(pal);
    view()->setFont(font());
}

CSkinCombo::CSkinCombo(int page, const QStringList& entries, const QRect& at, QWidget* parent)
    : CSkinCombo(page, parent)
{
    addItems(entries);
    setGeometry(at);
}

QStringList CSkinCombo::PortEntries(int count)
{
    QStringList ports;
    for (int i = 1; i <= count; ++i)
        ports.append(QStringLiteral("Port %1").arg(i));
    return ports;
}

void CSkinCombo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const bool enabled = isEnabled();
    PaintBox(p, r, m_colours, enabled, hasFocus());
    // The chevron in a round family-coloured knob at the right.
    const qreal d = r.height() - 8;
    const QRectF knob(r.right() - d - 4, 4, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? m_colours.base : QColor(0xC3, 0xCD, 0xDB));
    p.drawEllipse(knob);
    QPen chevron(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(chevron);
    const QPointF c = knob.center();
    const qreal s = d * 0.2;
    p.drawPolyline(
        QPolygonF{c + QPointF(-s, -s * 0.45), c + QPointF(0, s * 0.55), c + QPointF(s, -s * 0.45)});
    // The selected entry.
    p.setFont(font());
    p.setPen(enabled ? CDialogLook::Ink() : CDialogLook::Muted());
    const QRectF text = r.adjusted(9, 0, -(d + 8), 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font()).elidedText(currentText(), Qt::ElideRight, int(text.width())));
}

CSkinCheck::CSkinCheck(int page, const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_colours(CDialogLook::Family(page))
{
    setFont(CDialogLook::Face(12.5));
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

QSize CSkinCheck::sizeHint() const
{
    const int box = 20;
    const int textWidth = text().isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(text()) + 7;
    return {box + textWidth + 2, box + 2};
}

bool CSkinCheck::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void CSkinCheck::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, 20, 20);
    const bool on = isChecked();
    const bool enabled = isEnabled();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 25));
    p.drawRoundedRect(box.translated(0, 1.2), 6, 6);
    if (on) {
        p.setBrush(enabled ? m_colours.base : CDialogLook::Muted());
        p.drawRoundedRect(box, 6, 6);
        QPen tick(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(tick);
        p.drawPolyline(QPolygonF{QPointF(5.8, 11.2), QPointF(9.4, 14.6), QPointF(16, 7.2)});
    } else {
        p.setBrush(Qt::white);
        p.setPen(QPen(enabled ? m_colours.base : CDialogLook::Muted(), 2.0));
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    }
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(m_colours.deep, 1.0, Qt::DotLine));
        p.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 7, 7);
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(enabled ? CDialogLook::Ink() : CDialogLook::Muted());
        p.drawText(QRectF(box.right() + 7, 0, width() - box.right() - 7, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

QValidator::State CUpperCaseValidator::validate(QString& input, int& pos) const
{
    input = input.toUpper();
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
}

CPictureControl::CPictureControl(int picture, QPoint at, bool notify, QWidget* parent)
    : QWidget(parent), m_picture(-1), m_notify(notify)
{
    move(at);
    if (notify)
        setCursor(Qt::PointingHandCursor);
    SetPicture(picture);
}

void CPictureControl::SetPicture(int picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    QSize size = CDialogArt::Instance().Size(picture);
    if (size.isValid())
        resize(size);
    update();
}

void CPictureControl::paintEvent(QPaintEvent*)
{
    QPixmap pm = CDialogArt::Instance().Pixmap(m_picture, devicePixelRatioF());
    if (pm.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pm);
}

void CPictureControl::mousePressEvent(QMouseEvent* e)
{
    if (m_notify && e->button() == Qt::LeftButton) {
        emit pressed();
        return;
    }
    // Presses on a plain picture reach the dialog, which tests its own rectangles.
    e->ignore();
}

void CPictureControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A quick second click counts as a click of its own.
    mousePressEvent(e);
}

} // namespace tovik
