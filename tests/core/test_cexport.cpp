// The C export: the C file of the save walk, main.h and the makefile.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/cidentifier.h"
#include "core/makefiletext.h"
#include "core/runtimeheader.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

std::vector<std::string> ExportLines(const std::vector<std::string>& body)
{
    CProgram program;
    CProjectResult r = LoadText(ProjectText(body), program);
    EXPECT_TRUE(r.Ok());
    return CLines(SaveTexts(program).cSource);
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CExport, ExampleComesOutExactly)
{
    CProgram program;
    ASSERT_TRUE(LoadText(Golden("example/EXAMPLE.rpj"), program).Ok());
    std::string c = SaveTexts(program).cSource;
    EXPECT_EQ(c, Golden("example/EXAMPLE.c"));
    EXPECT_EQ(c.substr(0, 2), "\r\n");
    EXPECT_EQ(c.substr(c.size() - 3), "}\r\n");
}

TEST(CExport, StartAloneIsAnEmptyMain)
{
    CProgram program;
    std::vector<std::string> expected{
        "#include \"main.h\"", "", "int main(void)", "{", "    start();", "    return 0;", "}", ""};
    EXPECT_EQ(CLines(SaveTexts(program).cSource), expected);
}

// One chip (or a few) in main and the C lines they give after "    start();".
struct ChipCase {
    const char* what;
    std::vector<std::string> chips;
    std::vector<std::string> c;
};

class CChipText : public ::testing::TestWithParam<ChipCase> {};

