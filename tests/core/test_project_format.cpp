// The project file format in both directions: what a save writes, what a load rebuilds,
// and the files a load must refuse.

#include <gtest/gtest.h>

#include "core/calculatechip.h"
#include "core/callchip.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/ifchip.h"
#include "core/messages.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/variablechip.h"
#include "core/whilechip.h"
#include "projectproperty.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

// Tests the project reader and writer through the support helpers: ProjectText wraps body lines in
// a file with the signature and a version line, LoadText rebuilds a CProgram from text, and
// SaveTexts or SavedBody write it back. Most tests load text and inspect the model: function
// templates, the main chain from m_startChip along m_next, and floating chips in m_chips. Others
// build a program with CChipFactory and Adopt, then compare the saved lines. A refused load must
// reset the program to the start chip alone, with no functions or variables. Main returns the chip
// n links after the start chip (n 0 is the start chip itself).
CChip* Main(const CProgram& p, int n)
{
    CChip* c = p.m_startChip;
    // The null check ends the walk when the chain runs out, so an n past the end yields nullptr
    // instead of reading through a null link.
    for (int i = 0; i < n && c != nullptr; ++i)
        c = c->m_next;
    return c;
}

// Loading the golden example and saving it must give back every byte, including CRLF line ends and
// column padding, so any change to the writer's spacing shows up here.
TEST(ProjectFormat, ExampleRoundTripsByteForByte)
{
    std::string example = Golden("example/EXAMPLE.rpj");
    CProgram program;
    ASSERT_TRUE(LoadText(example, program).Ok());
    EXPECT_EQ(SaveTexts(program).project, example);
}

// Reads the example field by field: one function TURN whose template holds a motor chip and a
// delay, a loop in main that calls it, and one floating chip.
TEST(ProjectFormat, ExampleReadsIntoTheModel)
{
    CProgram program;
    ASSERT_TRUE(LoadText(Golden("example/EXAMPLE.rpj"), program).Ok());
    ASSERT_EQ(program.m_functions.size(), 1u);
    const CFunctionRecord& turn = *program.m_functions[0];
    EXPECT_EQ(turn.m_name, "TURN");
    ASSERT_EQ(turn.m_template.size(), 2u);
    // The casts rely on the template's order. Mask bit k stands for motor k+1 (see
    // DirectionOnMotorThreeOnly), so mask 3 turns motors 1 and 2 on and reverse mask 2 runs motor
    // 2 backward.
    const auto& motor = static_cast<const CMotorChip&>(*turn.m_template[0]);
    EXPECT_EQ(motor.m_motorMask, 3);
    EXPECT_EQ(motor.m_reverseMask, 2);
    // The head of a template has no predecessor, so a template can be copied as a chain that
    // starts fresh.
    EXPECT_EQ(turn.m_template[0]->m_prev, nullptr);
    // Delays are kept in tenths of a second, so 5 is the value a line reading 0.5 gives.
    EXPECT_EQ(static_cast<const CDelayChip&>(*turn.m_template[1]).m_tenths, 5);

    // Index 2 counts the start chip as 0. Body() gives the loop's inner head, and its m_next is
    // the first chip inside the loop.
    auto* loop = Main(program, 2);
    ASSERT_EQ(loop->m_kind, Kind::Loop);
    auto* call = static_cast<CCallChip*>(loop->Body()->m_next);
    ASSERT_EQ(call->m_kind, Kind::Call);
    // The call holds a pointer to the function record itself, so later checks of the call reach
    // the same record that m_functions owns.
    EXPECT_EQ(call->m_function, program.m_functions[0].get());
    EXPECT_EQ(call->m_functionCode, 1002);
    EXPECT_EQ(call->m_expanded, 0);
    // The call's body is built from the template. Its first chip is the motor chip, whose kind is
    // Direction.
    ASSERT_NE(call->m_body->m_next, nullptr);
    EXPECT_EQ(call->m_body->m_next->m_kind, Kind::Direction);
    // A freshly loaded program does not start out marked as modified.
    EXPECT_FALSE(program.m_modified);
    ASSERT_EQ(program.m_variables.size(), 1u);
    EXPECT_EQ(program.m_variables[0].m_name, "CN");

    // The floating DELAY is centred on its POSITION.
    CChip* floating = program.m_chips.back().get();
    ASSERT_EQ(floating->m_kind, Kind::Delay);
    EXPECT_EQ(floating->m_prev, nullptr);
    EXPECT_EQ(floating->m_rect, (CRect{259, 222, 341, 278}));
}

// A program holding only START saves as five CRLF-separated lines with no line end after the last
// brace. Loading that text gives back the start chip alone.
TEST(ProjectFormat, StartAloneIsFiveLinesAndReadsBack)
{
    CProgram program;
    // The final "}" has no trailing CRLF. A save that appended one would fail this comparison.
    const std::string empty = "TovikCode\r\n004\r\nMAIN\r\n{\r\n}";
    EXPECT_EQ(SaveTexts(program).project, empty);
    ASSERT_TRUE(LoadText(empty, program).Ok());
    EXPECT_EQ(program.ChipCount(), 1);
    EXPECT_TRUE(program.m_functions.empty());
}

// One version line to place second in the file, and whether a load with it must succeed.
struct VersionCase {
    const char* version;
    bool accepted;
};

class ProjectVersion : public ::testing::TestWithParam<VersionCase> {};

