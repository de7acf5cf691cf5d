// A manual-reset event and a wait on several of them at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace plat {

constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

class CEvent {
public:
    explicit CEvent(bool initiallySet = false);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();            // wakes every waiter; stays set until Reset
    void Reset();
    bool IsSet() const;
    bool Wait(uint32_t timeoutMs = kWaitInfinite);   // true when set, false on timeout

private:
    friend int WaitForAny(const std::vector<CEvent*>& events, uint32_t timeoutMs);
    struct Waiter {
        std::condition_variable woken;
    };
    // Every event shares one lock, so a wait on several events sees a Set on any of them without
    // races between separate locks; a Set wakes only the threads waiting on that event.
    static std::mutex& Lock();
    bool m_set;
    std::vector<Waiter*> m_waiters;   // under Lock()
};

// Index of the first set event among events (lowest index wins when several are set), or -1
// after timeoutMs. Null entries are ignored; with no event at all the result is -1 at once.
int WaitForAny(const std::vector<CEvent*>& events, uint32_t timeoutMs = kWaitInfinite);

}  // namespace plat
