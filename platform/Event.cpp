/*
 * Events are flags guarded by one shared mutex, and a waiting thread registers a Waiter on its own
 * stack with each event it watches. Setting a flag notifies those waiters, which then look through
 * their events again for the lowest set index. Waiting on a single event takes the same path with
 * a list of one.
 */
#include "platform/Event.h"

#include <algorithm>
#include <chrono>

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point DeadlineAfter(uint32_t timeoutMs)
{
    return SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
}

}  // namespace

std::mutex& CEvent::Lock()
{
    static std::mutex lock;
    return lock;
}

CEvent::CEvent(bool initiallySet) : m_set(initiallySet) {}

void CEvent::Set()
{
    std::lock_guard<std::mutex> guard(Lock());
    m_set = true;
    // Under the lock: a waiter leaves the list only under it, so none is gone yet.
    for (Waiter* waiter : m_waiters) waiter->woken.notify_one();
}

void CEvent::Reset()
{
    std::lock_guard<std::mutex> guard(Lock());
    m_set = false;
}

bool CEvent::IsSet() const
{
    std::lock_guard<std::mutex> guard(Lock());
    return m_set;
}

bool CEvent::Wait(uint32_t timeoutMs)
{
    return WaitForAny({this}, timeoutMs) == 0;
}

int WaitForAny(const std::vector<CEvent*>& events, uint32_t timeoutMs)
{
    int found = -1;
    bool anyEvent = false;
    for (const CEvent* event : events) anyEvent = anyEvent || event != nullptr;
    // Nothing could ever be set: waiting (perhaps forever) would only hang the caller.
    if (!anyEvent) return -1;

    auto firstSet = [&events, &found] {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i] != nullptr && events[i]->m_set) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    // The lock is held from this first check until the wait itself releases it, so a Set cannot
    // fall between checking and registering and go unnoticed.
    std::unique_lock<std::mutex> lock(CEvent::Lock());
    if (firstSet()) return found;
    CEvent::Waiter waiter;
    // An event listed twice gets the waiter twice; the removal loop also runs once per entry, so
    // no pointer to this stack object remains.
    for (CEvent* event : events) {
        if (event != nullptr) event->m_waiters.push_back(&waiter);
    }
    if (timeoutMs == kWaitInfinite) {
        waiter.woken.wait(lock, firstSet);
    } else {
        // A fixed deadline keeps spurious wake-ups from lengthening the wait.
        waiter.woken.wait_until(lock, DeadlineAfter(timeoutMs), firstSet);
    }
    for (CEvent* event : events) {
        if (event == nullptr) continue;
        std::vector<CEvent::Waiter*>& list = event->m_waiters;
        list.erase(std::find(list.begin(), list.end(), &waiter));
    }
    return found;
}

}  // namespace plat
