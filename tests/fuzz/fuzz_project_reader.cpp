// libFuzzer target for the project reader: any bytes either fail to load (leaving a new
// program) or load into a program that keeps every promise of project files (see
// projectproperty.h). A broken promise stops the run with the reason; the sanitizers of
// this build catch memory and undefined-behaviour faults on the way.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/projectproperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string fault = tovik::test::FileFault(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
