#include "version.h"

namespace tovik {

const char* ProgramVersion() { return TOVIK_VERSION; }

} // namespace tovik
