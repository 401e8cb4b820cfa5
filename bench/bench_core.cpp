// Core benchmarks. Each layer of the core adds its own functions below; Google Benchmark's
// main runs them all. Figures go into the issue notes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "../tests/core/test_compiler_builder.h"
#include "core/bytecodecompiler.h"
#include "core/calculatechip.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/ifchip.h"
#include "core/inifile.h"
#include "core/irsensorchip.h"
#include "core/loopchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/program.h"
#include "core/programsnapshot.h"
#include "core/projectfiles.h"
#include "core/projectreader.h"
#include "core/projectwriter.h"
#include "core/recoverycopy.h"
#include "core/remoconchip.h"
#include "core/servochip.h"
#include "core/undohistory.h"
#include "core/variablechip.h"
#include "core/whilechip.h"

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

// ---------------------------------------------------------------- bytecode compiler

// A 2,500-chip program that uses every chip kind the compiler encodes: sixteen variables,
// three functions called from loops, WHILE and IF variable tests with BREAKs, the sensor,
// remote-control and random loops, motors, servos and the dot matrix. Its image is far
// beyond the robot's 512 bytes; the compiler must still finish it.
class CCompilerProgram {
public:
    CCompilerProgram()
    {
        test::CCompilerProgramBuilder b(m_program);
        for (int i = 0; i < CProgram::kMaxVariables; ++i) {
            auto* v = b.Main<CVariableChip>(Kind::Var);
            v->m_name = std::string(1, static_cast<char>('A' + i));
            v->m_value = static_cast<int8_t>(i);
        }
        const char* names[] = {"TURN", "BLINK", "WAIT"};
        for (const char* name : names) {
            CCallChip* call = b.Call(CChain::LastOfChain(m_program.m_startChip), name);
            static_cast<CMotorChip*>(b.In(call, Kind::Direction))->m_motorMask = 0x0F;
            static_cast<CDelayChip*>(b.In(call, Kind::Delay))->m_tenths = 5;
            static_cast<CPortChip*>(b.In(call, Kind::PortOn))->m_portMask = 0x03;
            m_program.SyncFunction(call);
        }
        for (int g = 0; m_program.ChipCount() < CProgram::kMaxChips - 40; ++g)
            AddGroup(b, names[g % 3]);
        while (m_program.ChipCount() < CProgram::kMaxChips)
            b.Main(Kind::Delay);
        m_program.RebuildVariables();
    }
    CProgram& Program() { return m_program; }

private:
    void AddGroup(test::CCompilerProgramBuilder& b, const char* function)
    {
        auto* loop = b.Main<CWhileChip>(Kind::While);
        loop->m_condition.m_compare = CCompare::Less;
        loop->m_condition.m_var = "A";
        loop->m_condition.m_rightKind = COperand::Constant;
        loop->m_condition.m_rightValue = 100;
        auto* test = b.In<CIfChip>(loop, Kind::If);
        test->m_useVariable = 1;
        test->m_condition.m_var = "B";
        test->m_condition.m_rightKind = COperand::Variable;
        test->m_condition.m_rightVar = "C";
        auto* calc = b.In<CCalculateChip>(test, Kind::Calculate);
        calc->m_resultVar = "A";
        calc->m_operand1Kind = COperand::Variable;
        calc->m_operand1Var = "A";
        calc->m_operand2Kind = COperand::Constant;
        calc->m_operand2Value = 1;
        b.In(test, Kind::Break);
        static_cast<CServoChip*>(b.In(test, Kind::Servo, 2))->m_position.fill(90);
        static_cast<CDotMatrixChip*>(b.In(test, Kind::LedMatrix, 2))->m_dataType = 0;
        auto* remote = b.In<CRemoconChip>(loop, Kind::Remocon);
        remote->m_keyMask = 0x1F;
        b.In(remote, Kind::Break);
        auto* sensor = b.In<CIrSensorChip>(loop, Kind::IrSensor);
        sensor->m_on = 0;
        b.In(sensor, Kind::Delay);
        b.In(b.In(loop, Kind::Rand), Kind::Voice);
        auto* count = b.In<CLoopChip>(loop, Kind::Loop);
        count->m_count = 3;
        b.Call(count->Body(), function);
        b.In(b.Main(Kind::ContactSw), Kind::PortOff);
    }

    CProgram m_program;
};

void BM_CompileImage(benchmark::State& state)
{
    CCompilerProgram big;
    CBytecodeCompiler compiler;
    for (auto _ : state) {
        compiler.CompileImage(big.Program());
        benchmark::DoNotOptimize(compiler.m_image.data());
    }
    state.counters["chips"] = big.Program().ChipCount();
    state.counters["entries"] = static_cast<double>(compiler.m_image.size());
}
BENCHMARK(BM_CompileImage)->Unit(benchmark::kMicrosecond);

