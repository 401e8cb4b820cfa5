// Dialog benchmarks: from a click's call to the first painted frame of a chip's property
// dialog, for every dialog; once with its pictures already drawn (every later opening) and
// once from an empty picture cache (the first opening in a run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "dialogs/dialogart.h"
#include "dialogs/propertydialog.h"
#include "dialogs/propertydialogs.h"

namespace {

using namespace tovik;

class CPaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }
    bool m_painted = false;
};

void OpenToFirstFrame(benchmark::State& state, bool cold)
{
    const int kind = static_cast<int>(state.range(0));
    std::unique_ptr<CChip> chip = CChipFactory::Create(kind);
    const std::vector<CVariable> variables = {{"CN", 0}, {"T", 5}, {"X", -3}};
    for (auto _ : state) {
        if (cold)
            CDialogArt::Instance().ClearCache();
        CPaintWatch watch;
        QElapsedTimer t;
        t.start();
        std::unique_ptr<CPropertyDialog> dialog = CPropertyDialogs::Open(*chip, variables, nullptr);
        if (!dialog) {
            state.SkipWithError("no dialog for the kind");
            return;
        }
        dialog->installEventFilter(&watch);
        dialog->show();
        while (!watch.m_painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        dialog->hide();
        dialog.reset();
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(kind));
}

void BM_OpenDialog(benchmark::State& s) { OpenToFirstFrame(s, false); }
void BM_OpenDialogCold(benchmark::State& s) { OpenToFirstFrame(s, true); }

void Kinds(benchmark::internal::Benchmark* b)
{
    for (const CPropertyDialogs::CNamed& n : CPropertyDialogs::Names())
        b->Arg(n.kind);
}

// One opening per repetition, so the median is that of single openings.
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_OpenDialog)
    ->Apply(Kinds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenDialogCold)
    ->Apply(Kinds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