// An accepted version loads the DELAY, giving START plus one chip. A refused one reports only
// Msg::FileVersion and leaves just the start chip.
TEST_P(ProjectVersion, NewerThanFourIsRefused)
{
    CProgram program;
    CProjectResult r = LoadText(ProjectText({"MAIN", "{", "DELAY 1.0", "}"}, GetParam().version), program);
    EXPECT_EQ(r.Ok(), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(program.ChipCount(), 2);
    } else {
        EXPECT_EQ(r.messages, std::vector<std::string>{Msg::FileVersion});
        EXPECT_EQ(program.ChipCount(), 1);
    }
}

// "  12" is refused as a number above 4. An empty version line and "4.9" are both accepted, so
// neither counts as newer than 4.
INSTANTIATE_TEST_SUITE_P(Versions, ProjectVersion,
                         ::testing::Values(VersionCase{"003", true}, VersionCase{"004", true},
                                           VersionCase{"005", false}, VersionCase{"  12", false},
                                           VersionCase{"", true}, VersionCase{"4.9", true}));

// Spaces pad the file to exactly kMaxFileSize bytes. That still loads, so a file at the limit is
// accepted, and trailing blanks do not disturb the chip lines.
TEST(ProjectFormat, SizeLimitIsReadToTheByte)
{
    std::string text = ProjectText({"MAIN", "{", "DELAY       0.5", "}", ""});
    text.resize(CProjectReader::kMaxFileSize, ' ');
    CProgram program;
    EXPECT_TRUE(LoadText(text, program).Ok());
    EXPECT_EQ(program.ChipCount(), 2);
    // One byte past the limit is refused with TooBigFile. The program that held the earlier load
    // falls back to the start chip.
    text += ' ';
    CProjectResult r = LoadText(text, program);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.messages, std::vector<std::string>{Msg::TooBigFile});
    EXPECT_EQ(program.ChipCount(), 1);
}

// One file that a load must refuse, with the popup text and the reason line it must produce.
struct RefusedCase {
    // Becomes the test's name once the lambda at the end of the instantiation swaps its spaces for
    // underscores.
    const char* what;
    std::string text;
    const char* message; // null: no message of the reader's own
    std::string reason; // the line under "File Loading Error !!!"
};

class ProjectRefused : public ::testing::TestWithParam<RefusedCase> {};

