#include "rxtext.h"

#include "core/hex.h"

namespace tovik {

void CRxText::Append(const uint8_t* bytes, int count, bool downloading)
{
    {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < count; ++i)
            Hex::AppendByte(m_text, bytes[i]);
        size_t cut = 0;
        while (m_text.size() - cut > 2 && m_text.compare(cut, 2, "55") == 0)
            cut += 2;
        if (!downloading)
            while (m_text.size() - cut > 2 && m_text.compare(cut, 2, "AA") != 0)
                cut += 2;
        m_text.erase(0, cut);
    }
    m_changed.notify_all();
}

void CRxText::Clear()
{
    {
        std::lock_guard lock(m_mutex);
        m_text.clear();
    }
    m_changed.notify_all();
}

std::string CRxText::Text() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

size_t CRxText::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_text.size();
}

void CRxText::Notify()
{
    // Taking the lock orders the caller's flag change before the waiter's look.
    {
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
}

} // namespace tovik
