#include "platform/Event.h"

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

std::condition_variable& CEvent::Changed()
{
    static std::condition_variable changed;
    return changed;
}

CEvent::CEvent(bool initiallySet) : m_set(initiallySet) {}

void CEvent::Set()
{
    {
        std::lock_guard<std::mutex> guard(Lock());
        m_set = true;
    }
    // Waiters on other events wake too and go back to sleep; the groups here are small.
    Changed().notify_all();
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
    std::unique_lock<std::mutex> lock(Lock());
    auto isSet = [this] { return m_set; };
    if (timeoutMs == kWaitInfinite) {
        Changed().wait(lock, isSet);
        return true;
    }
    return Changed().wait_until(lock, DeadlineAfter(timeoutMs), isSet);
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
    std::unique_lock<std::mutex> lock(CEvent::Lock());
    if (timeoutMs == kWaitInfinite) {
        CEvent::Changed().wait(lock, firstSet);
    } else {
        CEvent::Changed().wait_until(lock, DeadlineAfter(timeoutMs), firstSet);
    }
    return found;
}

}  // namespace plat