// Loading the example first proves that a refused load clears what was there before, not just that
// an empty program stays empty.
TEST_P(ProjectRefused, FailsAndLeavesAnEmptyProgram)
{
    CProgram program;
    ASSERT_TRUE(LoadText(Golden("example/EXAMPLE.rpj"), program).Ok());
    CProjectResult r = LoadText(GetParam().text, program);
    EXPECT_FALSE(r.Ok());
    // A null message means the refusal sets only the reason and pushes nothing into r.messages.
    if (GetParam().message == nullptr)
        EXPECT_TRUE(r.messages.empty());
    else
        EXPECT_EQ(r.messages, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(r.reason, GetParam().reason);
    EXPECT_EQ(program.ChipCount(), 1);
    EXPECT_EQ(program.m_startChip->m_next, nullptr);
    EXPECT_TRUE(program.m_functions.empty());
    EXPECT_TRUE(program.m_variables.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProjectRefused,
    ::testing::Values(
        RefusedCase{"empty", "", nullptr, "The file is empty."},
        RefusedCase{"signature", "tovikcode\r\n004\r\nMAIN\r\n{\r\n}", nullptr,
                    "This is not a Tovik project: its first line is not \"TovikCode\"."},
        RefusedCase{"no line end", "TovikCode 004 MAIN { }", nullptr,
                    "This is not a Tovik project: its first line is not \"TovikCode\"."},
        RefusedCase{"newer version", ProjectText({"MAIN", "{", "}"}, "005"), Msg::FileVersion,
                    "Line 2: the file is of version 5; Tovik reads versions up to 4."},
        RefusedCase{"one brace more", ProjectText({"MAIN", "{", "LOOP 2", "{", "}"}), Msg::LoadingVerify,
                    "The file has 2 \"{\" lines but 1 \"}\" lines."},
        RefusedCase{"call in a function",
                    ProjectText({"FUNCTION    AB12", "{", "CALL    AB12", "}", "MAIN", "{", "}"}), nullptr,
                    "Line 5: \"CALL\" cannot stand here."},
        RefusedCase{"parts in a function",
                    ProjectText({"FUNCTION    AB12", "{", "PARTS", "}", "MAIN", "{", "}"}), nullptr,
                    "Line 5: \"PARTS\" cannot stand here."},
        RefusedCase{"function after main", ProjectText({"MAIN", "{", "}", "FUNCTION    AB12", "{", "}"}),
                    nullptr, "Line 6: \"FUNCTION\" cannot stand here."},
        RefusedCase{"second main",
                    ProjectText({"MAIN", "{", "VOICE    1", "}", "MAIN", "{", "VOICE    2", "}"}), nullptr,
                    "Line 7: a second MAIN section."},
        RefusedCase{
            "stray main inside main",
            ProjectText({"MAIN", "{", "VAR    A = 1", "LOOP    2", "{", "MAIN 4", "VAR    B = 2", "}", "}"}),
            nullptr, "Line 8: a second MAIN section."},
        RefusedCase{"unknown word", ProjectText({"MAIN", "{", "JUMP", "}"}), nullptr,
                    "Line 5: \"JUMP\" is not a word of a Tovik project."},
        RefusedCase{"call of no function", ProjectText({"MAIN", "{", "CALL    NONE", "}"}), nullptr,
                    "Line 5: there is no function NONE."},
        RefusedCase{"direction line",
                    ProjectText({"MAIN", "{", "DIRECTION", "ON 1 F 15", "ON", "MAYBE", "OFF", "}"}), nullptr,
                    "Line 8: a line under DIRECTION must begin with ON or OFF."},
        RefusedCase{"direction cut short", ProjectText({"MAIN", "{", "DIRECTION", "OFF", "OFF", "}"}),
                    nullptr, "Line 8: a line under DIRECTION must begin with ON or OFF."},
        RefusedCase{
            "servo line",
            ProjectText({"MAIN", "{", "SERVO", "OFF", "OFF", "OFF", "X", "OFF", "OFF", "OFF", "OFF", "}"}),
            nullptr, "Line 9: a line under SERVO must begin with ON or OFF."},
        RefusedCase{"remocon port",
                    ProjectText({"MAIN", "{", "REMOCON (INPUT_PORT 08)", "{", "KEY 1", "}", "}"}), nullptr,
                    "Line 5: the condition of REMOCON cannot be read."},
        RefusedCase{"remocon without key",
                    ProjectText({"MAIN", "{", "REMOCON (INPUT_PORT 07)", "{", "DELAY 1.0", "}", "}"}),
                    nullptr, "Line 7: a REMOCON needs a \"{\" line and a KEY line."},
        RefusedCase{"ir sensor port",
                    ProjectText({"MAIN", "{", "IR_SENSOR (INPUT_PORT 255) ON", "{", "}", "}"}), nullptr,
                    "Line 5: the condition of IR_SENSOR cannot be read."},
        RefusedCase{"contact port 0",
                    ProjectText({"MAIN", "{", "CONTACT_SW (INPUT_PORT 00) ON", "{", "}", "}"}), nullptr,
                    "Line 5: the condition of CONTACT_SW cannot be read."},
        RefusedCase{
            "led pattern gap",
            ProjectText({"MAIN", "{", "LED_MATRIX 1", "DATA_TYPE 0", "FONT_DATA 0 7", "FONT_DATA 2 9", "}"}),
            nullptr, "Line 8: \"FONT_DATA\" is not a word of a Tovik project."},
        RefusedCase{"position outside parts", ProjectText({"MAIN", "{", "POSITION 1 2", "}"}), nullptr,
                    "Line 5: \"POSITION\" cannot stand here."},
        RefusedCase{"if port 8",
                    ProjectText({"MAIN", "{", "IF (INPUT_PORT 08)", "{", "}", "ELSE", "{", "}", "}"}),
                    nullptr, "Line 5: the condition of IF cannot be read."},
        RefusedCase{"if misspelt port",
                    ProjectText({"MAIN", "{", "IF (INPUT_POT 01)", "{", "}", "ELSE", "{", "}", "}"}), nullptr,
                    "Line 5: the condition of IF cannot be read."},
        RefusedCase{"if port without number",
                    ProjectText({"MAIN", "{", "IF (INPUT_PORT)", "{", "}", "ELSE", "{", "}", "}"}), nullptr,
                    "Line 5: the condition of IF cannot be read."},
        RefusedCase{"if without right side",
                    ProjectText({"MAIN", "{", "VAR    A = 1", "IF (A", "{", "}", "ELSE", "{", "}", "}"}),
                    nullptr, "Line 6: the condition of IF cannot be read."},
        RefusedCase{"calculate without operand", ProjectText({"MAIN", "{", "CALCULATE    A = 1 +", "}"}),
                    nullptr, "Line 5: the CALCULATE line cannot be read."},
        RefusedCase{"calculate unknown operator", ProjectText({"MAIN", "{", "CALCULATE    A = 1 % 2", "}"}),
                    nullptr, "Line 5: the CALCULATE line cannot be read."},
        RefusedCase{"while unknown operator", ProjectText({"MAIN", "{", "WHILE    (A =< 1)", "{", "}", "}"}),
                    nullptr, "Line 5: the condition of WHILE cannot be read."},
        RefusedCase{"rand keyword", ProjectText({"MAIN", "{", "RAND (INPUT_PORT 05) ON", "{", "}", "}"}),
                    nullptr, "Line 5: the condition of RAND cannot be read."},
        RefusedCase{"variable name", ProjectText({"MAIN", "{", "VAR    A;B = 1", "}"}),
                    "Invalid Name Error !!!\r\n\r\nA;B\r\n\r\nNames may hold only letters and digits.",
                    "Line 5: the name A;B holds more than letters and digits."},
        RefusedCase{"function name", ProjectText({"FUNCTION    T(){}X", "{", "}", "MAIN", "{", "}"}),
                    "Invalid Name Error !!!\r\n\r\nT(){}X\r\n\r\nNames may hold only letters and digits.",
                    "Line 3: the name T(){}X holds more than letters and digits."},
        RefusedCase{"korean name", ProjectText({"MAIN", "{", "VAR    \xB0\xA1 = 1", "}"}),
                    "Invalid Name Error !!!\r\n\r\n\xB0\xA1\r\n\r\nNames may hold only letters and digits.",
                    "Line 5: the name \xB0\xA1 holds more than letters and digits."}),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores. "no line end"
        // becomes no_line_end.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// The chip limit counts the start chip, and its message reports the count that went over.
TEST(ProjectFormat, MoreThan2500ChipsAreRefusedWithTheCount)
{
    // A program as full as the editor lets it grow (2,500 chips) opens again.
    std::vector<std::string> body{"MAIN", "{"};
    // START plus 2,499 BREAK chips is exactly 2,500, the largest program that still loads.
    for (int i = 0; i < 2499; ++i)
        body.push_back("BREAK");
    body.push_back("}");
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText(body), program).Ok()); // START + 2,499
    EXPECT_EQ(program.ChipCount(), 2500);
    // Inserting before the closing brace keeps the section well formed, so the only fault left is
    // the 2,501st chip.
    body.insert(body.end() - 1, "BREAK");
    CProjectResult r = LoadText(ProjectText(body), program);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.messages, std::vector<std::string>{"Too Many Chips Count !\r\n\r\nNow Chips : 2501"});
    EXPECT_EQ(program.ChipCount(), 1);
}

