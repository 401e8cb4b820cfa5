#include "answerwindow.h"

#include <algorithm>
#include <cstdlib>

namespace tovik {

int AnswerWindow(int ms)
{
    const char* window = std::getenv(kAnswerWindowVariable);
    return window ? std::max(ms, std::atoi(window)) : ms;
}

} // namespace tovik
