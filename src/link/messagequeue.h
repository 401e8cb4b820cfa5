#pragma once
// CMessageQueue: the small blocking message queue of one worker thread.
//
// Any thread posts; the worker waits (with or without a time limit) for the
// next message, in the order they were posted. Replaces the thread message
// queues that the workers of the link (download, search) were driven by.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace tovik {

template <class T> class CMessageQueue {
public:
    void Post(T message)
    {
        {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(std::move(message));
        }
        m_ready.notify_one();
    }

    T Wait()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_messages.empty(); });
        return Take();
    }

    // The next message, or nothing when none came within `timeout`.
    template <class Rep, class Period> std::optional<T> WaitFor(std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, timeout, [this] { return !m_messages.empty(); }))
            return std::nullopt;
        return Take();
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_messages.clear();
    }

private:
    T Take()
    {
        T message = std::move(m_messages.front());
        m_messages.pop_front();
        return message;
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_messages;
};

} // namespace tovik