// Each CALL brings its own copy of the function's 1,300 chips into the count. Two calls push the
// total to 2,605 although the file holds about 1,300 chip lines.
TEST(ProjectFormat, CallsCountTheirCopiesTowardTheLimit)
{
    std::vector<std::string> body{"FUNCTION    BIG1", "{"};
    for (int i = 0; i < 1300; ++i)
        body.push_back("BREAK");
    body.insert(body.end(), {"}", "MAIN", "{", "CALL    BIG1", "CALL    BIG1", "}"});
    CProgram program;
    CProjectResult r = LoadText(ProjectText(body), program);
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Too Many Chips Count !\r\n\r\nNow Chips : 2605");
}

TEST(ProjectFormat, FunctionsHoldNoMoreChipsThanAProgram)
{
    // Functions nobody calls count too: every program read must save within the file limit.
    std::vector<std::string> body;
    // Three uncalled functions of 833 BREAK chips each hold 2,499 chips, one under the limit.
    for (int f = 0; f < 3; ++f) {
        body.insert(body.end(), {"FUNCTION    F" + std::to_string(f), "{"});
        for (int i = 0; i < 833; ++i)
            body.push_back("BREAK");
        body.push_back("}");
    }
    body.insert(body.end(), {"MAIN", "{", "}"});
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText(body), program).Ok()); // 2,499 chips
    body.insert(body.begin() + 3, "BREAK");
    body.insert(body.begin() + 3, "BREAK");
    CProjectResult r = LoadText(ProjectText(body), program);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.messages, std::vector<std::string>{"Too Many Chips Count !\r\n\r\nNow Chips : 2501"});
    EXPECT_EQ(r.reason, "Line 2511: the functions grow past 2500 chips.");
}

// Keywords are read in any case, and every name is stored upper-cased: function names, VAR names,
// CALL targets and CALCULATE operands. Differently cased spellings therefore all meet on one name.
TEST(ProjectFormat, NamesComeBackInUpperCase)
{
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"function    turn", "{", "delay       0.5", "}", "main", "{",
                                      "var    Cn = 3", "call    Turn", "calculate    cN = cn + 1", "}"}),
                         program)
                    .Ok());
    ASSERT_EQ(program.m_functions.size(), 1u);
    EXPECT_EQ(program.m_functions[0]->m_name, "TURN");
    // The CALCULATE sits four links from the start, not three, so the chain holds one more link
    // between the call and it.
    EXPECT_EQ(static_cast<CVariableChip*>(Main(program, 1))->m_name, "CN");
    EXPECT_EQ(Main(program, 2)->m_kind, Kind::Call);
    auto* calc = static_cast<CCalculateChip*>(Main(program, 4));
    EXPECT_EQ(calc->m_resultVar, "CN");
    // cn is a variable operand because CN is declared by the VAR chip, whatever its case in the
    // file.
    EXPECT_EQ(calc->m_operand1Kind, COperand::Variable);
}

TEST(ProjectFormat, KoreanDoubleByteCharactersAreNotUpperCased)
{
    // B0 61 is one double-byte character whose second byte is the letter a; upper-casing it
    // would change the character. The line is refused as a name, so it must come back as is.
    CProgram program;
    // The literal is split because a hex escape takes every hex digit that follows. Written as one
    // literal, "\xB0a" would be read as one escape, not as 0xB0 followed by the letter a.
    CProjectResult r = LoadText(ProjectText({"MAIN", "{",
                                             "VAR    \xB0"
                                             "a = 1",
                                             "}"}),
                                program);
    // The name is refused, and the message must still hold the two bytes exactly as written. An
    // upper-cased 'A' after 0xB0 would fail the find.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("\xB0"
                                 "a"),
              std::string::npos);
}

// Mask 4 is bit 2, so only motor 3 is on. Reverse bit 2 writes B, and speed[2] of 7 is written as
// two digits, 07. The other three motors are written as bare OFF lines.
TEST(ProjectFormat, DirectionOnMotorThreeOnly)
{
    CProgram program;
    auto chip = CChipFactory::Create(Kind::Direction);
    auto& m = static_cast<CMotorChip&>(*chip);
    m.m_motorMask = 4;
    m.m_reverseMask = 4;
    m.m_speed[2] = 7;
    // Adopt takes ownership and returns the raw pointer, which InsertChain then links into the
    // main chain.
    program.m_startChip->InsertChain(program.Adopt(std::move(chip)), 0);
    std::vector<std::string> body = SavedBody(program);
    std::vector<std::string> expected{
        "MAIN", "{", "    DIRECTION", "        OFF", "        OFF", "        ON 3 B 07", "        OFF", "}"};
    EXPECT_EQ(body, expected);

    CProgram back;
    ASSERT_TRUE(LoadText(SaveTexts(program).project, back).Ok());
    const auto& read = static_cast<const CMotorChip&>(*Main(back, 1));
    EXPECT_EQ(read.m_motorMask, 4);
    EXPECT_EQ(read.m_reverseMask, 4);
    // Speeds of motors that were written as OFF come back as 15. Only motor 3's speed survives the
    // round trip.
    EXPECT_EQ(read.m_speed, (std::array<uint8_t, 4>{15, 15, 7, 15}));
}

