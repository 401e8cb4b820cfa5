#pragma once
// The program's version ("3.0.0"), taken from the build, where it is written once. The
// settings file records it at every start; tovik-cli --version prints it.

namespace tovik {

const char* ProgramVersion();

} // namespace tovik
