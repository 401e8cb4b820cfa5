#pragma once
// CImageDisassembler: lists a download image one instruction per line, with its address,
// its bytes and what it makes the robot do, for teachers and for checking the compiler.
// It reads the image as the compiler left it, so an unchecked image may still hold
// placeholder labels; those are shown as they are. Function names come from the
// compiler's address table, variable names from the program's variable list.

#include <string>
#include <vector>

#include "variable.h"

namespace tovik {

class CImageDisassembler {
public:
    // `labels` holds (function name, start address as four hex digits) pairs.
    static std::vector<std::string> Disassemble(const std::vector<std::string>& image,
                                                const std::vector<std::string>& labels = {},
                                                const std::vector<CVariable>& variables = {});
};

} // namespace tovik
