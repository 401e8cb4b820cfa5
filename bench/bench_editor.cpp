// Editor benchmarks: one full repaint of a 2,500-chip program (at the design size and
// stretched to a large window), the time from nothing to the first painted frame, one
// repaint of the robot panel with everything on and a long trail on the floor, the
// window's frames while a download to tovik-robot-sim runs; what an autosave tick and an
// undo of a 2,500-chip program take on the window's thread; and carrying a 900-chip chain:
// picking it up and one frame of carrying it, with and without the preview of where it
// would land.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/program.h"
#include "dialogs/messagebox.h"
#include "editor/app/editor.h"
#include "editor/app/mainframe.h"
#include "editor/art/artstyle.h"
#include "editor/art/artwork.h"
#include "editor/canvas/framecomposer.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/viewcommand.h"
#include "editor/canvas/vkeview.h"
#include "editor/document/recoverycontroller.h"
#include "editor/document/recoveryfiles.h"
#include "editor/document/undocontroller.h"
#include "editor/document/vkedoc.h"
#include "editor/robotpanel/panellayout.h"
#include "editor/robotpanel/panelpainter.h"
#include "render/sampleprograms.h"

namespace {

using namespace tovik;

void Repaint(benchmark::State& state, QSize window, bool culling)
{
    CProgram program;
    CSamplePrograms::Large(program, 2500);
    if (program.ChipCount() != 2500)
        state.SkipWithError("program does not hold 2,500 chips");
    CFrameComposer composer(CArtwork::Instance());
    composer.SetCulling(culling);
    QImage target(window, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(qreal(window.width()) / 1024, qreal(window.height()) / 768);
        composer.Compose(p, program, nullptr, 1);
    };
    paint(); // pictures rendered once, as after the first frame of a run
    for (auto _ : state) {
        paint();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_Repaint2500(benchmark::State& s) { Repaint(s, QSize(1024, 768), true); }
void BM_Repaint2500Window1920x1080(benchmark::State& s) { Repaint(s, QSize(1920, 1080), true); }
// Every chip painted and thrown away by the clip: the worst case of a frame.
void BM_Repaint2500EveryChipPainted(benchmark::State& s) { Repaint(s, QSize(1024, 768), false); }

// From an empty process state (no pictures rendered yet) to the first painted frame of a
// shown main window.
void BM_StartToFirstFrame(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("TOVIK_HOME", home.path().toUtf8());
    for (auto _ : state) {
        CArtwork::Instance().ClearCache();
        QElapsedTimer t;
        t.start();
        CEditor editor;
        editor.Start();
        CMainFrame& frame = editor.Frame();
        frame.resize(1280, 960);
        frame.show();
        while (!editor.View().Painted())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        frame.hide();
    }
}

// The whole program, process start included: tovik --render-to.
void BM_ProgramRenderTo(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TOVIK_HOME", home.path());
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/tovik", {"--render-to", home.path() + "/f.png"});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            state.SkipWithError("tovik --render-to failed");
    }
}

// The robot panel at its design size: motors turning, servos set, ports on, the dot matrix
// lit, a voice sounding, and a trail of `points` points (the most the robot keeps: 40,000)
// that grows by a few points every frame, as while the robot drives.
void PanelRepaint(benchmark::State& state, size_t points)
{
    CPanelView view;
    CBodyState& body = view.robot.body;
    body.ports = 0xFF;
    for (int n = 0; n < 4; ++n)
        body.motors[static_cast<size_t>(n)] = {true, n % 2 == 0, static_cast<uint8_t>(5 + 3 * n)};
    for (int n = 0; n < 8; ++n)
        body.servos[static_cast<size_t>(n)] = {true, 20 * n, 20.0 * n};
    body.matrix.port = 3;
    body.matrix.dots = {0x7C, 0x12, 0x11, 0x12, 0x7C, 0x7C, 0x00, 0x11, 0x00, 0x7C};
    body.pose = {700, 500, 1.0};
    view.robot.state = CVirtualRobot::RunState::Running;
    view.voicePorts = view.speakingPorts = 0x02;
    std::vector<CFloorPoint> trail;
    for (size_t i = 0; i < points; ++i) {
        const double a = static_cast<double>(i) * 0.01;
        trail.push_back(
            {static_cast<float>(1000 + 400 * std::cos(a) + a), static_cast<float>(600 + 400 * std::sin(a))});
    }
    std::vector<CFloorPoint> shown(trail.begin(), trail.begin() + static_cast<long>(points / 2));
    view.trail = &shown;
    QImage target(CPanelLayout::kWidth, CPanelLayout::kHeight, QImage::Format_ARGB32_Premultiplied);
    CPanelPainter painter;
    auto paint = [&] {
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.Paint(p, view);
    };
    paint();
    size_t next = shown.size();
    for (auto _ : state) {
        for (int i = 0; i < 4 && next < trail.size(); ++i)
            shown.push_back(trail[next++]);
        paint();
        benchmark::DoNotOptimize(target.constBits());
    }
}
void BM_PanelRepaint(benchmark::State& s) { PanelRepaint(s, 2000); }
void BM_PanelRepaintLongestTrail(benchmark::State& s) { PanelRepaint(s, CRobotBody::kTrailCap); }

// Times every paint event of a widget: the time between two painted frames and the time of
// each paint itself.
class CFrameClock : public QObject {
public:
    CFrameClock() { m_clock.start(); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || m_inside)
            return false;
        const qint64 start = m_clock.nsecsElapsed();
        if (m_last >= 0)
            m_gaps.push_back(double(start - m_last) / 1e6);
        m_last = start;
        // The widget paints inside this call, so its paint is timed here.
        m_inside = true;
        watched->event(e);
        m_inside = false;
        m_paints.push_back(double(m_clock.nsecsElapsed() - start) / 1e6);
        return true;
    }
    void Restart()
    {
        m_gaps.clear();
        m_paints.clear();
        m_last = -1;
    }
    std::vector<double> m_gaps;
    std::vector<double> m_paints;

private:
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    bool m_inside = false;
};

// Runs the event loop until `done` holds or `limitMs` passes.
bool Pump(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The window's frames from DOWN to the download's message: the example program sent to
// tovik-robot-sim on a pseudo-terminal (port 1 of the settings file) while the view is asked
// for a frame every 10 ms, as when the pointer moves over it. One iteration is one whole
// download; the counters are the longest, the 99th-percentile and the mean time between two
// painted frames (what a pupil sees as the window's frame time) and the longest paint. With
// `download` false the same window is timed for a second per iteration without a download:
// on a loaded machine the difference is what the download costs.
void FramesWhile(benchmark::State& state, bool download)
{
    QTemporaryDir home;
    qputenv("TOVIK_HOME", home.path().toUtf8());
    const QString link = home.path() + "/robot";
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + "/tovik-robot-sim",
              {"--link", link, "--log", home.path() + "/robot.log"});
    if (!Pump([&] { return QFile::exists(link); }, 10000)) {
        state.SkipWithError("tovik-robot-sim did not start");
        return;
    }
    QByteArray ini = "[COMM]\r\nPORT=1\r\nDEVICE1=" + link.toUtf8() + "\r\n";
    for (int n = 2; n <= 10; ++n)
        ini += "DEVICE" + QByteArray::number(n) + "=" + home.path().toUtf8() + "/missing\r\n";
    QFile settings(home.path() + "/Tovik.ini");
    settings.open(QIODevice::WriteOnly);
    settings.write(ini);
    settings.close();
    int finished = 0;
    bool failed = false;
    CMessageBox::SetResponder([&](CMessageBox::Kind, const QString& text) {
        ++finished;
        failed = failed || !text.startsWith(QStringLiteral("DownLoad Successfully"));
        return false;
    });

    {
        CEditor editor;
        editor.Start();
        CMainFrame& frame = editor.Frame();
        CVKEView* view = &editor.View();
        CSamplePrograms::Example(editor.Document().Program());
        frame.resize(1280, 960);
        frame.show();
        CImageButton* down = view->Button(CViewLayout::Down);
        if (!Pump([&] { return down->isEnabled(); }, 10000)) {
            state.SkipWithError("the robot was not heard");
        } else {
            CFrameClock clock;
            view->installEventFilter(&clock);
            QTimer asker;
            QObject::connect(&asker, &QTimer::timeout, view, [view] { view->update(); });
            asker.start(10);
            std::vector<double> gaps;
            std::vector<double> paints;
            for (auto _ : state) {
                const int before = finished;
                clock.Restart();
                if (download) {
                    down->click();
                    if (!Pump([&] { return finished > before; }, 60000) || failed) {
                        state.SkipWithError("the download failed");
                        break;
                    }
                } else {
                    Pump([] { return false; }, 1000);
                }
                gaps.insert(gaps.end(), clock.m_gaps.begin(), clock.m_gaps.end());
                paints.insert(paints.end(), clock.m_paints.begin(), clock.m_paints.end());
                // The robot is heard again before the next DOWN.
                Pump([&] { return down->isEnabled(); }, 10000);
            }
            view->removeEventFilter(&clock);
            if (!gaps.empty()) {
                state.counters["frames"] = double(gaps.size());
                std::sort(gaps.begin(), gaps.end());
                state.counters["frame_max_ms"] = gaps.back();
                state.counters["frame_p99_ms"] = gaps[gaps.size() * 99 / 100];
                double sum = 0;
                for (double g : gaps)
                    sum += g;
                state.counters["frame_mean_ms"] = sum / double(gaps.size());
                state.counters["paint_max_ms"] = *std::max_element(paints.begin(), paints.end());
            }
        }
        CMessageBox::SetResponder({});
        frame.hide();
    }
    sim.terminate();
    sim.waitForFinished(5000);
}

void BM_FramesDuringDownload(benchmark::State& s) { FramesWhile(s, true); }
void BM_FramesIdleWindow(benchmark::State& s) { FramesWhile(s, false); }
// A shown window holding START and a chain of 900 DELAY chips under it.
class CCarryWindow {
public:
    explicit CCarryWindow(QSize size)
    {
        qputenv("TOVIK_HOME", m_home.path().toUtf8());
        m_editor.Start();
        m_editor.Frame().resize(size);
        m_editor.Frame().show();
        CProgram& program = m_editor.Document().Program();
        CChip* at = program.m_startChip;
        for (int i = 0; i < 900; ++i) {
            CChip* chip = program.Adopt(CChipFactory::Create(Kind::Delay));
            at->InsertChain(chip, 0);
            at = chip;
        }
        program.RelayoutAll();
        View().RepaintCanvas();
        while (!View().Painted())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        View().repaint();
    }
    CVKEView& View() { return m_editor.View(); }
    CChip* First() { return m_editor.Document().Program().m_startChip->m_next; }
    void Send(QEvent::Type type, QPoint design, Qt::MouseButton button)
    {
        const QPointF w = View().Layout().ToWindow(design);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, w, View().mapToGlobal(w), button, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &e);
    }
    // The press that picks the chain up, on the lower part of its first chip.
    void PickUp()
    {
        const CRect r = First()->m_rect;
        Send(QEvent::MouseButtonPress, QPoint(r.left + 41, r.bottom - 8), Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, QPoint(r.left + 41, r.bottom - 8), Qt::LeftButton);
    }
    void LetGo() { Send(QEvent::MouseButtonPress, QPoint(600, 400), Qt::RightButton); }

private:
    QTemporaryDir m_home;
    CEditor m_editor;
};

