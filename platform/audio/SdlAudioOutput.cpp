#include "platform/audio/SdlAudioOutput.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/ThreadName.h"
#include "platform/audio/AudioMixer.h"

namespace plat {

namespace {

constexpr int kFramesPerCallback = 1024;
constexpr int kBytesPerFrame = 4;   // 16-bit stereo

}  // namespace

CSdlAudioOutput::~CSdlAudioOutput()
{
    Stop();
    JoinAbandoned();
}

bool CSdlAudioOutput::Start(CAudioMixer* mixer)
{
    Stop();
    JoinAbandoned();
    std::lock_guard<std::mutex> guard(m_lock);
    m_error.clear();
    if (mixer == nullptr) {
        m_error = "no mixer";
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(m_mixerLock);
        m_mixer = mixer;
    }
    m_rate = mixer->DeviceRate();
    m_quit = false;
    m_ended = false;
    m_wantOpen = true;
    m_resume = false;
    m_resting = false;
    m_lost = false;
    m_tried = false;
    m_failed = false;
    try {
        m_thread = std::thread(&CSdlAudioOutput::Run, this);
    } catch (const std::system_error&) {
        m_error = "no thread for the sound device";
        std::lock_guard<std::mutex> hold(m_mixerLock);
        m_mixer = nullptr;
        return false;
    }
    mixer->SetWakeHook([this] { Wake(); });
    return true;
}

void CSdlAudioOutput::Stop()
{
    if (!m_thread.joinable() || m_abandoned) return;
    m_mixer->SetWakeHook(nullptr);
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_quit = true;
        m_changed.notify_all();
        // A sound server that stops answering holds SDL's open or close until it answers again.
        ended = m_changed.wait_for(lock, std::chrono::milliseconds(m_stopWithinMs), [this] { return m_ended; });
    }
    {
        std::lock_guard<std::mutex> hold(m_mixerLock);
        m_mixer = nullptr;
    }
    if (ended)
        m_thread.join();
    else
        m_abandoned = true;
}

bool CSdlAudioOutput::StillClosing() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_abandoned && !m_ended;
}

void CSdlAudioOutput::JoinAbandoned()
{
    if (m_thread.joinable()) m_thread.join();
    m_abandoned = false;
}

void CSdlAudioOutput::SetFailureLog(std::function<void(const std::string& reason)> log)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_failureLog = std::move(log);
}

bool CSdlAudioOutput::WaitUntilOpened()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_tried || !m_thread.joinable(); });
    return !m_failed && m_tried;
}

void CSdlAudioOutput::Run()
{
    NameThisThread("KuvAudioDevice");
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_quit) {
        if (m_lost) {
            lock.unlock();
            CloseLostDevice();
            lock.lock();
            continue;
        }
        if (m_resume) {
            lock.unlock();
            ResumeDevice();
            lock.lock();
            continue;
        }
        if (m_wantOpen && m_device == 0) {
            lock.unlock();
            std::string error;
            const bool opened = OpenDevice(error);
            lock.lock();
            if (!opened) OpenFailed(lock, error);
            m_tried = true;
            m_changed.notify_all();
            continue;
        }
        if (m_device != 0 && m_resting) {
            if (m_changed.wait_for(lock, std::chrono::milliseconds(m_closeAfterMs),
                                   [this] { return m_quit || !m_resting; })) {
                continue;
            }
            lock.unlock();
            CloseDevice(true);
            lock.lock();
            continue;
        }
        m_changed.wait(lock);
    }
    lock.unlock();
    CloseDevice(false);
    QuitSdl();
    lock.lock();
    // Whoever waits for the first attempt is let go.
    m_tried = true;
    m_changed.notify_all();
    lock.unlock();
    // SDL keeps its error text per thread; this thread is not one of SDL's, so it frees it here.
    m_calls.EndThread();
    lock.lock();
    m_ended = true;
    m_changed.notify_all();
}

bool CSdlAudioOutput::OpenDevice(std::string& error)
{
    // No lock is held while SDL starts and opens: a sound started meanwhile only asks for the
    // device that is on its way.
    if (!m_sdlStarted) {
        if (!m_calls.Init(error)) return false;
        m_sdlStarted = true;
    }
    const uint32_t device = m_calls.Open(m_rate, kFramesPerCallback, &CSdlAudioOutput::Feed, this, error);
    if (device == 0) {
        // SDL's audio starts afresh at the next attempt, on a sound server that may be back.
        QuitSdl();
        return false;
    }
    std::lock_guard<std::mutex> hold(m_deviceLock);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_device = device;
        m_wantOpen = false;
        m_error.clear();
        // Runs until a pass finds nothing playing; that pass may come at once and marks the
        // output resting, which nothing here undoes.
        m_resting = false;
    }
    m_calls.Pause(device, false);
    return true;
}

void CSdlAudioOutput::OpenFailed(std::unique_lock<std::mutex>& lock, const std::string& error)
{
    m_error = error;
    m_wantOpen = false;
    // The first attempt's failure is told (WaitUntilOpened, Error) and keeps the program silent;
    // a later one is written down, and the next sound tries again.
    std::function<void(const std::string&)> log;
    if (m_tried)
        log = m_failureLog;
    else
        m_failed = true;
    lock.unlock();
    if (log) log(error);
    // What waited for the device ends, so nothing waits for a sound that is not heard.
    StopAllSounds();
    lock.lock();
}

void CSdlAudioOutput::CloseDevice(bool onlyWhileResting)
{
    uint32_t device = 0;
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        std::lock_guard<std::mutex> guard(m_lock);
        if (!onlyWhileResting || (m_resting && !m_quit)) device = m_device.exchange(0);
    }
    // Taken away first, so a sound started while SDL closes it asks for a new one instead of
    // waiting for the close.
    if (device != 0) m_calls.Close(device);
}

