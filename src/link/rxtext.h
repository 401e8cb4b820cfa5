#pragma once
// CRxText: the received bytes not consumed yet, as upper-case hex text.
//
// Written by the port's reader thread, read and consumed by the download
// worker and by the calls on the user interface thread. Every operation (an
// append with its filtering at the front, a consumer's test together with
// its removal) holds the one lock for its whole length. Waiters are woken
// on every change, and by Notify.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace tovik {

class CRxText {
public:
    // Appends the bytes as "%02X" pairs, then drops idle bytes "55" from the
    // front while more than one byte is held; outside a download it also
    // drops everything before a frame byte "AA".
    void Append(const uint8_t* bytes, int count, bool downloading);
    void Clear();
    std::string Text() const;
    size_t Size() const;

    // Runs f on the text under the lock and returns its result.
    template <class F> auto With(F&& f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_text);
    }

    // Runs `test` on the text under the lock now and after every change until
    // it returns true or the deadline passes; returns its last result.
    template <class Test> bool WaitUntil(std::chrono::steady_clock::time_point deadline, Test&& test)
    {
        std::unique_lock lock(m_mutex);
        while (!test(m_text)) {
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
                return test(m_text);
        }
        return true;
    }

    // Wakes every waiter so it looks again (a flag outside the text changed).
    void Notify();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_text;
};

} // namespace tovik
