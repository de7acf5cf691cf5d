/*
 * Runs the audio device, a mixer feeding an output, and the lifetime of the sounds played on it.
 * Initialize starts the device, binds the decoder functions and starts the collector thread;
 * SetupDevice then picks a format and loops a silent buffer. New and NewIntroLoop put a sound on
 * the live list, and Delete moves it to a locked queue, from which the collector frees it once it
 * no longer plays. Sounds keep the mixer pointer and decoder functions they were made with, so
 * Uninitialize frees them before it lets go of the library and the device.
 */
#include "engine/sound/DxSound.h"

#include <cerrno>
#include <new>

#include "engine/ErrLog.h"
#include "engine/data/FileCtrl.h"
#include "engine/sound/Sound.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ThreadName.h"
#include "platform/audio/AudioOutput.h"

namespace kuv {

namespace {

// At 4 bytes a frame (16-bit stereo) this is 100 frames, about 2.3 ms at 44100 Hz, so the buffer
// has to loop.
constexpr uint32_t kSilentBytes = 400;
constexpr uint32_t kMaxPrimaryRate = 44100;
constexpr int kFallbackCount = 16;

const char* Printable(const char* text)
{
    return text == nullptr ? "" : text;
}

}  // namespace

CDxSound::CDxSound() = default;

CDxSound::~CDxSound()
{
    Uninitialize();
}

// entry / 4 picks the rate, entry % 4 the channels and sample size: entry 6 gives 6 / 4 = 1, so
// 11025 Hz, and 6 % 4 = 2, so 8-bit stereo. An entry outside 0-15 is read as 15.
plat::AudioFormat CDxSound::FallbackFormat(int entry)
{
    static const uint32_t kRates[4] = {8000, 11025, 22050, 44100};
    plat::AudioFormat format;
    if (entry < 0 || entry >= kFallbackCount) entry = kFallbackCount - 1;
    format.samplesPerSec = kRates[entry / 4];
    format.channels = (entry % 4) >= 2 ? 2 : 1;
    format.bitsPerSample = (entry % 2) == 1 ? 16 : 8;
    return format;
}

bool CDxSound::GetDeviceCaps(SOUND_DEVICE_CAPS& caps)
{
    caps = SOUND_DEVICE_CAPS{};
    return true;
}

bool CDxSound::AcceptFormat(const plat::AudioFormat& format)
{
    return format.IsValid();
}

// Keeps the rule that a mixer held in m_mixer has a started output: a failed start drops the mixer
// again. With a mixer already there the call changes nothing, so Initialize can be repeated.
bool CDxSound::CreateDevice()
{
    if (m_mixer) return true;
    if (m_output == nullptr) return false;
    try {
        m_mixer = std::make_unique<plat::CAudioMixer>(plat::kDefaultDeviceRate);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!m_output->Start(m_mixer.get())) {
        m_mixer.reset();
        return false;
    }
    m_primaryFormat = plat::AudioFormat{};
    return true;
}

void CDxSound::ReleaseDevice()
{
    // The output was started on this mixer, so it is stopped before the mixer is freed.
    if (m_mixer && m_output != nullptr) m_output->Stop();
    m_mixer.reset();
}

bool CDxSound::Initialize(const char* path)
{
    ClearErrCode();
    if (!CreateDevice()) {
        SetErrCode(SNDCTRL_ERR_DEVICE);
        WriteErrLog("err = DirectSound初期化失敗\n");
        return false;
    }
    // Set again only when both exports are found, so after a failed load HasDecoder is false
    // instead of still reporting the functions bound earlier.
    m_create = nullptr;
    m_destroy = nullptr;
    if (path == nullptr || !CLibBase::Initialize(path)) {
        SetErrCode(SNDCTRL_ERR_LIBRARY);
        WriteErrLog("err = %s ロード失敗\n%d\n", Printable(path), errno);
        return false;
    }
    const auto create = reinterpret_cast<CreateSndDecProc>(GetProcAdd(kCreateSndDecName));
    const auto destroy = reinterpret_cast<DeleteSndDecProc>(GetProcAdd(kDeleteSndDecName));
    if (create == nullptr || destroy == nullptr) {
        SetErrCode(SNDCTRL_ERR_EXPORT);
        return false;
    }
    m_create = create;
    m_destroy = destroy;
    return StartCollector();
}

bool CDxSound::InitializeWithDecoder(CreateSndDecProc create, DeleteSndDecProc destroy)
{
    ClearErrCode();
    if (!CreateDevice()) {
        SetErrCode(SNDCTRL_ERR_DEVICE);
        WriteErrLog("err = DirectSound初期化失敗\n");
        return false;
    }
    // The qualified name matters: this class overrides Release to run Uninitialize, which would
    // drop the device just made.
    CLibBase::Release();
    m_create = create;
    m_destroy = destroy;
    if (create == nullptr || destroy == nullptr) {
        m_create = nullptr;
        m_destroy = nullptr;
        SetErrCode(SNDCTRL_ERR_EXPORT);
        return false;
    }
    return StartCollector();
}

bool CDxSound::StartCollector()
{
    // Uninitialize leaves this flag true; without the reset a new collector would leave its loop
    // at once.
    m_stopCollector = false;
    if (m_collector.joinable()) return true;
    m_collectEvent.Reset();
    try {
        m_collector = std::thread(&CDxSound::CollectThread, this);
    } catch (const std::exception&) {
        // Sounds given back are then freed at once by Delete.
        WriteErrLog("CDxSound::Initialize(){ CollectThread not started }\n");
    }
    return true;
}

bool CDxSound::SetupDevice()
{
    ClearErrCode();
    if (!m_mixer) {
        SetErrCode(SNDCTRL_ERR_NO_DEVICE);
        return false;
    }

    plat::AudioFormat format;
    bool set = false;
    SOUND_DEVICE_CAPS caps;
    if (GetDeviceCaps(caps)) {
        format.channels = caps.stereo ? 2 : 1;
        // Capped at 44100: a device reporting 48000 is set to 44100, one reporting 22050 keeps
        // 22050.
        format.samplesPerSec = caps.maxSampleRate < kMaxPrimaryRate ? caps.maxSampleRate : kMaxPrimaryRate;
        format.bitsPerSample = caps.bits16 ? 16 : 8;
        set = AcceptFormat(format);
    }
    for (int entry = kFallbackCount - 1; !set && entry >= 0; --entry) {
        format = FallbackFormat(entry);
        set = AcceptFormat(format);
    }
    if (set) {
        m_primaryFormat = format;
        // The mixer runs at the device's rate; it is only remade while it holds no sound.
        if (m_mixer->DeviceRate() != format.samplesPerSec && m_live.IsEmpty() && GetQueuedCount() == 0) {
            // This buffer came from the old mixer, so it goes before that mixer can be replaced; a
            // new one is made below.
            m_silent.reset();
            m_output->Stop();
            std::unique_ptr<plat::CAudioMixer> mixer(new (std::nothrow) plat::CAudioMixer(format.samplesPerSec));
            // The new mixer takes over only once the output runs on it. Otherwise the output is
            // started again on the old mixer, and if that fails too the device is given up.
            if (mixer && m_output->Start(mixer.get())) {
                m_mixer = std::move(mixer);
            } else if (!m_output->Start(m_mixer.get())) {
                m_mixer.reset();
                SetErrCode(SNDCTRL_ERR_NO_DEVICE);
                WriteErrLog("err = DirectSound初期化失敗\n");
                return false;
            }
        }
    } else {
        // Not fatal: m_primaryFormat and the mixer stay as they were, and the method can still
        // return true with this code in the list.
        SetErrCode(SNDCTRL_ERR_FORMAT);
        WriteErrLog("CDxSound::SetupDevice(){ no format }\n");
        if (m_messageHook != nullptr) m_messageHook("DirectSoundのフォーマットの設定に失敗しました。");
    }

    plat::AudioFormat silentFormat;
    silentFormat.samplesPerSec = 44100;
    silentFormat.channels = 2;
    silentFormat.bitsPerSample = 16;
    m_silent = m_mixer->CreateBuffer(silentFormat, kSilentBytes);
    if (!m_silent) {
        SetErrCode(SNDCTRL_ERR_SILENT);
        WriteErrLog("無音バッファ作成失敗\n");
        return false;
    }
    if (!m_silent->WriteSilence(0, kSilentBytes)) {
        m_silent.reset();
        SetErrCode(SNDCTRL_ERR_SILENT_LOCK);
        WriteErrLog("無音用バッファロック失敗\n");
        return false;
    }
    // It keeps the stream going as it always did, but never keeps the device awake by itself.
    m_silent->SetWakesOutput(false);
    m_silent->Play(true);
    return true;
}

bool CDxSound::IsSilentBufferPlaying() const
{
    return m_silent && m_silent->IsPlaying();
}

CSound* CDxSound::NewSound()
{
    CSound* sound = new (std::nothrow) CSound(m_mixer.get(), m_create, m_destroy);
    // Delete and Uninitialize find sounds through the lists, so one that cannot be listed is freed
    // here instead of being handed out.
    if (sound != nullptr && !m_live.AddTail(sound)) {
        delete sound;
        sound = nullptr;
    }
    if (sound == nullptr) SetErrCode(SNDCTRL_ERR_NO_MEMORY);
    return sound;
}

// Turns a failed load into null. The sound's codes are copied before Delete, because the collector
// may free the sound as soon as it is queued.
ISound* CDxSound::Finish(CSound* sound, bool loaded)
{
    if (loaded) return sound;
    SetErrCode(SNDCTRL_ERR_LOAD);
    AddErrCode(sound);
    Delete(sound);
    return nullptr;
}

CSound* CDxSound::StartNew(bool named)
{
    ClearErrCode();
    if (!named) {
        SetErrCode(SNDCTRL_ERR_NO_NAME);
        return nullptr;
    }
    if (!m_mixer) {
        SetErrCode(SNDCTRL_ERR_NO_DEVICE);
        return nullptr;
    }
    return NewSound();
}

ISound* CDxSound::New(const char* name, bool stream)
{
    CSound* sound = StartNew(name != nullptr);
    if (sound == nullptr) return nullptr;
    // A file that no folder holds is handed over as null: the sound fails without a code.
    IFile* file = FileOpen(name, CFileCtrl::kFilterNone);
    const bool loaded = sound->Load(file, stream);
    if (file != nullptr) FileClose(file);
    return Finish(sound, loaded);
}

ISound* CDxSound::NewIntroLoop(const char* introName, const char* loopName, bool stream)
{
    CSound* sound = StartNew(introName != nullptr && loopName != nullptr);
    if (sound == nullptr) return nullptr;
    // Either file may be null; LoadIntroLoop then returns false, and the one that was found is
    // still closed below.
    IFile* intro = FileOpen(introName, CFileCtrl::kFilterNone);
    IFile* loop = FileOpen(loopName, CFileCtrl::kFilterNone);
    const bool loaded = sound->LoadIntroLoop(intro, loop, stream);
    if (intro != nullptr) FileClose(intro);
    if (loop != nullptr) FileClose(loop);
    return Finish(sound, loaded);
}

void CDxSound::Delete(ISound* sound)
{
    if (sound == nullptr) return;
    // Only a sound of the live list is taken: one given back twice, or never made here, would
    // otherwise be freed twice (or freed at all).
    CSound* held = nullptr;
    for (org::CListPos<CSound*> pos = m_live.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        // The list entry is converted to ISound*, not the argument to CSound*, so a foreign
        // pointer is only compared and not dereferenced.
        if (static_cast<ISound*>(pos.node->value) != sound) continue;
        held = pos.node->value;
        m_live.RemoveAt(pos);
        break;
    }
    if (held == nullptr) return;

    // A fade-out already running is left alone, as a new Stop would start its 250 ms over.
    if (held->GetFadeState() != SOUND_FADE_OUT && held->IsPlaying() && held->IsMute() == 0) {
        held->Stop(kGiveBackFadeMs);
    }
    bool queued = false;
    if (m_collector.joinable()) {
        std::lock_guard<std::mutex> guard(m_queueLock);
        queued = m_queue.AddTail(held);
    }
    // The event is set after the sound is in the queue and the lock is released, so the woken
    // collector finds the sound and need not wait for this thread.
    if (queued) {
        m_collectEvent.Set();
        return;
    }
    // No collector to hand it to: it ends here, at once.
    held->Stop(0);
    delete held;
}

int32_t CDxSound::GetQueuedCount() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_queue.GetCount();
}

