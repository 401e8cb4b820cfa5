/*
 * Drives a simulated robot beside the real link and feeds its panel. Startup starts the robot and
 * maps its device to kVirtualRobotPort. Decide, queued until the view has opened its configured
 * port, does one of three things: it keeps the virtual port, switches to it, or arms a fallback
 * timer that switches when nothing is heard. The frame timer runs while the virtual port is
 * configured or the panel is visible. It calls Frame, which reads a robot snapshot, adopts new
 * downloads, extends the trail, tracks the lit chip and stepping, and fills m_view. The panel is
 * made on first need, and its place is kept under PANEL / PLACE in the settings.
 */
#include "virtualrobotcontroller.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QStringList>

#include "core/chipkinds.h"
#include "core/contactswchip.h"
#include "core/dotmatrixchip.h"
#include "core/dotmatrixgrid.h"
#include "core/irsensorchip.h"
#include "core/program.h"
#include "core/remoconchip.h"
#include "core/settings.h"
#include "core/voicechip.h"
#include "editor/robotpanel/robotpanel.h"
#include "link/robotlink.h"

namespace tovik {

namespace {

// The name of a chip kind as the palette shows it, for the panel's status line.
QString KindName(int kind) { return QString::fromUtf8(PanelName(kind)); }

// Ports 1..8 give bits 0..7, so port 3 gives 0x04; any other number gives 0 and touches no bit.
uint8_t PortBit(int port) { return port >= 1 && port <= 8 ? static_cast<uint8_t>(1u << (port - 1)) : 0; }

} // namespace

CVirtualRobotController::CVirtualRobotController(CRobotLink& link, CProgram& program, QObject* parent)
    : QObject(parent), m_link(link), m_program(program)
{
    // The frame timer is started only through UpdateTimer.
    m_frameTimer.setInterval(kFrameMs);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { Frame(); });
    m_fallbackTimer.setSingleShot(true);
    m_fallbackTimer.setInterval(kFallbackMs);
    // m_view points at m_trail, so the points Frame appends show through it without a copy.
    m_view.trail = &m_trail;
}

CVirtualRobotController::~CVirtualRobotController()
{
    // No frame runs and no panel is left while the robot is being shut down.
    m_frameTimer.stop();
    m_panel.reset();
    // The link lets go of the robot's line before the robot goes.
    if (InUse() && m_link.IsPortOpen())
        m_link.ClosePort();
    m_robot.Shutdown();
}

bool CVirtualRobotController::InUse() const
{
    // In use means the robot has started and the link's port number is the virtual one; that port
    // may still be closed.
    return m_robot.Started() && m_link.ComPort() == kVirtualRobotPort;
}

void CVirtualRobotController::Startup(bool portChosen, CSettings* settings)
{
    m_settings = settings;
    std::string error;
    // On failure only the error is kept; no fallback timer is connected and no decision is queued.
    if (!m_robot.Start(error)) {
        m_startError = QString::fromStdString(error);
        return;
    }
    m_link.PortMap().SetDevice(kVirtualRobotPort, m_robot.Device());
    connect(&m_fallbackTimer, &QTimer::timeout, this, [this] {
        // Nothing heard on the configured port: no robot there.
        if (!InUse() && !m_link.IsRobotHeard() && !m_link.IsDownloading() && !m_link.IsSearching())
            UseVirtualRobot();
    });
    // The view opens its configured port right after this; decide once it has.
    QTimer::singleShot(0, this, [this, portChosen] { Decide(portChosen); });
}

void CVirtualRobotController::Decide(bool portChosen)
{
    // With the virtual port configured, it is opened if still closed. Otherwise, when no port was
    // chosen, a closed port switches at once, and an open one has kFallbackMs to hear a robot.
    if (InUse()) {
        if (!m_link.IsPortOpen())
            m_link.OpenConfiguredPort();
        OfferPanel();
        emit linkSwitched();
    } else if (!portChosen) {
        if (!m_link.IsPortOpen())
            UseVirtualRobot();
        else
            m_fallbackTimer.start();
    }
    UpdateTimer();
}