// From the press on the chain's first chip to the repainted frame.
void CarryPickUp(benchmark::State& state, QSize window)
{
    CCarryWindow w(window);
    for (auto _ : state) {
        w.PickUp();
        w.View().repaint();
        state.PauseTiming();
        if (w.View().CarryState() != CCarry::MovedChip)
            state.SkipWithError("the chain was not picked up");
        w.LetGo();
        w.View().repaint();
        state.ResumeTiming();
    }
}

// From a pointer move to the repainted frame while the chain is carried, the pointer going to
// and fro just under START (where the preview has something to show: START outlined and the
// insertion line under it).
void CarryFrame(benchmark::State& state, QSize window, bool preview)
{
    CCarryWindow w(window);
    w.View().SetCarryPreview(preview);
    w.PickUp();
    if (w.View().CarryState() != CCarry::MovedChip)
        state.SkipWithError("the chain was not picked up");
    int step = 0;
    for (auto _ : state) {
        const QPoint at(230 + (step % 10) * 4, 180 + step % 7);
        ++step;
        w.Send(QEvent::MouseMove, at, Qt::NoButton);
        w.View().repaint();
    }
    if (preview && w.View().Preview().above == nullptr)
        state.SkipWithError("no place was shown");
    w.LetGo();
}

void BM_CarryPickUp900(benchmark::State& s) { CarryPickUp(s, QSize(1024, 768)); }
void BM_CarryPickUp900Window1920x1080(benchmark::State& s) { CarryPickUp(s, QSize(1920, 1080)); }
void BM_CarryFrame900(benchmark::State& s) { CarryFrame(s, QSize(1024, 768), true); }
void BM_CarryFrame900Window1920x1080(benchmark::State& s) { CarryFrame(s, QSize(1920, 1080), true); }
// The same frames without the preview: the difference is what the preview costs.
void BM_CarryFrame900NoPreview(benchmark::State& s) { CarryFrame(s, QSize(1024, 768), false); }
void BM_CarryFrame900NoPreviewWindow1920x1080(benchmark::State& s)
{
    CarryFrame(s, QSize(1920, 1080), false);
}

