/*
 * A top-level window that shows the robot panel and turns clicks into controller calls. paintEvent
 * scales the design-size panel into the window and has CPanelPainter draw the controller's View().
 * Clicks are mapped back to design coordinates and hit-tested by CPanelLayout; each handled click
 * calls the controller, then Frame(), then update(). A remote key pressed with the mouse is
 * remembered in m_heldKey until release or close so it is always released. The window geometry is
 * saved and restored as "x,y,w,h".
 */
#include "robotpanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

#include "editor/art/artstyle.h"
#include "panelpainter.h"

namespace tovik {

CRobotPanel::CRobotPanel(IPanelControls& controls, QWidget* parent)
    : QWidget(parent, Qt::Window), m_controller(controls)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    // paintEvent covers every pixel (margin fill plus panel), so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Shown beside the editor without taking the keyboard from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMinimumSize(CPanelLayout::kWidth / 2, CPanelLayout::kHeight / 2);
    // Tracking without a button pressed lets mouseMoveEvent set the close button's tooltip on
    // hover.
    setMouseTracking(true);
    resize(CPanelLayout::kWidth, CPanelLayout::kHeight);
}

void CRobotPanel::NewFrame()
{
    // A hidden panel skips repainting.
    if (isVisible())
        update();
}

QString CRobotPanel::Place() const
{
    const QRect g = geometry();
    // E.g. "100,80,720,780".
    return QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

void CRobotPanel::RestorePlace(const QString& place)
{
    const QStringList parts = place.split(QLatin1Char(','));
    // Anything but four comma-separated integers leaves the geometry unchanged.
    if (parts.size() != 4)
        return;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return;
    }
    // Width and height are raised to the minimum size if smaller.
    const QRect g(v[0], v[1], std::max(v[2], minimumWidth()), std::max(v[3], minimumHeight()));
    // A place on a screen that is gone would hide the panel: keep the default then.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(g)) {
            setGeometry(g);
            return;
        }
}

void CRobotPanel::PlaceBeside(const QWidget* window, const QRect& area, int keepClearBottom)
{
    // Without an editor window, an empty rectangle at the area's top-left stands in for it.
    const QRect editor = window != nullptr ? window->frameGeometry() : QRect(area.topLeft(), QSize());
    const QRect place = CPanelLayout::FirstPlace(editor, area, keepClearBottom);
    resize(place.size());
    move(place.topLeft()); // where the frame goes, title bar included
}

QPoint CRobotPanel::ToWindow(QPoint d) const { return CPanelLayout::ToWindow(size(), d); }

QPoint CRobotPanel::ToDesign(QPoint w) const { return CPanelLayout::ToDesign(size(), w); }

void CRobotPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect surface = CPanelLayout::Surface(size());
    // The margins around the surface are filled only when the surface does not cover the whole
    // window.
    if (surface.size() != size())
        p.fillRect(rect(), CArtStyle::Page());
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.translate(surface.topLeft());
    // E.g. a surface 360 px wide gives a scale of 0.5.
    p.scale(qreal(surface.width()) / CPanelLayout::kWidth, qreal(surface.height()) / CPanelLayout::kHeight);
    m_painter.Paint(p, m_controller.View());
}

void CRobotPanel::mousePressEvent(QMouseEvent* e)
{
    using L = CPanelLayout;
    const L::Hit hit = L::HitTest(ToDesign(e->position().toPoint()));
    // Close works for any robot; the other controls below act only on the virtual one.
    if (e->button() == Qt::LeftButton && hit == L::HitClose) {
        close();
        return;
    }
    if (e->button() != Qt::LeftButton || !m_controller.View().virtualInUse)
        return;
    switch (hit) {
    case L::HitRealTime: m_controller.SetSpeed(CVirtualRobot::Speed::RealTime); break;
    case L::HitSlow: m_controller.SetSpeed(CVirtualRobot::Speed::Slow); break;
    case L::HitStep: m_controller.SetSpeed(CVirtualRobot::Speed::Step); break;
    case L::HitNext: m_controller.Step(); break;
    case L::HitSeedDown:
        // The − button stops at 1, e.g. seed 1 stays 1.
        m_controller.SetSeed(std::max<uint32_t>(1, m_controller.View().robot.seed - 1));
        break;
    case L::HitSeedUp: m_controller.SetSeed(m_controller.View().robot.seed + 1); break;
    // bounded excludes its upper end, so the dice gives 1..9999.
    case L::HitSeedDice: m_controller.SetSeed(QRandomGenerator::global()->bounded(1u, 10000u)); break;
    case L::HitResetFloor: m_controller.ResetFloor(); break;
    default:
        // Inputs 1..7 and keys 1..8 come from their offset after HitInput1 or HitKey1.
        if (hit >= L::HitInput1 && hit < L::HitInput1 + 7) {
            m_controller.ToggleInput(hit - L::HitInput1 + 1);
        } else if (hit >= L::HitKey1 && hit < L::HitKey1 + 8) {
            // Remembered so the release, or closing the window, can let the same key go.
            m_heldKey = hit - L::HitKey1 + 1;
            m_controller.SetKey(m_heldKey, true);
        }
        break;
    }
    // The controller advances a frame and the panel repaints at once, so the click shows without
    // waiting for the next frame.
    m_controller.Frame();
    update();
}

void CRobotPanel::mouseMoveEvent(QMouseEvent* e)
{
    // Only the close button has no word on it: it says what it does.
    const bool overClose = CPanelLayout::HitTest(ToDesign(e->position().toPoint())) == CPanelLayout::HitClose;
    setToolTip(overClose ? tr("Hide the robot panel. F2 shows it again.") : QString());
}

// F2 and Escape hide the panel; other keys go to QWidget.
void CRobotPanel::keyPressEvent(QKeyEvent* e)
{
    // F2 hides the panel from wherever the pupil is, as it shows it from the editor.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

void CRobotPanel::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a left-button release after a key press matters here.
    if (e->button() != Qt::LeftButton || m_heldKey == 0)
        return;
    m_controller.SetKey(m_heldKey, false);
    m_heldKey = 0;
    m_controller.Frame();
    update();
}

void CRobotPanel::closeEvent(QCloseEvent* e)
{
    // Lets go of a key still held, so it does not stay pressed after the panel is hidden.
    if (m_heldKey != 0) {
        m_controller.SetKey(m_heldKey, false);
        m_heldKey = 0;
    }
    e->accept();
    emit closed();
}

} // namespace tovik