void CVirtualRobotController::UseVirtualRobot()
{
    // Does nothing without a started robot, or while a download or a search has the link.
    if (!m_robot.Started() || m_link.IsDownloading() || m_link.IsSearching())
        return;
    m_fallbackTimer.stop();
    // Any open port is closed before the number changes, so OpenConfiguredPort opens the virtual
    // device.
    if (m_link.IsPortOpen())
        m_link.ClosePort();
    m_link.SetComPort(kVirtualRobotPort);
    m_link.OpenConfiguredPort();
    // The robot's first idle byte comes within 50 ms; the link status waits for it.
    m_link.WaitRobotHeard(std::chrono::milliseconds(200));
    // Set here so the next FollowLink does not offer the panel again.
    m_wasInUse = true;
    OfferPanel();
    emit linkSwitched();
    UpdateTimer();
}

void CVirtualRobotController::AfterSearch(bool found, int portBefore)
{
    // Only a failed search that began on the virtual port and left the link closed falls back to
    // the virtual robot.
    if (!found && portBefore == kVirtualRobotPort && !m_link.IsPortOpen())
        UseVirtualRobot();
}

void CVirtualRobotController::FollowLink()
{
    // The panel is offered only on the change from not in use to in use with the port open.
    const bool inUse = InUse() && m_link.IsPortOpen();
    if (inUse && !m_wasInUse)
        OfferPanel();
    m_wasInUse = inUse;
    UpdateTimer();
}

void CVirtualRobotController::UpdateTimer()
{
    // A panel shown while a real port is configured still keeps the frames running.
    const bool wanted = InUse() || (m_panel && m_panel->isVisible());
    if (wanted && !m_frameTimer.isActive())
        m_frameTimer.start();
    else if (!wanted && m_frameTimer.isActive())
        m_frameTimer.stop();
}

