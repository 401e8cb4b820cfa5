// What a save writes, it reopens, and reopening never changes the program nor its image:
// checked over every sample project and every file the reader's fuzzer found, over programs
// built by random runs of the editor's operations, and over a few thousand files made by
// mutating both.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/chain.h"
#include "core/chipkind.h"
#include "core/floweditor.h"
#include "projectproperty.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SampleProjects()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(TOVIK_GOLDEN_DIR))
        if (entry.path().extension() == ".rpj")
            files.push_back(ReadBytes(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RoundTrip, EverySampleProject)
{
    std::vector<std::string> samples = SampleProjects();
    ASSERT_GE(samples.size(), 6u);
    for (const std::string& text : samples) {
        CProgram program;
        ASSERT_TRUE(LoadText(text, program).Ok());
        EXPECT_EQ(ProgramFault(program), "") << text;
    }
}

// ---- random runs of the editor's operations

const int kPaletteKinds[] = {Kind::Direction, Kind::Servo, Kind::Voice,     Kind::LedMatrix, Kind::PortOn,
                             Kind::PortOff,   Kind::Var,   Kind::Calculate, Kind::Delay,     Kind::While,
                             Kind::Break,     Kind::Loop,  Kind::If,        Kind::Remocon,   Kind::IrSensor,
                             Kind::ContactSw, Kind::Rand};

// Chip parameters as a dialog could leave them, written as the chip's project lines and
// read by the reader into a scratch program, so they are always ones the format knows.
class CParameterMaker {
public:
    explicit CParameterMaker(std::mt19937& rng) : m_rng(rng) {}

    // Gives `chip` random parameters of its kind; false when the kind has none.
    bool Randomise(CChip& chip)
    {
        std::string line = Line(chip.m_kind);
        if (line.empty())
            return false;
        CProgram scratch;
        std::string text =
            ProjectText({"MAIN", "{", "VAR    A = 1", "VAR    B = 2", "VAR    CN = 3", line, "}"});
        if (!LoadText(text, scratch).Ok())
            return false;
        for (const auto& made : scratch.m_chips)
            if (made->m_kind == chip.m_kind && made.get() != scratch.m_chips[1].get() &&
                made.get() != scratch.m_chips[2].get() && made.get() != scratch.m_chips[3].get())
                return chip.CopyParamsFrom(*made);
        return false;
    }

private:
    int N(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    std::string S(int low, int high) { return std::to_string(N(low, high)); }
    std::string Two(int low, int high)
    {
        std::string t = S(low, high);
        return t.size() < 2 ? "0" + t : t;
    }
    std::string Name() { return std::vector<std::string>{"A", "B", "CN", "X"}[static_cast<size_t>(N(0, 3))]; }
    std::string Operand() { return N(0, 1) ? Name() : S(-128, 127); }
    std::string Op()
    {
        return std::vector<std::string>{"==", "<>", "<", "<=", ">", ">="}[static_cast<size_t>(N(0, 5))];
    }

    std::string Line(int kind)
    {
        switch (kind) {
        case Kind::Direction: {
            std::string t = "DIRECTION";
            for (int n = 1; n <= 4; ++n)
                t += N(0, 1) ? "\r\nON " + S(n, n) + (N(0, 1) ? " B " : " F ") + Two(0, 15) : "\r\nOFF";
            return t;
        }
        case Kind::Servo: {
            std::string t = "SERVO";
            for (int n = 1; n <= 8; ++n)
                t += N(0, 1) ? "\r\nON " + S(n, n) + " " + Two(1, 255) : "\r\nOFF";
            return t;
        }
        case Kind::Voice: return "VOICE    " + S(0, 255);
        case Kind::LedMatrix: {
            std::string t = "LED_MATRIX    " + S(1, 4);
            if (N(0, 1)) {
                t += "\r\nDATA_TYPE 1\r\nFONT_INDEX " + S(0, 99) + "\r\nFONT_COLOR " + S(0, 3) +
                    "\r\nFONT_KIND " + S(0, 2) + "\r\nFONT_ROTATE " + S(0, 3);
            } else {
                t += "\r\nDATA_TYPE 0";
                for (int i = 0; i < 10; ++i)
                    t += "\r\nFONT_DATA " + S(i, i) + " " + S(0, 255);
            }
            return t + "\r\nROTATE " + S(0, 3);
        }
        case Kind::PortOn:
        case Kind::PortOff: {
            std::string t = kind == Kind::PortOn ? "PORT_ON     " : "PORT_OFF    ";
            for (int n = 1; n <= 8; ++n)
                if (N(0, 1))
                    t += S(n, n) + " ";
            return t;
        }
        case Kind::Var: return "VAR    " + Name() + " = " + S(-128, 127);
        case Kind::Calculate:
            return "CALCULATE    " + Name() + " = " + Operand() + " " +
                std::vector<std::string>{"+", "-", "*", "/"}[static_cast<size_t>(N(0, 3))] + " " + Operand();
        case Kind::Delay: return "DELAY       " + S(0, 25) + "." + S(0, 9);
        case Kind::Loop: return "LOOP    " + S(1, 255);
        case Kind::While:
            return N(0, 2) == 0 ? "WHILE" : "WHILE    (" + Name() + " " + Op() + " " + Operand() + ")";
        case Kind::If:
            return N(0, 1) ? "IF (INPUT_PORT " + Two(1, 7) + ")"
                           : "IF    (" + Name() + " " + Op() + " " + Operand() + ")";
        case Kind::Remocon: {
            std::string t = "REMOCON (INPUT_PORT " + Two(1, 7) + ")\r\n{\r\nKEY";
            for (int k = 1; k <= 5; ++k)
                if (N(0, 1))
                    t += " " + S(k, k);
            return t + "\r\n}";
        }
        case Kind::IrSensor: return "IR_SENSOR (INPUT_PORT " + Two(0, 254) + (N(0, 1) ? ") ON" : ") OFF");
        case Kind::ContactSw: return "CONTACT_SW (INPUT_PORT " + Two(1, 7) + (N(0, 1) ? ") ON" : ") OFF");
        case Kind::Rand: return "RAND (INPUT_DELAY " + Two(0, 254) + (N(0, 1) ? ") ON" : ") OFF");
        default: return {};
        }
    }

    std::mt19937& m_rng;
};

// A run of random editing: palette picks, drops on chips and on the canvas, moves, the
// trash, pastes and property changes, as a pupil's clicks could make them.
void EditRandomly(CProgram& program, std::mt19937& rng, int steps)
{
    CFlowEditor editor(program);
    CParameterMaker parameters(rng);
    auto n = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    auto anyChip = [&]() -> CChip* {
        std::vector<CChip*> chips;
        for (const auto& c : program.m_chips)
            if (!Kind::IsClosingMarker(c->m_kind))
                chips.push_back(c.get());
        return chips[static_cast<size_t>(n(0, static_cast<int>(chips.size()) - 1))];
    };
    // On a chip (where a drop lands on it or in its body) or anywhere on the canvas.
    auto anyPoint = [&]() -> CPoint {
        if (n(0, 3) == 0)
            return {n(0, 1000), n(0, 800)};
        const CRect& r = anyChip()->m_rect;
        return {(r.left + r.right) / 2 + n(-30, 30), r.top + n(10, 50)};
    };
    auto pick = [&](const CChip* chip) {
        const CRect& r = chip->m_rect;
        return editor.ClickCanvas({(r.left + r.right) / 2, (r.top + r.bottom) / 2}).what ==
            CCanvasHit::Picked;
    };
    // A refused drop gives the chip up, as a pupil would after the message.
    auto carryAndDrop = [&] {
        CPoint p = anyPoint();
        editor.MoveCarried(p);
        if (editor.Drop(p).outcome != CEditResult::Done)
            editor.CancelCarry();
    };
    int functions = 0;
    for (int step = 0; step < steps; ++step) {
        switch (n(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            int code = kPaletteKinds[n(0, 16)];
            std::string name;
            if (n(0, 7) == 0) {
                code = Kind::Call;
                name = "F" + std::to_string(functions++);
            } else if (n(0, 5) == 0 && !program.m_functions.empty()) {
                code = 1002 + n(0, static_cast<int>(program.m_functions.size()) - 1);
            }
            if (editor.CreateFromPalette(code, anyPoint(), name).outcome == CEditResult::Done)
                carryAndDrop();
            break;
        }
        case 4:
            if (pick(anyChip()))
                carryAndDrop();
            break;
        case 5: {
            CChip* chip = anyChip();
            if (chip == program.m_startChip || n(0, 2) != 0 || !pick(chip))
                break;
            CEditResult trashed = editor.Trash();
            if (trashed.askDeleteFunction && n(0, 1))
                editor.DeleteFunction(trashed.functionName);
            break;
        }
        case 6: editor.PasteCopy(anyChip(), anyPoint()); break;
        default: {
            CChip* chip = anyChip();
            if (parameters.Randomise(*chip))
                editor.AfterPropertiesEdited(chip);
            break;
        }
        }
    }
    editor.CancelCarry();
}

TEST(RoundTrip, EveryProgramTheEditorBuilds)
{
    std::mt19937 rng(20261215);
    for (int run = 0; run < 150; ++run) {
        CProgram program;
        EditRandomly(program, rng, 60);
        ASSERT_LE(program.DeepestNesting(), CProgram::kMaxNesting);
        std::string saved = SaveTexts(program).project;
        CProgram reopened;
        CProjectResult r = LoadText(saved, reopened);
        ASSERT_TRUE(r.Ok()) << "run " << run << ": " << r.reason << "\n" << saved;
        EXPECT_EQ(reopened.ChipCount(), program.ChipCount());
        // Every promise of a file holds from the first edit on: the image the editor's
        // program compiles to is the image of its saved file reopened.
        ASSERT_EQ(ProgramFault(program), "") << "run " << run << "\n" << saved;
    }
}

// ---- mutated files

const char* const kWords[] = {"{",
                              "}",
                              "ELSE",
                              "MAIN",
                              "PARTS",
                              "FUNCTION    F1",
                              "CALL    F1",
                              "POSITION",
                              "WHILE",
                              "LOOP    3",
                              "IF",
                              "IF (INPUT_PORT 03)",
                              "IF    (A == 1)",
                              "IF (INPUT_POT 01)",
                              "IF (INPUT_PORT)",
                              "REMOCON (INPUT_PORT 02)",
                              "KEY 1 3",
                              "IR_SENSOR (INPUT_PORT 05) ON",
                              "RAND (INPUT_DELAY 10) OFF",
                              "CONTACT_SW (INPUT_PORT 01) ON",
                              "DIRECTION",
                              "ON 1 F 15",
                              "OFF",
                              "SERVO",
                              "VAR    A = 1",
                              "VAR",
                              "CALCULATE    A = A + 1",
                              "DELAY       0.5",
                              "BREAK",
                              "LED_MATRIX    1",
                              "DATA_TYPE 0",
                              "FONT_DATA 0 7",
                              "ROTATE 1",
                              "VOICE    2",
                              "PORT_ON     1 2 ",
                              "POSITION 2147483647 250",
                              "MAIN 4",
                              "WHILE    (A <> B)"};
const char* const kTokens[] = {"0",          "-1",          "1",           "7",   "8",  "255",      "256",
                               "2147483647", "99999999999", "(A",          "A)",  "==", "\xA1\xC4", "B",
                               "",           "  ",          "(INPUT_PORT", "01)", "ON", "OFF"};

std::string Mutate(const std::string& text, std::mt19937& rng)
{
    auto n = [&](size_t high) { return std::uniform_int_distribution<size_t>(0, high)(rng); };
    std::vector<std::string> lines = CrLfLines(text);
    for (size_t edits = 1 + n(3); edits > 0; --edits) {
        size_t at = 2 + n(lines.size() > 2 ? lines.size() - 3 : 0);
        if (at >= lines.size())
            at = lines.size() - 1;
        switch (n(7)) {
        case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
        case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[at]); break;
        case 2: lines.insert(lines.begin() + static_cast<long>(at), kWords[n(std::size(kWords) - 1)]); break;
        case 3:
            if (at + 1 < lines.size())
                std::swap(lines[at], lines[at + 1]);
            break;
        case 4: {
            // One word of the line becomes another.
            std::string& line = lines[at];
            size_t space = line.rfind(' ');
            line = (space == std::string::npos ? std::string() : line.substr(0, space + 1)) +
                kTokens[n(std::size(kTokens) - 1)];
            break;
        }
        case 5:
            if (!lines[at].empty())
                lines[at][n(lines[at].size() - 1)] = static_cast<char>(n(255));
            break;
        case 6: lines[at] = std::string(4 * n(12), ' ') + lines[at]; break;
        default: lines.resize(at + 1); break;
        }
    }
    std::string out;
    const char* end = n(9) == 0 ? "\n" : "\r\n";
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? end : "") + lines[i];
    return out;
}

TEST(RoundTrip, MutatedFiles)
{
    std::mt19937 rng(15122026);
    std::vector<std::string> seeds = SampleProjects();
    for (int run = 0; run < 40; ++run) {
        CProgram program;
        EditRandomly(program, rng, 40);
        seeds.push_back(SaveTexts(program).project);
    }
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = Mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng);
        CProgram program;
        loaded += LoadText(text, program).Ok() ? 1 : 0;
        ASSERT_EQ(FileFault(text), "") << "file " << i << ":\n" << text;
    }
    // The mutations are mild enough that many files still load and are checked in full.
    EXPECT_GT(loaded, 400);
}

} // namespace
} // namespace tovik::test