// Sleeps without limit while the queue is empty and otherwise looks again every 100 ms. A sound
// given back with a 250 ms fade is seen at about 0, 100 and 200 ms and freed near 300 ms. The
// queue lock is held for the whole pass, deletes included, so Delete and GetQueuedCount may wait
// for it.
void CDxSound::CollectThread()
{
    plat::NameThisThread("KuvSoundCollect");
    uint32_t timeout = plat::kWaitInfinite;
    while (!m_stopCollector) {
        m_collectEvent.Wait(timeout);
        if (m_stopCollector) break;
        std::lock_guard<std::mutex> guard(m_queueLock);
        // Reset before the pass: a sound queued, or a stop asked for, after this point sets the
        // event again and is not slept through.
        m_collectEvent.Reset();
        for (org::CListPos<CSound*> pos = m_queue.GetHeadPosition(); pos.IsValid();) {
            CSound* sound = pos.node->value;
            if (sound->IsPlaying()) {
                // A muted sound was not faded when it was given back; it is now.
                if (sound->GetFadeState() != SOUND_FADE_OUT) sound->Stop(kGiveBackFadeMs);
                pos.Next();
                continue;
            }
            delete sound;
            // RemoveAt gives the position to go on from, so pos is not advanced as well.
            pos = m_queue.RemoveAt(pos);
        }
        timeout = m_queue.IsEmpty() ? plat::kWaitInfinite : kCollectIntervalMs;
    }
}

void CDxSound::Uninitialize()
{
    // The flag is set before the event, so the woken collector sees it and ends. After the join no
    // other thread touches the queue, and sounds still fading are freed below without waiting for
    // the fade.
    m_stopCollector = true;
    if (m_collector.joinable()) {
        m_collectEvent.Set();
        m_collector.join();
    }
    m_collectEvent.Reset();
    m_silent.reset();

    // Every sound goes, with or without a device: each one ends its own threads.
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        for (org::CListPos<CSound*> pos = m_queue.GetHeadPosition(); pos.IsValid(); pos.Next()) delete pos.node->value;
        m_queue.RemoveAll();
    }
    // Must come before the library is released: a sound's destructor deletes its decoders through
    // the bound destroy function, and it still uses its mixer buffer.
    for (org::CListPos<CSound*> pos = m_live.GetHeadPosition(); pos.IsValid(); pos.Next()) delete pos.node->value;
    m_live.RemoveAll();

    m_create = nullptr;
    m_destroy = nullptr;
    // Qualified because this class's own Release calls Uninitialize and would recurse without end.
    CLibBase::Release();
    ReleaseDevice();
}

}  // namespace kuv
