// CSimLog: where the simulator writes its lines ("t=1.200 PORT_ON 01").
//
// Standard output or a file given with --log; every line is flushed at once
// so that a test reading the file sees it as soon as it happened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tovik {

class CSimLog {
public:
    CSimLog() = default;
    ~CSimLog();
    CSimLog(const CSimLog&) = delete;
    CSimLog& operator=(const CSimLog&) = delete;

    bool Open(const std::string& path); // empty path: standard output
    // One line "t=<seconds>.<milliseconds> <text>".
    void Line(uint64_t timeUs, const std::string& text);

private:
    std::FILE* m_file = stdout;
    bool m_owned = false;
};

} // namespace tovik