// The window holding the 2,500-chip program as a pupil's unsaved work, its recovery copy
// kept in a folder of its own.
struct CBigWindow {
    CBigWindow()
    {
        qputenv("TOVIK_HOME", home.path().toUtf8());
        editor.Start();
        CSamplePrograms::Large(editor.Document().Program(), 2500);
        editor.Document().Replaced();
        editor.Recovery().Start(home.path() + "/Recovery", "bench", 3600);
        delay = static_cast<CDelayChip*>(editor.Document().Program().m_chips.back().get());
    }
    // An edit a pupil made: the last DELAY's value changes.
    void Edit()
    {
        delay->m_tenths = static_cast<uint8_t>(delay->m_tenths + 1);
        editor.Document().Program().m_modified = true;
    }
    QTemporaryDir home;
    CEditor editor;
    CDelayChip* delay = nullptr;
};

// One autosave tick after an edit, on the window's thread: the change committed as an undo
// step, the recovery file's bytes made and handed to the writing thread.
void BM_AutosaveTick2500(benchmark::State& state)
{
    CBigWindow w;
    for (auto _ : state) {
        state.PauseTiming();
        // The last copy on the disk first: the writing thread runs beside the window's,
        // on a core of its own on a school PC, not in its time.
        w.editor.Recovery().Files()->Flush();
        w.Edit();
        state.ResumeTiming();
        w.editor.Recovery().Autosave();
    }
    state.counters["chips"] = w.editor.Document().Program().ChipCount();
}

// Ctrl+Z or Ctrl+Y in the window: the step restored, the palette and scroll bars following
// (the repaint itself is measured by BM_Repaint2500).
void BM_UndoInWindow2500(benchmark::State& state)
{
    CBigWindow w;
    w.Edit();
    w.editor.Document().Edited();
    bool back = true;
    for (auto _ : state) {
        w.editor.Command(back ? CViewCommand::Undo : CViewCommand::Redo);
        back = !back;
    }
    if (w.editor.Document().Program().ChipCount() != 2500)
        state.SkipWithError("the program lost chips");
    state.counters["chips"] = w.editor.Document().Program().ChipCount();
}

BENCHMARK(BM_Repaint2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint2500Window1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint2500EveryChipPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramRenderTo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PanelRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelRepaintLongestTrail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesDuringDownload)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FramesIdleWindow)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AutosaveTick2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoInWindow2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryPickUp900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryPickUp900Window1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryFrame900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryFrame900Window1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryFrame900NoPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryFrame900NoPreviewWindow1920x1080)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CArtStyle::ApplyApplicationFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
