// NowUs: the monotonic clock in microseconds, the time base every simulated robot
// (the robot simulator, the virtual robot and the ATmega8 harness) paces its program by.
#pragma once

#include <cstdint>
#include <ctime>

namespace tovik {

inline uint64_t NowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

} // namespace tovik
