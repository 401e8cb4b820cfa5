// The reference programs that the robot's simulators are held to, with the
// inputs pressed while they run: the chip test compares the firmware on the
// simulated ATmega8 with tovik-robot-sim on them, the virtual robot test the
// editor's built-in robot with tovik-robot-sim. Also the helpers both need:
// the image DOWN would send, and the simulator's timed lines for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../core/test_project_support.h"
#include "core/bytecodecompiler.h"

namespace tovik::test {

// The padded image a download sends for the program, as DOWN compiles it.
inline std::vector<uint8_t> CompileImage(const std::vector<std::string>& lines)
{
    CProgram program;
    EXPECT_TRUE(LoadText(ProjectText(lines), program).Ok());
    CBytecodeCompiler compiler;
    EXPECT_TRUE(compiler.CheckForDownload(program).Ok());
    compiler.CompileImage(program);
    std::vector<std::string> image = compiler.m_image;
    EXPECT_EQ(CBytecodeCompiler::FinishImage(image), "");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CBytecodeCompiler::ImageBytes(image, bytes));
    return bytes;
}

struct TimedLine {
    double t; // seconds after RUN
    std::string text;
};

// An input port switched on (pin pulled low) from `from` to `until` seconds after RUN.
struct Press {
    int port;
    double from, until;
};

struct Reference {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Press> presses;
};

inline void PrintTo(const Reference& reference, std::ostream* out) { *out << reference.name; }

inline std::vector<TimedLine> SimulatorLines(const std::vector<uint8_t>& image,
                                             const std::vector<Press>& presses, const CScratchFolder& dir)
{
    std::string hex;
    char byte[4];
    for (uint8_t b : image) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        hex += byte;
    }
    WriteBytes(dir.Path() / "image.hex", hex + "\n");
    std::string inputs;
    for (const Press& p : presses)
        inputs += std::to_string(p.from) + " P" + std::to_string(p.port) + " 1\n" + std::to_string(p.until) +
            " P" + std::to_string(p.port) + " 0\n";
    WriteBytes(dir.Path() / "inputs.txt", inputs);
    const std::string command = std::string(TOVIK_ROBOT_SIM) + " --fast --run '" +
        (dir.Path() / "image.hex").string() + "' --inputs '" + (dir.Path() / "inputs.txt").string() + "'";
    std::vector<TimedLine> lines;
    std::FILE* pipe = popen(command.c_str(), "r");
    char text[256];
    while (pipe && std::fgets(text, sizeof text, pipe)) {
        double t = 0;
        int used = 0;
        if (std::sscanf(text, "t=%lf %n", &t, &used) == 1) {
            std::string what = text + used;
            while (!what.empty() && (what.back() == '\n' || what.back() == '\r'))
                what.pop_back();
            lines.push_back({t, what});
        }
    }
    if (pipe)
        pclose(pipe);
    return lines;
}

inline const std::vector<Reference>& ReferencePrograms()
{
    static const std::vector<Reference> references = {
        Reference{"ports_and_delay",
                  {"MAIN", "{", "PORT_ON     1 2 ", "DELAY       1.0", "PORT_OFF    1 2 ", "}"},
                  {}},
        Reference{"loop_with_a_variable",
                  {"MAIN", "{", "VAR    A = 5", "LOOP    3", "{", "PORT_ON     1 ", "}", "}"},
                  {}},
        Reference{"if_port_pressed",
                  {"MAIN", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "}", "else", "{",
                   "PORT_OFF    1 ", "}", "}"},
                  {{1, 0, 1}}},
        Reference{"if_port_open",
                  {"MAIN", "{", "IF (INPUT_PORT 01)", "{", "PORT_ON     1 ", "}", "else", "{",
                   "PORT_OFF    1 ", "}", "}"},
                  {}},
        Reference{"motors_in_a_called_function",
                  {"FUNCTION    TURN",
                   "{",
                   "DIRECTION",
                   "    ON 1 F 15",
                   "    ON 2 B 15",
                   "    OFF",
                   "    OFF",
                   "DELAY       0.5",
                   "}",
                   "MAIN",
                   "{",
                   "VAR    CN = 0",
                   "LOOP    3",
                   "{",
                   "CALL    TURN",
                   "CALCULATE    CN = CN + 1",
                   "}",
                   "IF (INPUT_PORT 01)",
                   "{",
                   "PORT_ON     1 2 ",
                   "}",
                   "else",
                   "{",
                   "PORT_OFF    1 2 ",
                   "}",
                   "}"},
                  {}},
        Reference{"servos_matrix_and_voice",
                  {"MAIN",
                   "{",
                   "SERVO",
                   "    ON 1 05",
                   "    OFF",
                   "    OFF",
                   "    ON 4 120",
                   "    OFF",
                   "    OFF",
                   "    OFF",
                   "    ON 8 214",
                   "LED_MATRIX    3",
                   "    DATA_TYPE 1",
                   "    FONT_INDEX 12",
                   "    FONT_COLOR 2",
                   "    FONT_KIND 1",
                   "    FONT_ROTATE 1",
                   "    ROTATE 0",
                   "LED_MATRIX    5",
                   "    DATA_TYPE 0",
                   "    FONT_DATA 0 1",
                   "    FONT_DATA 1 2",
                   "    FONT_DATA 2 4",
                   "    FONT_DATA 3 8",
                   "    FONT_DATA 4 16",
                   "    FONT_DATA 5 32",
                   "    FONT_DATA 6 64",
                   "    FONT_DATA 7 128",
                   "    FONT_DATA 8 255",
                   "    FONT_DATA 9 0",
                   "    ROTATE 0",
                   "VOICE    2",
                   "DELAY       0.3",
                   "}"},
                  {}},
        Reference{"while_on_a_variable_and_nested_loops",
                  {"MAIN",
                   "{",
                   "VAR    CN = 0",
                   "WHILE    (CN < 4)",
                   "{",
                   "CALCULATE    CN = CN + 1",
                   "PORT_ON     1 ",
                   "DELAY       0.1",
                   "PORT_OFF    1 ",
                   "}",
                   "LOOP    2",
                   "{",
                   "LOOP    2",
                   "{",
                   "PORT_ON     2 ",
                   "DELAY       0.1",
                   "PORT_OFF    2 ",
                   "}",
                   "}",
                   "}"},
                  {}},
        Reference{"contact_switch_loop",
                  {"MAIN", "{", "CONTACT_SW (INPUT_PORT 02) ON", "{", "PORT_ON     3 ", "DELAY       0.1",
                   "}", "PORT_OFF    3 ", "}"},
                  {{2, 0, 0.55}}}};
    return references;
}

} // namespace tovik::test
