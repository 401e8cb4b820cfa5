// Editor benchmarks: one full repaint of a 2,500-chip program (at the design size and
// stretched to a large window), the time from nothing to the first painted frame, and one
// repaint of the robot panel with everything on and a long trail on the floor.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "core/program.h"
#include "editor/artstyle.h"
#include "editor/artwork.h"
#include "editor/framecomposer.h"
#include "editor/mainframe.h"
#include "editor/panellayout.h"
#include "editor/panelpainter.h"
#include "editor/sampleprograms.h"
#include "editor/vkeview.h"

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
        CMainFrame frame;
        frame.View()->InitialUpdate();
        frame.resize(1280, 960);
        frame.show();
        while (!frame.View()->Painted())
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

BENCHMARK(BM_Repaint2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint2500Window1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint2500EveryChipPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramRenderTo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PanelRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelRepaintLongestTrail)->Unit(benchmark::kMillisecond);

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
