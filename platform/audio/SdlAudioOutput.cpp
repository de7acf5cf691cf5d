#include "platform/audio/SdlAudioOutput.h"

#include <chrono>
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
}

bool CSdlAudioOutput::Start(CAudioMixer* mixer)
{
    Stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_error.clear();
    if (mixer == nullptr) {
        m_error = "no mixer";
        return false;
    }
    m_mixer = mixer;
    m_quit = false;
    m_wantOpen = true;
    m_resting = false;
    m_tried = false;
    m_failed = false;
    try {
        m_thread = std::thread(&CSdlAudioOutput::Run, this);
    } catch (const std::system_error&) {
        m_error = "no thread for the sound device";
        m_mixer = nullptr;
        return false;
    }
    mixer->SetWakeHook([this] { Wake(); });
    return true;
}

void CSdlAudioOutput::Stop()
{
    if (!m_thread.joinable()) return;
    m_mixer->SetWakeHook(nullptr);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
    m_mixer = nullptr;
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
        if (m_wantOpen && m_device == 0 && !m_failed) {
            lock.unlock();
            const bool opened = OpenDevice();
            lock.lock();
            m_wantOpen = false;
            m_resting = false;
            m_failed = !opened;
            if (!opened) {
                // Silent from now on: what plays ends at once, and whatever starts later (Wake).
                lock.unlock();
                m_mixer->StopAll();
                lock.lock();
            }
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
            {
                std::lock_guard<std::mutex> hold(m_deviceLock);
                bool still;
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    still = m_resting && !m_quit;
                }
                if (still) CloseDevice();
            }
            lock.lock();
            continue;
        }
        m_changed.wait(lock);
    }
    lock.unlock();
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        CloseDevice();
    }
    lock.lock();
    if (m_sdlStarted) m_calls.Quit();
    m_sdlStarted = false;
    // Whoever waits for the first attempt is let go.
    m_tried = true;
    m_changed.notify_all();
    lock.unlock();
    // SDL keeps its error text per thread; this thread is not one of SDL's, so it frees it here.
    m_calls.EndThread();
}

bool CSdlAudioOutput::OpenDevice()
{
    std::lock_guard<std::mutex> hold(m_deviceLock);
    std::string error;
    if (!m_sdlStarted) {
        if (!m_calls.Init(error)) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_error = error;
            return false;
        }
        m_sdlStarted = true;
    }
    const uint32_t device = m_calls.Open(m_mixer->DeviceRate(), kFramesPerCallback, &CSdlAudioOutput::Feed, this, error);
    if (device == 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_error = error;
        return false;
    }
    m_device = device;
    // Runs until the first pass finds nothing playing.
    m_calls.Pause(device, false);
    return true;
}

void CSdlAudioOutput::CloseDevice()
{
    const uint32_t device = m_device.exchange(0);
    // Returns once the audio thread has ended, so the mixer is no longer called.
    if (device != 0) m_calls.Close(device);
}

void CSdlAudioOutput::Wake()
{
    bool failed = false;
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        // Takes the device's lock, so it waits for a pass that is deciding to pause (and has
        // marked the output resting by then).
        if (m_device != 0) m_calls.Pause(m_device, false);
        std::lock_guard<std::mutex> guard(m_lock);
        m_resting = false;
        if (m_device == 0 && !m_failed) m_wantOpen = true;
        failed = m_failed;
    }
    m_changed.notify_all();
    if (failed && m_mixer != nullptr) m_mixer->StopAll();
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
    // SDL calls this with the device's lock held (a recursive one), so pausing here cannot cross
    // a wake: a buffer started after this pass found nothing playing wakes the device after it.
    if (output->m_mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes / kBytesPerFrame))) return;
    output->m_calls.Pause(output->m_device, true);
    {
        std::lock_guard<std::mutex> guard(output->m_lock);
        output->m_resting = true;
    }
    output->m_changed.notify_all();
}

}  // namespace plat