// One chip line (or group of lines) as written, and what reading it back gives.
struct ChipLineCase {
    // The suffix of the test name, so it may hold only letters, digits and underscores.
    const char* what;
    std::vector<std::string> lines; // the chip's lines in the main section
    std::vector<std::string> written; // what a save writes for it (empty: the same lines)
};

class ChipLines : public ::testing::TestWithParam<ChipLineCase> {};

// Wraps the case's lines in a main section, loads them, and compares the saved main section with
// the expected lines.
TEST_P(ChipLines, ReadThenWrittenAgain)
{
    std::vector<std::string> body{"MAIN", "{"};
    body.insert(body.end(), GetParam().lines.begin(), GetParam().lines.end());
    body.push_back("}");
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText(body), program).Ok());
    std::vector<std::string> expected{"MAIN", "{"};
    // An empty written list means the chip must save exactly as it was read.
    const auto& written = GetParam().written.empty() ? GetParam().lines : GetParam().written;
    expected.insert(expected.end(), written.begin(), written.end());
    expected.push_back("}");
    EXPECT_EQ(SavedBody(program), expected);
}

// Worked values: DELAY 25.5 is 255 tenths, and 30 is 300 tenths, which wraps to 44, written as
// 4.4. VAR 200 wraps to -56. PORT_ON "9 x 2 2 0" keeps only port 2, written once. A short LED
// pattern is padded with zeros up to FONT_DATA 9. Without DATA_TYPE, the LED chip swallows the
// next line (BREAK) and writes font defaults. IR_SENSOR MAYBE is written as OFF. Unknown names in
// CALCULATE, IF and WHILE are kept as written.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChipLines,
    ::testing::Values(
        ChipLineCase{"port_on_empty", {"    PORT_ON     "}, {}},
        ChipLineCase{"port_off_two", {"    PORT_OFF    3 8 "}, {}},
        ChipLineCase{"port_words", {"    PORT_ON     9 x 2 2 0"}, {"    PORT_ON     2 "}},
        ChipLineCase{"delay_max", {"    DELAY       25.5"}, {}},
        ChipLineCase{"delay_rounds", {"    DELAY       0.46"}, {"    DELAY       0.5"}},
        ChipLineCase{"delay_wraps", {"    DELAY       30"}, {"    DELAY       4.4"}},
        ChipLineCase{
            "if_port5", {"    IF (INPUT_PORT 05)", "    {", "    }", "    else", "    {", "    }"}, {}},
        ChipLineCase{"if_else_only",
                     {"    IF (INPUT_PORT 02)", "    {", "    }", "    else", "    {", "        BREAK",
                      "        VOICE    3", "    }"},
                     {}},
        ChipLineCase{"servo",
                     {"    SERVO", "        ON 1 05", "        OFF", "        OFF", "        OFF",
                      "        OFF", "        OFF", "        OFF", "        ON 8 214"},
                     {}},
        ChipLineCase{"led_pattern",
                     {"    LED_MATRIX    2", "        DATA_TYPE 0", "        FONT_DATA 0 1",
                      "        FONT_DATA 1 2", "        FONT_DATA 2 3", "        FONT_DATA 3 4",
                      "        FONT_DATA 4 5", "        FONT_DATA 5 6", "        FONT_DATA 6 7",
                      "        FONT_DATA 7 8", "        FONT_DATA 8 9", "        FONT_DATA 9 255",
                      "        ROTATE 2"},
                     {}},
        ChipLineCase{
            "led_pattern_short",
            {"    LED_MATRIX    1", "        DATA_TYPE 0", "        FONT_DATA 0 7", "        ROTATE 1"},
            {"    LED_MATRIX    1", "        DATA_TYPE 0", "        FONT_DATA 0 7", "        FONT_DATA 1 0",
             "        FONT_DATA 2 0", "        FONT_DATA 3 0", "        FONT_DATA 4 0",
             "        FONT_DATA 5 0", "        FONT_DATA 6 0", "        FONT_DATA 7 0",
             "        FONT_DATA 8 0", "        FONT_DATA 9 0", "        ROTATE 1"}},
        ChipLineCase{"led_without_data_type_passes_a_line_over",
                     {"    LED_MATRIX    4", "    BREAK", "    VOICE    2"},
                     {"    LED_MATRIX    4", "        DATA_TYPE 1", "        FONT_INDEX 0",
                      "        FONT_COLOR 0", "        FONT_KIND 0", "        FONT_ROTATE 0",
                      "        ROTATE 0", "    VOICE    2"}},
        ChipLineCase{"remocon_keys",
                     {"    REMOCON (INPUT_PORT 03)", "    {", "        KEY 1 3 5", "        BREAK", "    }"},
                     {}},
        ChipLineCase{"remocon_no_key", {"    REMOCON (INPUT_PORT 07)", "    {", "        KEY", "    }"}, {}},
        ChipLineCase{"sensors",
                     {"    IR_SENSOR (INPUT_PORT 00) OFF", "    {", "        CONTACT_SW (INPUT_PORT 07) ON",
                      "        {", "            RAND (INPUT_DELAY 254) ON", "            {", "            }",
                      "        }", "    }"},
                     {}},
        ChipLineCase{"sensor_other_word",
                     {"    IR_SENSOR (INPUT_PORT 03) MAYBE", "    {", "    }"},
                     {"    IR_SENSOR (INPUT_PORT 03) OFF", "    {", "    }"}},
        ChipLineCase{"var_wraps", {"    VAR    A = 200"}, {"    VAR    A = -56"}},
        ChipLineCase{"var_empty", {"    VAR"}, {}},
        ChipLineCase{"loop", {"    LOOP    255", "    {", "    }"}, {}},
        ChipLineCase{"calc_constants",
                     {"    VAR    A = 1", "    CALCULATE    A = -3 * 4", "    CALCULATE    A = A / A"},
                     {}},
        // Once read as a bare CALCULATE: the save dropped what the chip did.
        ChipLineCase{"calc_unknown_result", {"    CALCULATE    Q = 1 + 2"}, {}},
        ChipLineCase{"calc_unknown_operands", {"    CALCULATE    Q = R / S"}, {}},
        ChipLineCase{"while_forever_keeps_sign",
                     {"    VAR    A = 1", "    WHILE    (A \xA1\xC4 5)", "    {", "    }"},
                     {}},
        ChipLineCase{"while_all_ops",
                     {"    VAR    A = 1", "    VAR    B = 2", "    WHILE    (A <> B)", "    {",
                      "        WHILE    (A >= -1)", "        {", "        }", "    }"},
                     {}},
        ChipLineCase{
            "if_variable",
            {"    VAR    A = 1", "    IF    (A <= 7)", "    {", "    }", "    else", "    {", "    }"},
            {}},
        // Once a save turned this into a bare IF, which read back as a test of port 1.
        ChipLineCase{"if_unknown_variable",
                     {"    IF    (Z == 1)", "    {", "    }", "    else", "    {", "    }"},
                     {}},
        ChipLineCase{"if_without_variable", {"    IF", "    {", "    }", "    else", "    {", "    }"}, {}},
        ChipLineCase{"while_unknown_variable", {"    WHILE    (Z > -3)", "    {", "    }"}, {}},
        ChipLineCase{"while_infinity_sign",
                     {"    VAR    A = 1", "    WHILE    (A \xA1\xC4 A)", "    {", "    }"},
                     {}}),
    [](const auto& info) { return std::string(info.param.what); });

