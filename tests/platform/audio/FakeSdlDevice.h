// A sound device in SDL's place for the SDL output's tests. Its callbacks run on a thread of its
// own under one recursive lock, as SDL's do: one pass as soon as the device is resumed (as a
// device may do), then one every millisecond (or one after the other, for a device that takes
// samples as fast as they come), and a last one as a running device is closed (SDL's thread
// finishes the period it is in). Opens and closes can be held until the test lets them go,
// as a sound server that stops answering holds them; opens can be made to fail. Everything the
// callbacks wrote is kept.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "platform/audio/SdlDeviceCalls.h"

namespace audiotest {

class CFakeSdlDevice final : public plat::ISdlDeviceCalls {
public:
    static constexpr const char* kFailure = "the fake device is gone";

    CFakeSdlDevice() : m_openGate(true), m_closeGate(true), m_passGate(true) {}
    ~CFakeSdlDevice() override { Close(m_open); }

    // Opens from now on wait until ReleaseOpens.
    void HoldOpens() { m_openGate.Reset(); }
    void ReleaseOpens() { m_openGate.Set(); }
    // Closes from now on wait until ReleaseCloses, with the device still running meanwhile.
    void HoldCloses() { m_closeGate.Reset(); }
    void ReleaseCloses() { m_closeGate.Set(); }
    // The next count opens fail.
    void FailOpens(int count)
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_failures = count;
    }

    // The next pass stays in the device's lock until ReleasePasses, as SDL's thread does while a
    // sound server keeps it waiting.
    void HoldPasses() { m_passGate.Reset(); }
    void ReleasePasses() { m_passGate.Set(); }
    // Waits until a pass is held.
    bool WaitUntilPassHeld(uint32_t limitMs) { return m_passHeld.Wait(limitMs); }

    // From the next pass on, passes follow each other without a pause.
    void PullFlatOut()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_flatOut = true;
    }
    // Devices closed so far.
    int Closes()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return m_closes;
    }
    // Passes run so far, on every device opened.
    uint64_t Passes()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return m_passes;
    }

    // Waits until an open waits at the held gate.
    bool WaitUntilOpening(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::recursive_mutex> lock(m_lock);
        return m_changed.wait_for(lock, limit, [this] { return m_opening; });
    }
    // Waits until a close waits at the held gate.
    bool WaitUntilClosing(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::recursive_mutex> lock(m_lock);
        return m_changed.wait_for(lock, limit, [this] { return m_closeHeld; });
    }
    // Waits until the callbacks ran count more passes.
    bool WaitForPasses(uint64_t count, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::recursive_mutex> lock(m_lock);
        const uint64_t until = m_passes + count;
        return m_changed.wait_for(lock, limit, [this, until] { return m_passes >= until; });
    }
    // Waits until count devices were closed.
    bool WaitUntilClosed(int count, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::recursive_mutex> lock(m_lock);
        return m_changed.wait_for(lock, limit, [this, count] { return m_closes >= count; });
    }
    // The open device goes away: its callbacks go on, and what they write is heard by nobody.
    void LoseDevice()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_lost = true;
    }
    // What the callbacks wrote since the last call (left, right, ...).
    std::vector<int16_t> TakeHeard()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        std::vector<int16_t> heard;
        heard.swap(m_heard);
        return heard;
    }

    bool Init(std::string&) override { return true; }
    void Quit() override {}

    uint32_t Open(uint32_t, int frames, Callback callback, void* userdata, std::string& error) override
    {
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            m_opening = true;
        }
        m_changed.notify_all();
        m_openGate.Wait();
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_opening = false;
        if (m_failures > 0) {
            --m_failures;
            error = kFailure;
            return 0;
        }
        m_open = ++m_lastId;
        m_frames = frames;
        m_callback = callback;
        m_userdata = userdata;
        m_paused = true;
        m_closing = false;
        m_lost = false;
        m_thread = std::thread(&CFakeSdlDevice::RunCallbacks, this);
        return m_open;
    }

    void Pause(uint32_t device, bool pause) override
    {
        std::unique_lock<std::recursive_mutex> lock(m_lock);
        if (device == 0 || device != m_open || pause == m_paused) return;
        m_paused = pause;
        if (pause) return;
        const uint64_t after = m_passes;
        m_changed.notify_all();
        m_changed.wait(lock, [this, after] { return m_passes > after || m_closing; });
    }

    bool IsPaused(uint32_t device) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return device == m_open && m_paused;
    }

    bool IsLost(uint32_t device) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return device == m_open && m_lost;
    }

    void Close(uint32_t device) override
    {
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            if (device == 0 || device != m_open) return;
            m_closeHeld = true;
        }
        m_changed.notify_all();
        m_closeGate.Wait();
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            m_closeHeld = false;
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_open = 0;
        ++m_closes;
        m_changed.notify_all();
    }

    std::string DriverName() override { return "fake"; }
    void EndThread() override {}

private:
    void RunCallbacks()
    {
        std::unique_lock<std::recursive_mutex> lock(m_lock);
        std::vector<int16_t> block(static_cast<size_t>(m_frames) * 2);
        for (;;) {
            if (m_paused && !m_closing) {
                m_changed.wait(lock);
                continue;
            }
            if (!m_paused) {
                m_callback(m_userdata, reinterpret_cast<uint8_t*>(block.data()), static_cast<int>(block.size() * 2));
                // A device that pulls flat out is only counted.
                if (!m_lost && !m_flatOut) m_heard.insert(m_heard.end(), block.begin(), block.end());
                ++m_passes;
                m_changed.notify_all();
                if (!m_passGate.IsSet()) {
                    m_passHeld.Set();
                    m_passGate.Wait();
                    m_passHeld.Reset();
                }
            }
            if (m_closing) return;
            if (m_flatOut) {
                // Lets the lock go between passes, as SDL's thread does.
                lock.unlock();
                lock.lock();
                continue;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_closing; });
        }
    }

    plat::CEvent m_openGate;
    plat::CEvent m_closeGate;
    plat::CEvent m_passGate;
    plat::CEvent m_passHeld;
    std::recursive_mutex m_lock;   // SDL's device lock; what follows
    std::condition_variable_any m_changed;
    bool m_opening = false;
    bool m_closeHeld = false;
    int m_failures = 0;
    uint32_t m_lastId = 0;
    uint32_t m_open = 0;
    int m_closes = 0;
    int m_frames = 0;
    Callback m_callback = nullptr;
    void* m_userdata = nullptr;
    bool m_paused = true;
    bool m_closing = false;
    bool m_lost = false;
    bool m_flatOut = false;
    uint64_t m_passes = 0;
    std::vector<int16_t> m_heard;
    std::thread m_thread;
};

}  // namespace audiotest