TEST_P(CChipText, InMain)
{
    std::vector<std::string> body{"MAIN", "{"};
    body.insert(body.end(), GetParam().chips.begin(), GetParam().chips.end());
    body.push_back("}");
    std::vector<std::string> lines = ExportLines(body);
    auto start = std::find(lines.begin(), lines.end(), "    start();");
    ASSERT_NE(start, lines.end());
    std::vector<std::string> got(start + 1, lines.end() - 3);
    EXPECT_EQ(got, GetParam().c);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CChipText,
    ::testing::Values(
        ChipCase{"motor_no_leading_zero",
                 {"DIRECTION", "ON 1 F 08", "OFF", "OFF", "ON 4 B 15"},
                 {"    motor1(8);", "    motor4(-15);"}},
        ChipCase{"delay_ms", {"DELAY 2.5"}, {"    delay_ms(2500);"}},
        ChipCase{"servo",
                 {"SERVO", "OFF", "OFF", "ON 3 250", "OFF", "OFF", "OFF", "OFF", "OFF"},
                 {"    servo3(250);"}},
        ChipCase{"voice", {"VOICE 3"}, {"    on(OUT3);"}},
        ChipCase{"voice_without_port", {"VOICE 0", "VOICE 9"}, {}},
        ChipCase{
            "ports", {"PORT_ON 2 7", "PORT_OFF 8"}, {"    on(OUT2);", "    on(OUT7);", "    off(OUT8);"}},
        ChipCase{"led_matrix_writes_nothing",
                 {"LED_MATRIX 1", "DATA_TYPE 1", "FONT_INDEX 1", "FONT_COLOR 0", "FONT_KIND 0",
                  "FONT_ROTATE 0", "ROTATE 0"},
                 {}},
        ChipCase{"var_without_name", {"VAR"}, {}},
        ChipCase{"calculate_without_result", {"CALCULATE"}, {"    "}},
        ChipCase{"calculate_constant_first",
                 {"VAR A = 1", "CALCULATE A = 3 - A"},
                 {"    int A = 1;", "    A = 3 - A;"}},
        ChipCase{"while_not_equal",
                 {"VAR CN = 1", "WHILE (CN <> 0)", "{", "}"},
                 {"    int CN = 1;", "    while(CN != 0)", "    {", "    }"}},
        ChipCase{"while_forever_with_variable",
                 {"VAR CN = 1", "WHILE (CN \xA1\xC4 3)", "{", "}"},
                 {"    int CN = 1;", "    while(1)", "    {", "    }"}},
        ChipCase{"while_variable_right",
                 {"VAR CN = 1", "VAR LM = 2", "WHILE (CN >= LM)", "{", "BREAK", "}"},
                 {"    int CN = 1;", "    int LM = 2;", "    while(CN >= LM)", "    {", "        break;",
                  "    }"}},
        ChipCase{"if_constant_has_two_spaces",
                 {"VAR A = 1", "IF (A < 5)", "{", "}", "ELSE", "{", "}"},
                 {"    int A = 1;", "    if(A <  5)", "    {", "    }", "    else", "    {", "    }"}},
        ChipCase{"if_variable_right",
                 {"VAR A = 1", "VAR B = 1", "IF (A <> B)", "{", "}", "ELSE", "{", "}"},
                 {"    int A = 1;", "    int B = 1;", "    if(A != B)", "    {", "    }", "    else", "    {",
                  "    }"}},
        ChipCase{"if_without_a_variable_never_runs",
                 {"IF", "{", "VOICE 1", "}", "ELSE", "{", "}"},
                 {"    if(0)", "    {", "        on(OUT1);", "    }", "    else", "    {", "    }"}},
        // A name no VAR chip declares stays (the download refuses it); the C file declares it.
        ChipCase{"if_unknown_variable_keeps_its_name",
                 {"IF (Z == 1)", "{", "VOICE 1", "}", "ELSE", "{", "}"},
                 {"    if(Z ==  1)", "    {", "        on(OUT1);", "    }", "    else", "    {", "    }"}},
        ChipCase{"sensors",
                 {"CONTACT_SW (INPUT_PORT 03) ON", "{", "}", "IR_SENSOR (INPUT_PORT 03) OFF", "{", "}"},
                 {"    if(IN3)", "    {", "    }", "    if(IN3 == 0)", "    {", "    }"}},
        ChipCase{"sensor_port_without_macro",
                 {"IR_SENSOR (INPUT_PORT 09) ON", "{", "}"},
                 {"    if((INPUT&0x00))", "    {", "    }"}},
        ChipCase{"remocon_keys",
                 {"REMOCON (INPUT_PORT 07)", "{", "KEY 1 3", "}"},
                 {"    if((REMOCON1)&&(REMOCON3))", "    {", "    }"}},
        ChipCase{"remocon_without_keys_never_runs",
                 {"REMOCON (INPUT_PORT 07)", "{", "KEY", "VOICE 1", "}"},
                 {"    if(0)", "    {", "        on(OUT1);", "    }"}},
        ChipCase{"break_only_inside_loops",
                 {"BREAK", "LOOP 2", "{", "REMOCON (INPUT_PORT 07)", "{", "KEY 1", "BREAK", "}", "}"},
                 {"    for (int lcv0=0; lcv0<2; lcv0++)", "    {", "        if((REMOCON1))", "        {",
                  "            break;", "        }", "    }"}},
        ChipCase{
            "rand_is_a_coin",
            {"RAND (INPUT_DELAY 05) ON", "{", "}", "RAND (INPUT_DELAY 05) OFF", "{", "}"},
            {"    if((rand() & 1) == 1)", "    {", "    }", "    if((rand() & 1) == 0)", "    {", "    }"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CExport, LoopCountersFollowTheWalkFunctionsFirst)
{
    std::vector<std::string> lines =
        ExportLines({"FUNCTION    SPIN", "{", "LOOP 2", "{", "}", "}", "MAIN", "{", "LOOP 5", "{", "LOOP 1",
                     "{", "}", "}", "CALL    SPIN", "}"});
    EXPECT_TRUE(Has(lines, "    for (int lcv0=0; lcv0<2; lcv0++)"));
    EXPECT_TRUE(Has(lines, "    for (int lcv1=0; lcv1<5; lcv1++)"));
    EXPECT_TRUE(Has(lines, "        for (int lcv2=0; lcv2<1; lcv2++)"));
    EXPECT_TRUE(Has(lines, "    SPIN();"));
}

TEST(CExport, FloatingChainsAndCallBodiesWriteNoC)
{
    std::vector<std::string> lines =
        ExportLines({"FUNCTION    SPIN", "{", "VOICE 4", "}", "MAIN", "{", "CALL    SPIN", "}", "PARTS", "{",
                     "POSITION 10 10", "VOICE 5", "}"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    on(OUT4);"), 1);
    EXPECT_FALSE(Has(lines, "    on(OUT5);"));
}

// Where variables are declared: the C lines before the first function or main, and the
// VAR chips' lines.
struct ScopeCase {
    const char* what;
    std::vector<std::string> body;
    std::vector<std::string> fileScope;
    std::vector<std::string> varLines;
};

class CVariableScope : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(CVariableScope, DeclaresEachVariableOnce)
{
    std::vector<std::string> lines = ExportLines(GetParam().body);
    auto firstCode = std::find_if(lines.begin() + 2, lines.end(), [](const std::string& l) {
        return l.rfind("void ", 0) == 0 || l == "int main(void)";
    });
    std::vector<std::string> declared(lines.begin() + 2, firstCode);
    std::erase(declared, "");
    EXPECT_EQ(declared, GetParam().fileScope);
    std::vector<std::string> vars;
    for (const std::string& l : std::vector<std::string>(firstCode, lines.end()))
        if (l.find(" = ") != std::string::npos && l.find(" + ") == std::string::npos &&
            l.find("for (") == std::string::npos)
            vars.push_back(l);
    EXPECT_EQ(vars, GetParam().varLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CVariableScope,
    ::testing::Values(
        ScopeCase{"top_level_first",
                  {"MAIN", "{", "VAR CN = 0", "LOOP 2", "{", "VAR CN = 4", "}", "VAR CN = 1", "}"},
                  {},
                  {"    int CN = 0;", "        CN = 4;", "    CN = 1;"}},
        ScopeCase{"used_by_a_function",
                  {"FUNCTION    STEP", "{", "CALCULATE CN = CN + 1", "}", "MAIN", "{", "VAR CN = 0",
                   "CALL    STEP", "}"},
                  {"int CN = 0;"},
                  {"    CN = 0;"}},
        ScopeCase{"declared_in_a_function",
                  {"FUNCTION    STEP", "{", "VAR A = 5", "}", "MAIN", "{", "CALL    STEP", "VAR A = 6", "}"},
                  {"int A = 0;"},
                  {"    A = 5;", "    A = 6;"}},
        ScopeCase{"first_in_a_block",
                  {"MAIN", "{", "LOOP 2", "{", "VAR A = 1", "}", "VAR A = 2", "}"},
                  {"int A = 0;"},
                  {"        A = 1;", "    A = 2;"}},
        ScopeCase{"used_before_its_var",
                  {"MAIN", "{", "VAR B = 1", "WHILE (A < B)", "{", "BREAK", "}", "VAR A = 3", "}"},
                  {"int A = 0;"},
                  {"    int B = 1;", "    A = 3;"}},
        ScopeCase{"declared_only_in_a_floating_chain",
                  {"MAIN", "{", "VAR B = 1", "CALCULATE B = Q + 1", "}", "PARTS", "{", "POSITION 5 5",
                   "VAR Q = 1", "}"},
                  {"int Q = 0;"},
                  {"    int B = 1;"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CExport, NamesThatMeanSomethingToCAreRenamed)
{
    std::vector<std::string> lines =
        ExportLines({"FUNCTION    PORTB", "{", "VOICE 1", "}", "FUNCTION    1234", "{", "BREAK", "}", "MAIN",
                     "{", "VAR T = 1", "VAR SP = 2", "CALCULATE SP = T + IN", "VAR IN = 0", "CALL    PORTB",
                     "CALL    1234", "}"});
    EXPECT_TRUE(Has(lines, "void u_PORTB() "));
    EXPECT_TRUE(Has(lines, "void u_1234() "));
    EXPECT_TRUE(Has(lines, "    int u_T = 1;"));
    EXPECT_TRUE(Has(lines, "    int u_SP = 2;"));
    EXPECT_TRUE(Has(lines, "    u_SP = u_T + IN;"));
    EXPECT_TRUE(Has(lines, "    u_PORTB();"));
    EXPECT_TRUE(Has(lines, "    u_1234();"));
}

TEST(CExport, AVariableNamedLikeAFunctionGetsItsOwnIdentifier)
{
    std::vector<std::string> lines =
        ExportLines({"FUNCTION    TURN", "{", "VOICE 1", "}", "MAIN", "{", "VAR TURN = 1", "CALL    TURN",
                     "CALCULATE TURN = TURN + 1", "}"});
    EXPECT_TRUE(Has(lines, "void TURN() "));
    EXPECT_TRUE(Has(lines, "    int v_TURN = 1;"));
    EXPECT_TRUE(Has(lines, "    TURN();"));
    EXPECT_TRUE(Has(lines, "    v_TURN = v_TURN + 1;"));
}

struct IdentifierCase {
    const char* name;
    const char* c;
};

class CIdentifierFor : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(CIdentifierFor, GivesAnIdentifierOfItsOwn)
{
    EXPECT_EQ(CCIdentifier::For(GetParam().name), GetParam().c);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CIdentifierFor,
    ::testing::Values(IdentifierCase{"CN", "CN"}, IdentifierCase{"TURN", "TURN"},
                      IdentifierCase{"turn", "turn"}, IdentifierCase{"T", "u_T"},
                      IdentifierCase{"IN3", "u_IN3"}, IdentifierCase{"IN8", "IN8"},
                      IdentifierCase{"OUT1", "u_OUT1"}, IdentifierCase{"start", "u_start"},
                      IdentifierCase{"main", "u_main"}, IdentifierCase{"while", "u_while"},
                      IdentifierCase{"lcv0", "u_lcv0"}, IdentifierCase{"lcv01", "lcv01"},
                      IdentifierCase{"motor2", "u_motor2"}, IdentifierCase{"REMOCON5", "u_REMOCON5"},
                      IdentifierCase{"PRIu8", "u_PRIu8"}, IdentifierCase{"9A", "u_9A"},
                      IdentifierCase{"A;B", "u_A_3BB"}, IdentifierCase{"\xB0\xA1", "u__B0_A1"},
                      IdentifierCase{"", "u_"}));

TEST(RuntimeHeader, IsFixedAndBuildsWithTodaysAvrLibc)
{
    const std::string& h = CRuntimeHeader::Text();
    EXPECT_EQ(&h, &CRuntimeHeader::Text());
    // Every line ends in CR LF and nothing else.
    EXPECT_EQ(h.substr(h.size() - 2), "\r\n");
    for (size_t i = 0; i < h.size(); ++i) {
        if (h[i] == '\n') {
            ASSERT_EQ(h[i - 1], '\r') << "at " << i;
        }
    }
    for (const char* line :
         {"#define __AVR_LIBC_DEPRECATED_ENABLE__ 1\r\n#include <avr/io.h>\r\n",
          "#define INTERRUPT(vector) ISR(vector, ISR_NOBLOCK)\r\n",
          "#include <avr/signal.h>\r\n#include <stdlib.h>\r\n", "#define OUT8 0x80\r\n",
          "#define IN7\t(INPUT&0x40)\r\n", "#define REMOCON5 (REMOCON&0x10)\r\n",
          "#define PWM_PERIOD 200     // 0.01us X 200 = 2ms\r\n",
          "void servo8(unsigned char position);//0~256\r\n",
          "volatile unsigned char REMOCON = 0;  // the remocon key data : [/][/][/][M][R][L][B][F]\r\n",
          "INTERRUPT(SIG_OVERFLOW1)\r\n", "INTERRUPT(SIG_OUTPUT_COMPARE2)\r\n",
          "        else if(data<190)\treturn 18;\r\n", "    g_bPortFlag|=0xc0;\r\n",
          "    if((g_bServoStart&0x04)==0) g_iServoTracking[2]=(unsigned int)((position<<3)+650);\r\n",
          "    TCCR1B = 0x02;\r\n", "    delay_ms(500);\r\n}\r\n"})
        EXPECT_NE(h.find(line), std::string::npos) << line;
}

TEST(MakefileText, OnlyTheTargetLineDependsOnTheName)
{
    std::string a = CMakefileText::Text("TEST");
    std::string b = CMakefileText::Text("OTHER");
    EXPECT_NE(a.find("\r\nTARGET =TEST\r\n"), std::string::npos);
    size_t at = a.find("TARGET =TEST");
    EXPECT_EQ(a.substr(0, at), b.substr(0, at));
    EXPECT_EQ(a.substr(at + 12), b.substr(at + 13));
    for (const char* line :
         {"MCU = atmega8\r\n", "F_CPU = 8000000\r\n", "FORMAT = ihex\r\n", "OPT = s\r\n",
          "CSTANDARD = -std=gnu99\r\n", "all: begin gccversion sizebefore build sizeafter end\r\n",
          "%.hex: %.elf\r\n", "\t$(OBJCOPY) -O $(FORMAT) -R .eeprom $< $@\r\n",
          "\t$(CC) $(ALL_CFLAGS) $^ --output $@ $(LDFLAGS)\r\n",
          "AVRDUDE_PORT = com1    # programmer connected to serial device\r\n",
          "clean clean_list program debug gdb-config\r\n"})
        EXPECT_NE(a.find(line), std::string::npos) << line;
}

} // namespace
} // namespace tovik::test