// An IF whose port mask has two bits set has no single port to name, so the writer writes a bare
// IF.
TEST(ProjectFormat, IfWithTwoMaskBitsIsWrittenWithoutCondition)
{
    CProgram program;
    // CreateWithMarker gives the IF and its marker. Both are adopted so the program owns them, but
    // only the IF is passed to InsertChain.
    auto pair = CChipFactory::CreateWithMarker(Kind::If);
    static_cast<CIfChip&>(*pair.chip).m_portMask = 3;
    CChip* ifChip = program.Adopt(std::move(pair.chip));
    program.Adopt(std::move(pair.marker));
    program.m_startChip->InsertChain(ifChip, 0);
    // Index 2 is the first chip line, after MAIN and its brace.
    EXPECT_EQ(SavedBody(program)[2], "    IF");
    // A bare IF is what the writer writes for a variable test with no variable chosen, and
    // it reads back as that, so it saves as it was.
    CProgram back;
    ASSERT_TRUE(LoadText(SaveTexts(program).project, back).Ok());
    const auto& read = static_cast<const CIfChip&>(*Main(back, 1));
    EXPECT_EQ(read.m_useVariable, 1);
    EXPECT_EQ(read.m_condition.m_var, "");
    // The second save matches the first, so after one save the chip stays a variable test with no
    // variable.
    EXPECT_EQ(SaveTexts(back).project, SaveTexts(program).project);
}

TEST(ProjectFormat, VariablesResolveAgainstEveryVarChipOfTheFile)
{
    // A function and a chip before the VAR chip both keep their variables; a name that no
    // VAR chip declares stays too: dropping it would make the loop run for ever.
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"FUNCTION    STEP", "{", "WHILE    (CN < 10)", "{", "}", "}", "MAIN",
                                      "{", "WHILE    (CN == LM)", "{", "}", "WHILE    (NO == 1)", "{", "}",
                                      "VAR    CN = 0", "VAR    LM = 4", "CALL    STEP", "}"}),
                         program)
                    .Ok());
    // The function's WHILE keeps CN even though the VAR chip that declares it sits in main.
    const auto& inFunction = static_cast<const CWhileChip&>(*program.m_functions[0]->m_template[0]);
    EXPECT_EQ(inFunction.m_condition.m_var, "CN");
    EXPECT_EQ(inFunction.m_condition.m_compare, CCompare::Less);
    // This WHILE names CN and LM before their VAR chips appear, so names resolve against the whole
    // file, not just the lines read so far.
    const auto& forward = static_cast<const CWhileChip&>(*Main(program, 1));
    EXPECT_EQ(forward.m_condition.m_var, "CN");
    EXPECT_EQ(forward.m_condition.m_rightKind, COperand::Variable);
    EXPECT_EQ(forward.m_condition.m_rightVar, "LM");
    // The third step from the start reaches the second WHILE, so the first WHILE takes two links
    // of the chain.
    const auto& unknown = static_cast<const CWhileChip&>(*Main(program, 3));
    EXPECT_EQ(unknown.m_condition.m_var, "NO");
    EXPECT_EQ(unknown.m_condition.m_compare, CCompare::Equal);
}