void CSdlAudioOutput::CloseLostDevice()
{
    uint32_t device = 0;
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        std::lock_guard<std::mutex> guard(m_lock);
        device = m_device.exchange(0);
    }
    if (device != 0) m_calls.Close(device);
    // SDL's audio starts afresh, on a sound server that may have come back.
    QuitSdl();
    // Only now: until the close returns, SDL's thread may still run a pass of the lost device.
    std::lock_guard<std::mutex> guard(m_lock);
    m_lost = false;
}

void CSdlAudioOutput::ResumeDevice()
{
    std::lock_guard<std::mutex> hold(m_deviceLock);
    const uint32_t device = m_device;
    {
        // Cleared under the device lock, so that IsResting sees the resume asked for or done.
        std::lock_guard<std::mutex> guard(m_lock);
        m_resume = false;
        // Closed meanwhile (for rest, or lost): the sound has a new one opened.
        if (device == 0 && !m_failed) m_wantOpen = true;
    }
    if (device == 0) return;
    if (m_calls.IsLost(device)) {
        // A sound started on a device that went away would play to nobody: a new one is opened.
        std::lock_guard<std::mutex> guard(m_lock);
        m_lost = true;
        m_wantOpen = true;
        return;
    }
    // Waits for a pass that is deciding to pause; the next pass finds the sound.
    m_calls.Pause(device, false);
}

void CSdlAudioOutput::QuitSdl()
{
    if (m_sdlStarted) m_calls.Quit();
    m_sdlStarted = false;
}

void CSdlAudioOutput::Wake()
{
    // The thread that starts a sound (the game's) never waits for the device, whose lock SDL's
    // thread holds through every pass: the output's thread resumes it.
    bool failed = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_resting = false;
        if (m_device != 0) m_resume = true;
        else if (!m_failed) m_wantOpen = true;
        failed = m_failed;
    }
    m_changed.notify_all();
    if (failed) StopAllSounds();
}

void CSdlAudioOutput::StopAllSounds()
{
    std::lock_guard<std::mutex> hold(m_mixerLock);
    if (m_mixer != nullptr) m_mixer->StopAll();
}

bool CSdlAudioOutput::IsResting() const
{
    std::lock_guard<std::mutex> hold(m_deviceLock);
    const uint32_t device = m_device;
    if (device == 0) {
        // Closed for rest, not failed and not asked to open again.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_thread.joinable() && m_tried && !m_failed && !m_wantOpen;
    }
    {
        // A sound started: the output's thread is about to resume the device.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_resume) return false;
    }
    // A pass under way finishes (and pauses) first.
    return m_calls.IsPaused(device);
}

std::string CSdlAudioOutput::DriverName() const
{
    return m_device != 0 ? m_calls.DriverName() : "";
}

std::string CSdlAudioOutput::Error() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_error;
}

void CSdlAudioOutput::Feed(void* self, uint8_t* stream, int bytes)
{
    auto* output = static_cast<CSdlAudioOutput*>(self);
    // 0 only while the output's thread closes the device.
    const uint32_t device = output->m_device;
    // What a lost device is fed is heard by nobody: the sounds wait for the device that replaces
    // it, which the next sound to start opens. SDL's thread keeps waking for a lost device, even
    // a paused one, so it is closed at once.
    if (output->m_lost || (device != 0 && output->m_calls.IsLost(device))) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        if (!output->m_lost) {
            {
                std::lock_guard<std::mutex> guard(output->m_lock);
                output->m_lost = true;
            }
            output->m_changed.notify_all();
        }
        return;
    }
    const uint32_t frames = static_cast<uint32_t>(bytes / kBytesPerFrame);
    bool playing = false;
    {
        std::lock_guard<std::mutex> hold(output->m_mixerLock);
        // Stop let the mixer go while the device still runs (it did not close in time).
        if (output->m_mixer == nullptr) {
            std::memset(stream, 0, static_cast<size_t>(bytes));
            return;
        }
        playing = output->m_mixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
    }
    if (playing) {
        bool wasResting = false;
        {
            // A pass that paused just before a sound started may have marked the output resting
            // after the sound's wake-up; the sound's first pass puts that right.
            std::lock_guard<std::mutex> guard(output->m_lock);
            wasResting = output->m_resting;
            output->m_resting = false;
        }
        if (wasResting) output->m_changed.notify_all();
        output->KeepToRealTime(frames);
        return;
    }
    // SDL calls this with the device's lock held (a recursive one), so pausing here cannot cross
    // a resume: a buffer started after this pass found nothing playing resumes the device after it.
    if (device != 0) output->m_calls.Pause(device, true);
    {
        std::lock_guard<std::mutex> guard(output->m_lock);
        output->m_resting = true;
    }
    output->m_changed.notify_all();
}

void CSdlAudioOutput::KeepToRealTime(uint32_t frames)
{
    // A device that takes samples faster than real time (ALSA's null device, a file sink) would
    // have the mixer and every stream's decoder run flat out. Beyond kLeadMs of sound ahead of
    // the clock, the pass waits here, so such a device is fed in real time; a real one never
    // gets that far ahead.
    const auto now = std::chrono::steady_clock::now();
    m_fedUntil = std::max(m_fedUntil, now) + std::chrono::microseconds(uint64_t{frames} * 1000000 / m_rate);
    const auto lead = std::chrono::milliseconds(kLeadMs);
    if (m_fedUntil - now > lead) std::this_thread::sleep_for(m_fedUntil - now - lead);
}

}  // namespace plat
