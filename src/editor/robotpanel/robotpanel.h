#pragma once
// CRobotPanel: the robot panel, a window of its own beside the editor: what the virtual
// robot's outputs do (motors, servos, ports, dot matrix, voice), the inputs a pupil can
// click (input switches, remote keys, the random seed), the speed (real time, slow
// motion, steps) and the floor with the robot's trail and Reset. It paints the robot's
// latest view (CPanelPainter) scaled to its size (round stays round), repaints when told a
// new frame is there (NewFrame), and turns clicks into the robot's controls (IPanelControls).
// Its close button, F2 and Escape hide it.

#include <QString>
#include <QWidget>

#include "panelcontrols.h"
#include "panellayout.h"
#include "panelpainter.h"

namespace tovik {

class CRobotPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tovik - Virtual robot";

    explicit CRobotPanel(IPanelControls& controls, QWidget* parent = nullptr);

    // The window's place as "x,y,width,height", and back (ignored when malformed or off
    // every screen).
    QString Place() const;
    void RestorePlace(const QString& place);
    // First place (CPanelLayout::FirstPlace) in the screen's free `area`: right of the
    // editor's window when there is room, else at the area's right edge below
    // `keepClearBottom` (global y).
    void PlaceBeside(const QWidget* window, const QRect& area, int keepClearBottom);
    // A design point of the panel in window pixels, and back (tests click through these).
    QPoint ToWindow(QPoint design) const;
    QPoint ToDesign(QPoint window) const;
    // The robot has a new frame: a shown panel repaints.
    void NewFrame();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    IPanelControls& m_controller;
    CPanelPainter m_painter;
    int m_heldKey = 0; // the remote key held down with the mouse
};

} // namespace tovik