QRect CVirtualRobotController::ScreenArea() const
{
    // A set m_screenArea hook overrides the lookup; without a parent the primary screen is used,
    // and with no screen the rect is empty.
    if (m_screenArea)
        return m_screenArea();
    const QScreen* screen =
        m_panelParent != nullptr ? m_panelParent->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void CVirtualRobotController::MakePanel()
{
    if (m_panel)
        return;
    m_panel = std::make_unique<CRobotPanel>(*this, m_panelParent);
    connect(this, &CVirtualRobotController::panelChanged, m_panel.get(), &CRobotPanel::NewFrame);
    // Placed beside the parent first; a saved PANEL / PLACE value then goes to RestorePlace.
    m_panel->PlaceBeside(m_panelParent, ScreenArea(), m_keepClear ? m_keepClear() : 0);
    if (m_settings != nullptr)
        m_panel->RestorePlace(QString::fromStdString(m_settings->File().Get("PANEL", "PLACE")));
    connect(m_panel.get(), &CRobotPanel::closed, this, [this] {
        SavePanelPlace();
        UpdateTimer();
    });
}

void CVirtualRobotController::OfferPanel()
{
    MakePanel();
    if (m_panel->isVisible())
        return;
    // A panel over the canvas hides the program the pupil is building.
    const bool covers =
        m_panelParent != nullptr && m_panel->frameGeometry().intersects(m_panelParent->frameGeometry());
    // A panel that would cover the parent waits, and RunSent shows it at the next RUN on the
    // virtual robot.
    if (covers)
        m_showAtRun = true;
    else
        ShowPanel();
}

void CVirtualRobotController::ShowPanel()
{
    MakePanel();
    m_showAtRun = false;
    Frame();
    m_panel->show();
    m_panel->raise();
    UpdateTimer();
}

bool CVirtualRobotController::PanelShown() const { return m_panel && m_panel->isVisible(); }

void CVirtualRobotController::TogglePanel()
{
    if (PanelShown()) {
        // A panel closed by hand is not shown again at the next RUN.
        m_showAtRun = false;
        m_panel->close();
    } else {
        ShowPanel();
    }
}

void CVirtualRobotController::RunSent()
{
    if (m_showAtRun && InUse())
        ShowPanel();
}

void CVirtualRobotController::SavePanelPlace()
{
    if (m_panel && m_settings != nullptr) {
        m_settings->File().Set("PANEL", "PLACE", m_panel->Place().toStdString());
        m_settings->Save();
    }
}

// ---------------------------------------------------------------- every frame

void CVirtualRobotController::Frame()
{
    const CVirtualRobot::Snapshot s = m_robot.Read();
    const bool inUse = InUse();
    // A changed download count means a new program, so the map is rebuilt before the lit chip is
    // looked up below.
    if (s.downloads != m_downloadsSeen) {
        m_downloadsSeen = s.downloads;
        AdoptDownload();
    }
    std::vector<CFloorPoint> added;
    // When TrailSince returns true, the kept trail is cleared before the points it gave are
    // appended; otherwise they extend it.
    if (m_robot.TrailSince(m_trailGeneration, m_trail.size(), added))
        m_trail.clear();
    m_trail.insert(m_trail.end(), added.begin(), added.end());

    // The chip the robot runs, while it runs (a real robot does not tell).
    const bool running =
        s.state == CVirtualRobot::RunState::Running || s.state == CVirtualRobot::RunState::AtChip;
    // A chip is lit only on the virtual robot, while it runs or stops at a chip, and only with a
    // traced download.
    const CChip* lit =
        inUse && running && s.traced ? m_map.LitChip(m_program, s.pc, s.calls.data(), s.callDepth) : nullptr;
    if (lit != m_lit) {
        m_lit = lit;
        emit litChipChanged();
    }
    // A step goes on to the next chip the canvas shows: a CALL folded after the download
    // is still one step.
    if (s.state == CVirtualRobot::RunState::AtChip && s.speed == CVirtualRobot::Speed::Step &&
        m_stepFrom != nullptr && s.chipStops != m_stopsAtStep) {
        m_stopsAtStep = s.chipStops;
        // Still at the chip the step began on: one more step. At another chip the step is over and
        // m_stepFrom is cleared.
        if (lit == m_stepFrom)
            m_robot.Step();
        else
            m_stepFrom = nullptr;
    }

    // m_view is refreshed every frame, but the panel is told only when the serial, use, port state
    // or trail changed.
    const bool changed = s.serial != m_serialSeen || m_view.virtualInUse != inUse ||
        m_view.portOpen != m_link.IsPortOpen() || !added.empty();
    m_serialSeen = s.serial;
    m_view.robot = s;
    m_view.virtualInUse = inUse;
    m_view.portOpen = m_link.IsPortOpen();
    // Ports driven high that carry a voice chip: for example, ports 0x05 with voicePorts 0x04 give
    // 0x04.
    m_view.speakingPorts = static_cast<uint8_t>(s.body.ports & m_view.voicePorts);
    // A voice module switched on: a short tone, where the desktop makes one.
    uint32_t voiceRises = 0;
    // The rise counts are summed over voice ports only; any growth beeps once per frame, however
    // many rises it holds.
    for (int n = 0; n < 8; ++n)
        if (m_view.voicePorts & (1u << n))
            voiceRises += s.body.rises[static_cast<size_t>(n)];
    if (inUse && voiceRises > m_voiceRises && m_sound)
        QApplication::beep();
    m_voiceRises = voiceRises;
    m_view.chipName = m_lit != nullptr ? KindName(m_lit->m_kind) : QString();
    // The dot matrix as its chip shows it: turned as drawn, a character as the dialog drew it.
    m_view.matrixRotation = -1;
    m_view.matrixPatternKnown = false;
    if (s.traced && s.body.matrix.port != 0) {
        const CChip* chip = m_map.ChipAt(m_program, s.body.matrix.pc);
        if (chip != nullptr && chip->m_kind == Kind::LedMatrix) {
            const auto& m = static_cast<const CDotMatrixChip&>(*chip);
            m_view.matrixRotation = m.m_rotate;
            m_view.matrixPatternKnown = true;
            // A character's pattern is not in the project file: drawn from the character.
            m_view.matrixPattern = m.m_dataType == 0
                ? m.m_fontData
                : CDotMatrixGrid::Encode(CDotMatrixGrid::CharacterShown(m.m_fontIndex, m.m_fontKind,
                                                                        m.m_fontColor, m.m_rotate,
                                                                        m.m_fontRotate),
                                         m.m_rotate);
        }
    }
    if (changed)
        emit panelChanged();
}

void CVirtualRobotController::ProgramChanged()
{
    // A frame looks the lit chip up again against the edited program.
    if (m_lit != nullptr)
        Frame();
}

void CVirtualRobotController::AdoptDownload()
{
    // The program is compiled once more; when it gives the image the robot holds, the map
    // of this compilation is the map of the download.
    m_map.Clear();
    // Cleared first, so a download that does not match leaves no chip lit and no port labels.
    m_view.voicePorts = m_view.irPorts = m_view.contactPorts = m_view.remotePorts = 0;
    const std::vector<uint8_t> eeprom = m_robot.Eeprom();
    const uint16_t stored = m_robot.Read().storedSize;
    if (stored == 0 || m_program.m_startChip == nullptr)
        return;
    m_compiler.CompileImage(m_program);
    std::vector<std::string> entries = m_compiler.m_image;
    std::vector<uint8_t> image;
    // If finishing the image fails, or its size or bytes differ from the EEPROM, the map stays
    // empty and an edited program is not traced.
    if (!CBytecodeCompiler::FinishImage(entries).empty() || !CBytecodeCompiler::ImageBytes(entries, image) ||
        image.size() != stored || !std::equal(image.begin(), image.end(), eeprom.begin()))
        return;
    m_map.Assign(m_compiler.m_chipAt);
    m_robot.SetTrace(image, m_map.ChipIds(m_program, CVirtualRobot::kEepromSize));
    // What the program's chips say about the robot's ports, for the panel's labels.
    for (const auto& owned : m_program.m_chips) {
        const CChip* c = owned.get();
        switch (c->m_kind) {
        case Kind::Voice: m_view.voicePorts |= PortBit(static_cast<const CVoiceChip*>(c)->m_voicePort); break;
        case Kind::IrSensor: m_view.irPorts |= PortBit(static_cast<const CIrSensorChip*>(c)->m_port); break;
        case Kind::ContactSw:
            m_view.contactPorts |= PortBit(static_cast<const CContactSwChip*>(c)->m_port);
            break;
        case Kind::Remocon: m_view.remotePorts |= PortBit(static_cast<const CRemoconChip*>(c)->m_port); break;
        default: break;
        }
    }
    // Only what the voice modules do from now on sounds.
    const CVirtualRobot::Snapshot now = m_robot.Read();
    m_voiceRises = 0;
    for (int n = 0; n < 8; ++n)
        if (m_view.voicePorts & (1u << n))
            m_voiceRises += now.body.rises[static_cast<size_t>(n)];
}

void CVirtualRobotController::PaintTrace(QPainter& p) const
{
    if (m_lit == nullptr)
        return;
    const CRect& c = m_lit->m_rect;
    // The chip's rect grows by 4 on each side; for example, left 10 and right 50 become 6 and 54.
    const QRectF r = QRectF(c.left, c.top, c.right - c.left, c.bottom - c.top).adjusted(-4, -4, 4, 4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A wide translucent pen under a thin opaque one gives a glow around the outline.
    p.setPen(QPen(QColor(0xFF, 0xC2, 0x1A, 90), 10));
    p.drawRoundedRect(r, 11, 11);
    p.setPen(QPen(QColor(0xFF, 0xA8, 0x00), 3.5));
    p.drawRoundedRect(r, 11, 11);
    p.restore();
}

// ---------------------------------------------------------------- controls

void CVirtualRobotController::SetSpeed(CVirtualRobot::Speed speed) { m_robot.SetSpeed(speed); }

void CVirtualRobotController::Step()
{
    // Frame compares later frames against the chip and the stop count kept here.
    m_stepFrom = m_lit;
    m_stopsAtStep = m_view.robot.chipStops;
    m_robot.Step();
}

void CVirtualRobotController::ToggleInput(int port)
{
    // XOR flips only this port's bit; an out-of-range port flips nothing.
    m_inputs = static_cast<uint8_t>(m_inputs ^ PortBit(port));
    m_robot.SetInputs(m_inputs);
}

void CVirtualRobotController::SetKey(int key, bool held)
{
    const uint8_t bit = PortBit(key);
    // Held sets the key's bit and released clears it; the robot gets every key's state together.
    m_keys = static_cast<uint8_t>(held ? (m_keys | bit) : (m_keys & ~bit));
    m_robot.SetKeys(m_keys);
}

void CVirtualRobotController::SetSeed(uint32_t seed) { m_robot.SetSeed(seed); }

} // namespace tovik
