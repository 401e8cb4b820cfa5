#pragma once
// CVirtualRobotController: the editor's virtual robot (CVirtualRobot) and what the window
// does with it. Owned by the view; testable without painting.
//
// - The robot is port 0 of the link ("Virtual robot" in the port settings, PORT=0 in
//   Tovik.ini): the link opens its pseudo-terminal like any serial port, so DOWN, RUN, STOP
//   and the version query take the real path.
// - At start-up it is used when Tovik.ini says so, or when no port was ever chosen and no
//   robot is heard on the configured port within two seconds (no device, or a device with
//   nothing on it).
// - When a download into it completes, the program is compiled once more; when that gives
//   the image the robot holds, its address-to-chip map is kept with the download and the
//   robot is told the chip of each address (for slow motion and steps).
// - At its frame rate it reads the robot's snapshot: the chip the robot runs is lit on the
//   canvas (the view paints PaintTrace), and the robot panel is repainted from View().
//
// The panel (CRobotPanel) is a window of its own, made on first use; its place is kept in
// Tovik.ini. When the virtual robot is taken, the panel shows itself unless it would cover
// the editor's window (a small screen): then it waits for the first RUN, so the program
// stays visible until the pupil wants to watch the robot. F2, the Mode menu and the
// panel's own close button show and hide it. The controller owns the robot and the panel.

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "core/bytecodecompiler.h"
#include "core/imagechipmap.h"
#include "editor/robotpanel/panelcontrols.h"
#include "robot/virtual/virtualrobot.h"

class QPainter;
class QWidget;

namespace tovik {

class CProgram;
class CRobotLink;
class CRobotPanel;
class CSettings;

class CVirtualRobotController : public QObject, public IPanelControls {
    Q_OBJECT
public:
    static constexpr int kVirtualRobotPort = 0;
    // Silence on the configured port, after start-up, before the virtual robot takes over.
    static constexpr int kFallbackMs = 2000;
    static constexpr int kFrameMs = 16;

    CVirtualRobotController(CRobotLink& link, CProgram& program, QObject* parent = nullptr);
    ~CVirtualRobotController() override;

    // Start-up, before the view opens the configured port: starts the robot and makes it
    // port 0 of the link. Then, once the view has opened its port, the virtual robot is
    // used when port 0 is configured, or when `portChosen` is false and the port is not
    // open or stays silent for kFallbackMs. `settings` keeps the panel's place (may be null).
    void Startup(bool portChosen, CSettings* settings);
    bool Available() const { return m_robot.Started(); }
    // Why the robot could not start (no pseudo-terminal), empty when it runs.
    const QString& StartError() const { return m_startError; }
    // The link's port is the virtual robot.
    bool InUse() const;
    // The link goes over to the virtual robot: an open port is closed, port 0 opened, the
    // panel shown. The setting is not written (the user did not choose it).
    void UseVirtualRobot();
    CVirtualRobot& Robot() { return m_robot; }
    // The link's state may have changed: the panel shows itself when the virtual robot has
    // just been chosen (in the port settings, say).
    void FollowLink();

    // A port search has ended: one that found no robot, started while the virtual robot
    // was in use, goes back to it rather than leaving the pupil without a robot.
    void AfterSearch(bool found, int portBefore);

    // The robot panel, a window of its own beside `parent`.
    // `keepClear` gives the global y of the bottom of what the panel must not cover when it
    // cannot stand beside the editor (its top bar with DOWN, RUN and STOP).
    void SetPanelParent(QWidget* parent, std::function<int()> keepClear = {})
    {
        m_panelParent = parent;
        m_keepClear = std::move(keepClear);
    }
    // The part of the screen windows may take (the parent's screen's available area when
    // not set; tests give a screen of their own).
    void SetScreenArea(std::function<QRect()> area) { m_screenArea = std::move(area); }
    void ShowPanel();
    // F2 and Mode > Robot Panel: a shown panel hides, a hidden one shows.
    void TogglePanel();
    bool PanelShown() const;
    // The panel was wanted but would have covered the editor: it shows at the next RUN.
    bool PanelWaitsForRun() const { return m_showAtRun; }
    // RUN was sent to the robot.
    void RunSent();
    CRobotPanel* Panel() const { return m_panel.get(); }
    const CPanelView& View() const override { return m_view; }

    // The chip the virtual robot runs now (null when none), and its glow on the canvas.
    const CChip* LitChip() const { return m_lit; }
    void PaintTrace(QPainter& p) const;
    // Reads the robot now (the frame timer does this every kFrameMs).
    void Frame() override;
    // The program changed: the lit chip may be gone, so it is looked up again at once.
    void ProgramChanged();

    // ---- the panel's controls
    void SetSpeed(CVirtualRobot::Speed speed) override;
    void Step() override;
    void ResetFloor() override { m_robot.ResetFloor(); }
    void ToggleInput(int port) override;
    void SetKey(int key, bool held) override;
    void SetSeed(uint32_t seed) override;
    // Whether a voice module sounds a short tone on the desktop (tests keep it quiet).
    void SetSound(bool on) { m_sound = on; }

    // Saves the panel's place and whether it is shown (the window closes).
    void SavePanelPlace();

signals:
    // The lit chip changed: the canvas repaints.
    void litChipChanged();
    // The link changed ports (the virtual robot took over): the link status follows.
    void linkSwitched();
    // A new frame for the panel.
    void panelChanged();

private:
    void Decide(bool portChosen);
    // The virtual robot was taken: the panel shows, now or at the first RUN.
    void OfferPanel();
    void MakePanel();
    QRect ScreenArea() const;
    void AdoptDownload();
    void UpdateTimer();

    CRobotLink& m_link;
    CProgram& m_program;
    CVirtualRobot m_robot;
    QString m_startError;
    QTimer m_frameTimer;
    QTimer m_fallbackTimer;
    CBytecodeCompiler m_compiler;
    CImageChipMap m_map;
    uint32_t m_downloadsSeen = 0;
    uint64_t m_serialSeen = 0;
    CPanelView m_view;
    std::vector<CFloorPoint> m_trail;
    uint32_t m_trailGeneration = 0;
    const CChip* m_lit = nullptr;
    const CChip* m_stepFrom = nullptr; // the chip lit when Next was pressed
    uint32_t m_stopsAtStep = 0; // the robot's stops at chips by then
    bool m_wasInUse = false;
    uint32_t m_voiceRises = 0; // how often the voice modules have been switched on
    bool m_sound = true;
    uint8_t m_inputs = 0; // the switches of the input ports
    uint8_t m_keys = 0; // the remote control's keys held
    QWidget* m_panelParent = nullptr;
    std::function<int()> m_keepClear;
    std::function<QRect()> m_screenArea;
    bool m_showAtRun = false;
    std::unique_ptr<CRobotPanel> m_panel;
    CSettings* m_settings = nullptr;
};

} // namespace tovik
