// A mutex for a lock that one busy thread takes again and again (a device's mixing pass, a
// stream's refill, a fade's steps) while other threads take it now and then. A plain mutex lets
// the busy thread take it again before a waiting thread has woken, for as long as it keeps going;
// here the busy thread takes it with LockAfterOthers, which lets every thread that waits for it
// through first. The others lock it as any mutex (std::lock_guard).
#pragma once

#include <condition_variable>
#include <mutex>

namespace plat {

class CYieldingMutex {
public:
    void lock()
    {
        std::unique_lock<std::mutex> state(m_state);
        ++m_waiting;
        m_free.wait(state, [this] { return !m_held; });
        --m_waiting;
        m_held = true;
    }

    void unlock()
    {
        {
            std::lock_guard<std::mutex> state(m_state);
            m_held = false;
        }
        m_free.notify_all();
    }

    // Waits until the mutex is free and nobody else waits for it.
    void LockAfterOthers()
    {
        std::unique_lock<std::mutex> state(m_state);
        m_free.wait(state, [this] { return !m_held && m_waiting == 0; });
        m_held = true;
    }

private:
    std::mutex m_state;
    std::condition_variable m_free;
    bool m_held = false;
    int m_waiting = 0;
};

// Holds a CYieldingMutex taken with LockAfterOthers for a scope.
class CLockAfterOthers {
public:
    explicit CLockAfterOthers(CYieldingMutex& mutex) : m_mutex(mutex) { m_mutex.LockAfterOthers(); }
    ~CLockAfterOthers() { m_mutex.unlock(); }
    CLockAfterOthers(const CLockAfterOthers&) = delete;
    CLockAfterOthers& operator=(const CLockAfterOthers&) = delete;

private:
    CYieldingMutex& m_mutex;
};

}  // namespace plat