// The same on the layout benchmarks' program (deeply nested WHILE > IF > LOOP groups).
void BM_CompileImageNested(benchmark::State& state)
{
    CBigProgram big;
    CBytecodeCompiler compiler;
    for (auto _ : state) {
        compiler.CompileImage(big.Program());
        benchmark::DoNotOptimize(compiler.m_image.data());
    }
    state.counters["entries"] = static_cast<double>(compiler.m_image.size());
}
BENCHMARK(BM_CompileImageNested)->Unit(benchmark::kMicrosecond);

// What the download does after the robot answered: compile, size rule, padding (refused).
void BM_CheckAndCompileForDownload(benchmark::State& state)
{
    CCompilerProgram big;
    CBytecodeCompiler compiler;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compiler.CheckForDownload(big.Program()));
        compiler.CompileImage(big.Program());
        benchmark::DoNotOptimize(CBytecodeCompiler::FinishImage(compiler.m_image));
    }
}
BENCHMARK(BM_CheckAndCompileForDownload)->Unit(benchmark::kMicrosecond);

// ---- project files: loading a full-size project file and saving a 2,500-chip program ----

// A project file of exactly 512,000 bytes, the largest a load accepts: pattern and motor
// functions, a main flow of nested loops and conditions on variables that calls them,
// floating chains, and functions nobody calls filling the rest.
std::string FullSizeProjectText()
{
    std::string t = "TovikCode\r\n004";
    auto line = [&](int depth, const std::string& text) {
        t += "\r\n" + std::string(4 * static_cast<size_t>(depth), ' ') + text;
    };
    auto led = [&](int d, int seed) {
        line(d, "LED_MATRIX    " + std::to_string(1 + seed % 4));
        line(d, "    DATA_TYPE 0");
        for (int i = 0; i < 10; ++i)
            line(d, "    FONT_DATA " + std::to_string(i) + " " + std::to_string((seed * 7 + i * 13) % 256));
        line(d, "    ROTATE " + std::to_string(seed % 4));
    };
    auto motor = [&](int d) {
        line(d, "DIRECTION");
        line(d, "    ON 1 F 15");
        line(d, "    ON 2 B 08");
        line(d, "    OFF");
        line(d, "    ON 4 F 03");
    };
    line(0, "FUNCTION    SHOW");
    line(0, "{");
    for (int i = 0; i < 300; ++i)
        led(1, i);
    line(0, "}");
    line(0, "FUNCTION    MOVE");
    line(0, "{");
    for (int i = 0; i < 300; ++i) {
        motor(1);
        line(1, "DELAY       0.5");
    }
    line(0, "}");
    // Functions nobody calls make up the size.
    std::string mainAndParts;
    {
        std::string saved;
        saved.swap(t);
        line(0, "MAIN");
        line(0, "{");
        line(1, "VAR    CN = 0");
        line(1, "VAR    LM = 10");
        line(1, "CALL    SHOW");
        line(1, "CALL    MOVE");
        for (int g = 0; g < 100; ++g) {
            line(1, "WHILE    (CN < LM)");
            line(1, "{");
            line(2, "IF    (CN == 3)");
            line(2, "{");
            line(3, "LOOP    3");
            line(3, "{");
            motor(4);
            line(4, "PORT_ON     1 2 ");
            line(3, "}");
            line(2, "}");
            line(2, "else");
            line(2, "{");
            line(3, "CALCULATE    CN = CN + 1");
            line(3, "SERVO");
            for (int s = 0; s < 8; ++s)
                line(4, s % 3 == 0 ? "ON " + std::to_string(s + 1) + " 100" : std::string("OFF"));
            line(2, "}");
            line(2, "BREAK");
            line(1, "}");
        }
        line(0, "}");
        for (int f = 0; f < 50; ++f) {
            line(0, "PARTS");
            line(0, "{");
            line(1, "POSITION " + std::to_string(600 + f) + " " + std::to_string(200 + f));
            line(1, "DELAY       1.0");
            line(1, "PORT_OFF    3 ");
            line(0, "}");
        }
        mainAndParts.swap(t);
        t.swap(saved);
    }
    for (int n = 0; t.size() + mainAndParts.size() + 4000 < 512000; ++n) {
        line(0, "FUNCTION    F" + std::to_string(n));
        line(0, "{");
        for (int i = 0; i < 10 && t.size() + mainAndParts.size() + 4000 < 512000; ++i)
            led(1, n + i);
        line(0, "}");
    }
    t += mainAndParts;
    t.resize(512000, ' '); // trailing blanks of the last line, trimmed by the reader
    return t;
}