// A constant on the right of a condition keeps its text in m_rightVar as well as its value in
// m_rightValue, so the save can write the same word back.
TEST(ProjectFormat, ConstantRightSideKeepsItsWord)
{
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"MAIN", "{", "VAR    A = 1", "IF    (A == -1)", "{", "}", "ELSE", "{",
                                      "}", "WHILE    (A > 5)", "{", "}", "}"}),
                         program)
                    .Ok());
    const auto& c = static_cast<const CIfChip&>(*Main(program, 2));
    // Comparing against a variable sets m_useVariable to 1, even when the right side is a
    // constant.
    EXPECT_EQ(c.m_useVariable, 1);
    EXPECT_EQ(c.m_condition.m_rightKind, COperand::Constant);
    EXPECT_EQ(c.m_condition.m_rightValue, -1);
    EXPECT_EQ(c.m_condition.m_rightVar, "-1");
    const auto& w = static_cast<const CWhileChip&>(*Main(program, 4));
    EXPECT_EQ(w.m_condition.m_compare, CCompare::Greater);
    EXPECT_EQ(w.m_condition.m_rightVar, "5");
}

TEST(ProjectFormat, NamesOnlyAnUncalledFunctionDeclaresStayNames)
{
    // Q is declared by no VAR chip of the program: it stays a name (the download's check
    // reports it) instead of silently becoming the number 0.
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"FUNCTION    SPARE", "{", "VAR    Q = 1", "}", "MAIN", "{",
                                      "CALCULATE    Q = Q + 2", "}"}),
                         program)
                    .Ok());
    // Q is read as a variable operand although only an uncalled function declares it. The constant
    // 2 stays a number.
    const auto& c = static_cast<const CCalculateChip&>(*Main(program, 1));
    EXPECT_EQ(c.m_resultVar, "Q");
    EXPECT_EQ(c.m_operand1Kind, COperand::Variable);
    EXPECT_EQ(c.m_operand1Var, "Q");
    EXPECT_EQ(c.m_operand2Kind, COperand::Constant);
    EXPECT_EQ(c.m_operand2Value, 2);
    // A VAR chip inside a function adds nothing to the program's variable list.
    EXPECT_TRUE(program.m_variables.empty());
}

// Both records with the same name are kept in m_functions. The save writes only the first one
// (BREAK), and the second (VOICE 2) is lost from the file.
TEST(ProjectFormat, DuplicateFunctionIsWrittenOnce)
{
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"FUNCTION    TURN", "{", "BREAK", "}", "FUNCTION    TURN", "{",
                                      "VOICE    2", "}", "MAIN", "{", "CALL    TURN", "}"}),
                         program)
                    .Ok());
    EXPECT_EQ(program.m_functions.size(), 2u);
    std::vector<std::string> expected{"FUNCTION    TURN", "{", "    BREAK", "}", "MAIN", "{",
                                      "    CALL    TURN", "}"};
    EXPECT_EQ(SavedBody(program), expected);
}

// After RemoveFunction, the call's line is left out of the save, so the file never names a
// function it does not hold.
TEST(ProjectFormat, CallOfARemovedFunctionIsNotWritten)
{
    CProgram program;
    ASSERT_TRUE(
        LoadText(ProjectText({"FUNCTION    TURN", "{", "BREAK", "}", "MAIN", "{", "CALL    TURN", "}"}),
                 program)
            .Ok());
    ASSERT_TRUE(program.RemoveFunction("TURN"));
    std::vector<std::string> expected{"MAIN", "{", "}"};
    EXPECT_EQ(SavedBody(program), expected);
}

// The rect 250..330 by 200..260 has its centre at 290, 230, which is what POSITION gets. The eight
// saved lines are MAIN, its braces, and the PARTS section with POSITION and DELAY.
TEST(ProjectFormat, FloatingChainPositionIsTheCentreOfItsHead)
{
    CProgram program;
    auto chip = CChipFactory::Create(Kind::Delay);
    chip->m_rect = {250, 200, 330, 260};
    program.Adopt(std::move(chip));
    std::vector<std::string> body = SavedBody(program);
    ASSERT_EQ(body.size(), 8u);
    EXPECT_EQ(body[3], "PARTS");
    EXPECT_EQ(body[5], "    POSITION 290 230");

    CProgram back;
    ASSERT_TRUE(LoadText(SaveTexts(program).project, back).Ok());
    // Index 1 is the floating chip after the start chip. Only the centre is compared, since the
    // rebuilt rect takes the chip's own size.
    const CRect& r = back.m_chips[1]->m_rect;
    EXPECT_EQ(r.left + r.Width() / 2, 290);
    EXPECT_EQ(r.top + r.Height() / 2, 230);
}

