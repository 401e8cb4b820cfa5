#pragma once
// CMakefileText: the makefile written beside main.h when a project's own folder is made:
// the public-domain WinAVR makefile template filled in for the robot (ATmega8 at 8 MHz,
// Intel HEX output). Only the TARGET line depends on the project.

#include <string>

namespace tovik {

class CMakefileText {
public:
    // The whole file for the project `name`, every line followed by CR LF. The caller
    // makes sure the name is one make and the shell take as a plain word.
    static std::string Text(const std::string& name);
};

} // namespace tovik
