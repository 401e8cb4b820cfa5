/*
 * Writes time-stamped lines to standard output, or to the file a successful Open names, and closes
 * that file when the log goes.
 */
#include "simlog.h"

namespace tovik {

CSimLog::~CSimLog()
{
    if (m_owned)
        std::fclose(m_file);
}

bool CSimLog::Open(const std::string& path)
{
    if (path.empty())
        return true;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    if (m_owned)
        std::fclose(m_file);
    m_file = file;
    m_owned = true;
    return true;
}

void CSimLog::Line(uint64_t timeUs, const std::string& text)
{
    // Time below a millisecond is dropped: 1234567 us prints as t=1.234.
    const uint64_t ms = timeUs / 1000;
    std::fprintf(m_file, "t=%llu.%03llu %s\n", static_cast<unsigned long long>(ms / 1000),
                 static_cast<unsigned long long>(ms % 1000), text.c_str());
    std::fflush(m_file);
}

} // namespace tovik