void BM_LoadProject512k(benchmark::State& state)
{
    std::string text = FullSizeProjectText();
    CProgram program;
    CProjectReader reader;
    for (auto _ : state) {
        CProjectResult r = reader.Load(text, program);
        if (!r.Ok())
            state.SkipWithError("the benchmark's project does not load");
        benchmark::DoNotOptimize(program.m_chips.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["chips"] = program.ChipCount();
    state.counters["functions"] = static_cast<double>(program.m_functions.size());
}
BENCHMARK(BM_LoadProject512k)->Unit(benchmark::kMillisecond);

// The save walk alone: project text and C text of the 2,500-chip program.
void BM_WriteProject2500(benchmark::State& state)
{
    CBigProgram big;
    CProjectWriter writer;
    size_t bytes = 0;
    for (auto _ : state) {
        CProjectTexts texts = writer.Write(big.Program());
        bytes = texts.project.size() + texts.cSource.size();
        benchmark::DoNotOptimize(texts.project.data());
    }
    state.counters["chips"] = big.Program().ChipCount();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteProject2500)->Unit(benchmark::kMillisecond);

// A whole Save of the 2,500-chip program into its own folder: the walk, then the project
// file and the C file each written beside the old copy and renamed over it.
void BM_SaveProject2500(benchmark::State& state)
{
    CBigProgram big;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tovik-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    CProjectFiles files(dir.string());
    if (!files.SaveProjectAs(big.Program(), dir.string(), "BIG").Ok())
        state.SkipWithError("the first save failed");
    files.m_projectFolder = (dir / "BIG").string(); // as when the project was opened
    for (auto _ : state) {
        CProjectResult r = files.SaveProject(big.Program(), "BIG");
        if (!r.Ok())
            state.SkipWithError("save failed");
    }
    state.counters["chips"] = big.Program().ChipCount();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProject2500)->Unit(benchmark::kMillisecond);

// ---- undo history: whole-program snapshots of the 2,500-chip program ----

// Taking a snapshot: the project text without the C text, the chips' order and folds.
void BM_UndoSnapshot2500(benchmark::State& state)
{
    CBigProgram big;
    size_t bytes = 0;
    for (auto _ : state) {
        CProgramSnapshot s = CProgramSnapshot::Take(big.Program());
        bytes = s.Bytes();
        benchmark::DoNotOptimize(s.m_text.data());
    }
    state.counters["chips"] = big.Program().ChipCount();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UndoSnapshot2500)->Unit(benchmark::kMillisecond);

// A commit after an edit: the snapshot and its comparison with the present state.
void BM_UndoCommit2500(benchmark::State& state)
{
    CBigProgram big;
    CUndoHistory history(big.Program());
    auto* delay = static_cast<CDelayChip*>(big.Program().m_chips.back().get());
    for (auto _ : state) {
        delay->m_tenths = static_cast<uint8_t>(delay->m_tenths + 1);
        history.Commit();
    }
    state.counters["chips"] = big.Program().ChipCount();
}
BENCHMARK(BM_UndoCommit2500)->Unit(benchmark::kMillisecond);

// One undo or redo: the program rebuilt from a snapshot, folds and order put back.
void BM_UndoRestore2500(benchmark::State& state)
{
    CBigProgram big;
    CUndoHistory history(big.Program());
    static_cast<CDelayChip*>(big.Program().m_chips.back().get())->m_tenths = 7;
    history.Commit();
    bool back = true;
    for (auto _ : state) {
        CProjectResult r = back ? history.Undo() : history.Redo();
        if (!r.Ok())
            state.SkipWithError("a step did not restore");
        back = !back;
    }
    state.counters["chips"] = big.Program().ChipCount();
}
BENCHMARK(BM_UndoRestore2500)->Unit(benchmark::kMillisecond);

// The autosave's part on the window's thread: the recovery file's bytes from the present
// snapshot (the disk is written on a thread of its own).
void BM_AutosaveEncode2500(benchmark::State& state)
{
    CBigProgram big;
    CRecoveryCopy copy;
    copy.m_projectName = "BIG";
    copy.m_projectFolder = "/home/pupil/Tovik";
    copy.m_snapshot = CProgramSnapshot::Take(big.Program());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string file = copy.Encode();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["chips"] = big.Program().ChipCount();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AutosaveEncode2500)->Unit(benchmark::kMillisecond);

// Reading a settings text of n empty sections, or of one section with n keys: the time
// grows with n, not faster (the file loader refuses texts this long; the parser must not be
// where a hostile file costs).
std::string ManySections(int64_t n)
{
    std::string text;
    for (int64_t i = 0; i < n; ++i)
        text += "[S" + std::to_string(i) + "]\r\n";
    return text;
}

std::string ManyKeys(int64_t n)
{
    std::string text = "[COMM]\r\n";
    for (int64_t i = 0; i < n; ++i)
        text += "K" + std::to_string(i) + "=1\r\n";
    return text;
}

void BM_ParseSettingsSections(benchmark::State& state)
{
    const std::string text = ManySections(state.range(0));
    for (auto _ : state) {
        CIniFile file;
        benchmark::DoNotOptimize(file.Parse(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseSettingsSections)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseSettingsKeys(benchmark::State& state)
{
    const std::string text = ManyKeys(state.range(0));
    for (auto _ : state) {
        CIniFile file;
        benchmark::DoNotOptimize(file.Parse(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseSettingsKeys)->Arg(13000)->Arg(130000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tovik
