#pragma once
// CRobotPanel: the robot panel, a window of its own beside the editor: what the virtual
// robot's outputs do (motors, servos, ports, dot matrix, voice), the inputs a pupil can
// click (input switches, remote keys, the random seed), the speed (real time, slow
// motion, steps) and the floor with the robot's trail and Reset. It paints the
// controller's latest view (CPanelPainter) scaled to its size (round stays round), repaints when the
// controller says a new frame is there, and turns clicks into the controller's controls.

#include <QString>
#include <QWidget>

#include "panellayout.h"
#include "panelpainter.h"

namespace tovik {

class CVirtualRobotController;

class CRobotPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tovik - Virtual robot";

    explicit CRobotPanel(CVirtualRobotController& controller, QWidget* parent = nullptr);

    // The window's place as "x,y,width,height", and back (ignored when malformed or off
    // every screen).
    QString Place() const;
    void RestorePlace(const QString& place);
    // First place (CPanelLayout::FirstPlace): right of the editor's window when the screen
    // has room, else at the screen's right edge below `keepClearBottom` (global y).
    void PlaceBeside(const QWidget* window, int keepClearBottom);
    // A design point of the panel in window pixels, and back (tests click through these).
    QPoint ToWindow(QPoint design) const;
    QPoint ToDesign(QPoint window) const;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CVirtualRobotController& m_controller;
    CPanelPainter m_painter;
    int m_heldKey = 0; // the remote key held down with the mouse
};

} // namespace tovik
