#pragma once
// CSamplePrograms: programs built in code for pictures, tests and measurements: the example
// project EXAMPLE (tests/golden/example: a function TURN, a counting loop of calls, an IF on
// input port 1 and a floating DELAY), one with every chip kind nested three deep, and a large one of up to
// 2,500 chips spread over the canvas in columns.

namespace tovik {

class CProgram;

class CSamplePrograms {
public:
    static void Example(CProgram& program);
    static void EveryKind(CProgram& program);
    // The example with a BREAK at its end, outside any WHILE: the download refuses it.
    static void StrayBreak(CProgram& program);
    // `chips` chips in total (START included), in floating columns of mixed kinds.
    static void Large(CProgram& program, int chips);
};

} // namespace tovik
