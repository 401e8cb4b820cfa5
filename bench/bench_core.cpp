// Core benchmarks. Each layer of the core adds its own functions below; Google Benchmark's
// main runs them all. Figures go into the issue notes.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/program.h"

namespace tovik {
namespace {

// A 2,500-chip program: the main flow holds repeated groups of nested containers
// (WHILE > IF with both branches > LOOP > simple chips) and a few floating chains.
class CBigProgram {
public:
    CBigProgram()
    {
        CChip* at = m_program.m_startChip;
        while (m_program.ChipCount() < CProgram::kMaxChips - 12)
            at = AddGroup(at);
        for (int i = 0; m_program.ChipCount() < CProgram::kMaxChips; ++i) {
            auto chip = CChipFactory::Create(Kind::Delay);
            CChip* raw = m_program.Adopt(std::move(chip));
            raw->PlaceAt(600 + 10 * i, 300);
        }
        m_program.RelayoutAll();
    }
    CProgram& Program() { return m_program; }

private:
    CChip* Add(CChip* at, int kind, int where)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = pair.chip.get();
        CChip* marker = pair.marker.get();
        if (marker != nullptr) {
            chip->m_next = nullptr;
            marker->m_prev = nullptr;
        }
        // Link without laying out: the benchmark lays out once at the end.
        CChip* head = where == 0 ? at : where == 1 ? at->Body() : at->ElseBody();
        chip->m_next = head->m_next;
        if (head->m_next != nullptr)
            head->m_next->m_prev = chip;
        head->m_next = chip;
        chip->m_prev = head;
        m_program.Adopt(std::move(pair.chip));
        if (marker != nullptr) {
            marker->m_next = chip->m_next;
            if (chip->m_next != nullptr)
                chip->m_next->m_prev = marker;
            chip->m_next = marker;
            marker->m_prev = chip;
            m_program.Adopt(std::move(pair.marker));
            return marker;
        }
        return chip;
    }
    // Returns the last chip of the group in the main flow.
    CChip* AddGroup(CChip* at)
    {
        CChip* loopEnd = Add(at, Kind::While, 0);
        CChip* loop = loopEnd->m_prev;
        CChip* ifEnd = Add(loop, Kind::If, 1);
        CChip* ifChip = ifEnd->m_prev;
        CChip* inner = Add(ifChip, Kind::Loop, 1)->m_prev;
        Add(inner, Kind::Delay, 1);
        Add(inner, Kind::PortOn, 1);
        Add(ifChip, Kind::Var, 2);
        Add(ifChip, Kind::Delay, 2);
        return Add(loopEnd, Kind::PortOff, 0);
    }

    CProgram m_program;
};

void BM_RelayoutAll(benchmark::State& state)
{
    CBigProgram big;
    for (auto _ : state)
        big.Program().RelayoutAll();
    state.counters["chips"] = big.Program().ChipCount();
}
BENCHMARK(BM_RelayoutAll)->Unit(benchmark::kMicrosecond);

void BM_CountKind(benchmark::State& state)
{
    CBigProgram big;
    CChip* start = big.Program().m_startChip;
    for (auto _ : state)
        benchmark::DoNotOptimize(CChain::CountKind(start, Kind::Any));
}
BENCHMARK(BM_CountKind)->Unit(benchmark::kMicrosecond);

void BM_HitTestMiss(benchmark::State& state)
{
    // A miss visits every chip of every chain: the worst case.
    CBigProgram big;
    for (auto _ : state)
        benchmark::DoNotOptimize(big.Program().HitTestAll({5, 5}));
}
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tovik