// A zoom set after placement does not change the written POSITION, so positions are saved in
// canvas units.
TEST(ProjectFormat, FloatingChainsAtZoomTwoKeepTheirCanvasPosition)
{
    CProgram program;
    auto chip = CChipFactory::Create(Kind::Delay);
    chip->PlaceAt(300, 250);
    program.Adopt(std::move(chip));
    program.SetZoom(2);
    EXPECT_EQ(SavedBody(program)[5], "    POSITION 300 250");
}

// The first PARTS holds only a POSITION. The second has no closing brace before the third begins.
// The braces still balance overall, so the brace check passes.
TEST(ProjectFormat, FloatingSectionsWithoutChipsOrClosingAreHarmless)
{
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"MAIN", "{", "}", "PARTS", "{", "POSITION 10 10", "}", "PARTS", "{",
                                      "POSITION 400 300", "BREAK", "PARTS", "{", "POSITION 500 100",
                                      "VOICE    1", "}", "}"}),
                         program)
                    .Ok());
    // START plus the floating BREAK and VOICE. The PARTS section with no chip adds nothing.
    ASSERT_EQ(program.ChipCount(), 3);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(program.m_chips[static_cast<size_t>(i)]->m_prev, nullptr);
    // Saving and loading again keeps both chains where they are.
    std::string once = SaveTexts(program).project;
    CProgram back;
    ASSERT_TRUE(LoadText(once, back).Ok());
    EXPECT_EQ(SaveTexts(back).project, once);
}

// An ELSE with no IF before it is skipped, so the function's first chip is still the DELAY.
TEST(ProjectFormat, AStrayElseDoesNotHideAFunctionsChips)
{
    CProgram program;
    ASSERT_TRUE(
        LoadText(ProjectText({"FUNCTION    STEP", "{", "ELSE", "DELAY       0.2", "}", "MAIN", "{", "}"}),
                 program)
            .Ok());
    EXPECT_EQ(program.m_functions[0]->First()->m_kind, Kind::Delay);
    EXPECT_EQ(SavedBody(program)[2], "    DELAY       0.2");
}

// A CALL's body is built from the function's list, the save writes its links: a stray ELSE
// must not turn up in the list and move an IF's yes branch into its else branch.
TEST(ProjectFormat, AStrayElseBeforeAnIfLeavesItsBranchesAlone)
{
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText({"FUNCTION    STEP", "{", "ELSE", "IF (INPUT_PORT 01)", "{",
                                      "DELAY       0.2", "}", "ELSE", "{", "PORT_ON     1 ", "}", "}", "MAIN",
                                      "{", "CALL    STEP", "}"}),
                         program)
                    .Ok());
    // m_startChip->m_next is the CALL, and its Body() leads to the copy built from STEP's
    // template.
    const CChip* ifChip = program.m_startChip->m_next->Body()->m_next;
    ASSERT_EQ(ifChip->m_kind, Kind::If);
    ASSERT_NE(ifChip->Body()->m_next, nullptr);
    EXPECT_EQ(ifChip->Body()->m_next->m_kind, Kind::Delay);
    ASSERT_NE(ifChip->ElseBody()->m_next, nullptr);
    EXPECT_EQ(ifChip->ElseBody()->m_next->m_kind, Kind::PortOn);
    // An empty fault string means the copied chain's links hold together after the load.
    EXPECT_EQ(ProgramFault(program), "");
}

// The font form of LED_MATRIX (DATA_TYPE 1) must save unchanged and give the same fields in a
// function template and in main.
TEST(ProjectFormat, LedMatrixFontReadsBackIdenticallyInFunctionAndMain)
{
    std::vector<std::string> led{"LED_MATRIX    3",  "    DATA_TYPE 1", "    FONT_INDEX 12",
                                 "    FONT_COLOR 2", "    FONT_KIND 1", "    FONT_ROTATE 3",
                                 "    ROTATE 1"};
    std::vector<std::string> body{"FUNCTION    SHOW", "{"};
    for (const auto& l : led)
        body.push_back("    " + l);
    body.insert(body.end(), {"}", "MAIN", "{"});
    for (const auto& l : led)
        body.push_back("    " + l);
    body.insert(body.end(), {"    CALL    SHOW", "}"});
    CProgram program;
    ASSERT_TRUE(LoadText(ProjectText(body), program).Ok());
    EXPECT_EQ(SavedBody(program), body);
    const auto& inFunction = static_cast<const CDotMatrixChip&>(*program.m_functions[0]->m_template[0]);
    const auto& inMain = static_cast<const CDotMatrixChip&>(*Main(program, 1));
    // The fields are checked in both places, so the template and the main copy must be read the
    // same way.
    for (const CDotMatrixChip* m : {&inFunction, &inMain}) {
        EXPECT_EQ(m->m_port, 3);
        EXPECT_EQ(m->m_dataType, 1);
        EXPECT_EQ(m->m_fontIndex, 12);
        EXPECT_EQ(m->m_fontColor, 2);
        EXPECT_EQ(m->m_fontKind, 1);
        EXPECT_EQ(m->m_fontRotate, 3);
        EXPECT_EQ(m->m_rotate, 1);
    }
}

// The second golden file exercises every chip kind. Load then save must reproduce it byte for
// byte.
TEST(ProjectFormat, EveryChipKindRoundTrips)
{
    std::string text = Golden("allchips/ALLCHIPS.rpj");
    CProgram program;
    ASSERT_TRUE(LoadText(text, program).Ok());
    EXPECT_EQ(SaveTexts(program).project, text);
}

} // namespace
} // namespace tovik::test
