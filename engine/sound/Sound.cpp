#include "engine/sound/Sound.h"

#include <algorithm>
#include <cstring>

#include "engine/ErrLog.h"
#include "engine/sound/SndFileAdapter.h"
#include "engine/sound/SoundFade.h"
#include "engine/sound/SoundVolume.h"
#include "platform/Clock.h"
#include "platform/ThreadName.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioGain.h"
#include "platform/audio/AudioMixer.h"

namespace kuv {

namespace {

constexpr uint32_t kChunkBytes = 64 * 1024;

// The decoder's format as the mixer takes it. False for anything but consistent 8- or 16-bit
// PCM in one or two channels: the buffer size and the ring's quarters are computed from these
// fields, so they must agree with each other.
bool ToAudioFormat(const SNDDEC_WAVEFORMAT* wave, plat::AudioFormat& format)
{
    if (wave == nullptr || wave->formatTag != kSndDecFormatPcm) return false;
    format.samplesPerSec = wave->samplesPerSec;
    format.channels = wave->channels;
    format.bitsPerSample = wave->bitsPerSample;
    return format.IsValid() && wave->blockAlign == format.BlockAlign() &&
           wave->avgBytesPerSec == uint64_t{wave->samplesPerSec} * wave->blockAlign;
}

bool SameFormat(const SNDDEC_WAVEFORMAT* a, const SNDDEC_WAVEFORMAT* b)
{
    return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof(SNDDEC_WAVEFORMAT)) == 0;
}

const char* FileNameOf(IFile* file)
{
    const char* name = file != nullptr ? file->GetFileName() : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

CSound::CSound(plat::CAudioMixer* mixer, CreateSndDecProc create, DeleteSndDecProc destroy)
    : m_mixer(mixer), m_create(create), m_destroy(destroy)
{
    // A sound whose threads cannot start still plays; only its fades and streaming are refused.
    try {
        m_streamThread = std::thread(&CSound::StreamThread, this);
    } catch (const std::exception&) {
        WriteErrLog("CSound::CSound(){ StreamThread not started }\n");
    }
    try {
        m_fadeThread = std::thread(&CSound::FadeThread, this);
    } catch (const std::exception&) {
        WriteErrLog("CSound::CSound(){ FadeThread not started }\n");
    }
}

CSound::~CSound()
{
    {
        std::lock_guard<plat::CYieldingMutex> guard(m_lock);
        if (m_buffer) m_buffer->SetVolume(plat::kAudioVolumeMin);
    }
    m_stopThreads = true;
    m_fadeEvent.Set();
    for (plat::CEvent& event : m_notify) event.Set();
    // The threads use this object to the end, so it is freed only after both have ended.
    if (m_fadeThread.joinable()) m_fadeThread.join();
    if (m_streamThread.joinable()) m_streamThread.join();
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    std::lock_guard<plat::CYieldingMutex> stream(m_streamLock);
    ReleaseAll();
}

void CSound::DeleteDecoder(ISndDec*& decoder)
{
    if (decoder != nullptr && m_destroy != nullptr) m_destroy(decoder);
    decoder = nullptr;
}

void CSound::ReleaseAll()
{
    if (m_buffer) m_buffer->Stop();
    m_buffer.reset();
    DeleteDecoder(m_decoder);
    DeleteDecoder(m_intro.decoder);
    DeleteDecoder(m_loopPart.decoder);
    m_intro.name.clear();
    m_loopPart.name.clear();
    m_name.clear();
    m_streaming = false;
    m_unit = 0;
}

bool CSound::Load(IFile* file, bool stream)
{
    if (file == nullptr || m_mixer == nullptr) return false;
    CSndFileAdapter adapter(file);
    ISndDec* decoder = m_create != nullptr ? m_create(&adapter) : nullptr;
    if (decoder == nullptr) {
        SetErrCode(SOUND_ERR_NO_DECODER);
        return false;
    }
    if (!decoder->Open(&adapter, OpenSndFile, CloseSndFile)) {
        DeleteDecoder(decoder);
        SetErrCode(SOUND_ERR_OPEN);
        return false;
    }
    plat::AudioFormat format;
    if (!ToAudioFormat(decoder->GetFormat(), format)) {
        DeleteDecoder(decoder);
        WriteErrLog("err = %s ロード失敗\n", FileNameOf(file));
        SetErrCode(SOUND_ERR_BAD_FORMAT);
        return false;
    }
    return Install(decoder, nullptr, format, decoder->GetSize(), stream, FileNameOf(file), nullptr);
}

bool CSound::LoadIntroLoop(IFile* intro, IFile* loop, bool stream)
{
    if (intro == nullptr || loop == nullptr || m_mixer == nullptr) return false;
    CSndFileAdapter introFile(intro);
    CSndFileAdapter loopFile(loop);
    ISndDec* first = m_create != nullptr ? m_create(&introFile) : nullptr;
    ISndDec* second = m_create != nullptr ? m_create(&loopFile) : nullptr;
    if (first == nullptr || second == nullptr) {
        DeleteDecoder(first);
        DeleteDecoder(second);
        SetErrCode(SOUND_ERR_NO_DECODER);
        return false;
    }
    if (!first->Open(&introFile, OpenSndFile, CloseSndFile) || !second->Open(&loopFile, OpenSndFile, CloseSndFile)) {
        DeleteDecoder(first);
        DeleteDecoder(second);
        SetErrCode(SOUND_ERR_OPEN);
        return false;
    }
    plat::AudioFormat format;
    if (!SameFormat(first->GetFormat(), second->GetFormat()) || !ToAudioFormat(first->GetFormat(), format)) {
        DeleteDecoder(first);
        DeleteDecoder(second);
        WriteErrLog("err = %s ロード失敗\n", FileNameOf(intro));
        SetErrCode(SOUND_ERR_BAD_FORMAT);
        return false;
    }
    const uint64_t total = uint64_t{first->GetSize()} + second->GetSize();
    return Install(first, second, format, total, stream, FileNameOf(intro), FileNameOf(loop));
}

bool CSound::Install(ISndDec* first, ISndDec* loop, const plat::AudioFormat& format, uint64_t total, bool stream,
                     const char* firstName, const char* loopName)
{
    const uint32_t blockAlign = format.BlockAlign();
    const uint64_t ring = uint64_t{format.samplesPerSec} * blockAlign * kStreamSeconds;
    const bool streaming = stream && ring < total;
    uint64_t size = streaming ? ring : total;
    size -= size % blockAlign;
    int32_t code = 0;
    if (size < blockAlign) code = SOUND_ERR_BUFFER_TOO_SMALL;
    else if (size > plat::kMaxAudioBufferBytes) code = SOUND_ERR_OUT_OF_MEMORY;

    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    std::lock_guard<plat::CYieldingMutex> streamGuard(m_streamLock);
    ReleaseAll();
    std::unique_ptr<plat::CAudioBuffer> buffer;
    if (code == 0) {
        buffer = m_mixer->CreateBuffer(format, static_cast<uint32_t>(size));
        if (!buffer) code = SOUND_ERR_OUT_OF_MEMORY;
    }
    if (code == 0 && streaming) {
        if (!m_streamThread.joinable()) {
            code = SOUND_ERR_OUT_OF_MEMORY;
        } else {
            const uint32_t quarter = static_cast<uint32_t>(size / 4);
            std::vector<plat::AudioNotify> marks;
            for (uint32_t k = 1; k <= 4; ++k) marks.push_back({k * quarter - blockAlign, &m_notify[k - 1]});
            if (!buffer->SetNotifications(marks)) {
                WriteErrLog("err = SetNotificationPositions失敗\n");
                DeleteDecoder(first);
                DeleteDecoder(loop);
                return false;
            }
        }
    }
    if (code != 0) {
        WriteErrLog("err = %s ロード失敗\n", firstName);
        DeleteDecoder(first);
        DeleteDecoder(loop);
        SetErrCode(code);
        return false;
    }
    try {
        m_chunk.resize(kChunkBytes);
    } catch (const std::bad_alloc&) {
        DeleteDecoder(first);
        DeleteDecoder(loop);
        SetErrCode(SOUND_ERR_OUT_OF_MEMORY);
        return false;
    }

    m_buffer = std::move(buffer);
    m_blockAlign = blockAlign;
    m_streaming = streaming;
    m_unit = streaming ? m_buffer->Size() / 4 : m_buffer->Size();
    if (loop != nullptr) {
        m_intro = {first, firstName};
        m_loopPart = {loop, loopName};
    } else {
        m_decoder = first;
        m_name = firstName;
    }
    return true;
}

uint32_t CSound::ReadData(uint8_t* out, uint32_t bytes, bool loop, uint32_t offset)
{
    uint32_t done = 0;
    while (done < bytes) {
        ISndDec* decoder = m_decoder;
        bool wrap = loop;
        if (IsIntroLoop()) {
            decoder = m_part == 0 ? m_intro.decoder : m_loopPart.decoder;
            wrap = m_part == 0 ? false : loop;
        }
        const uint32_t want = bytes - done;
        const uint32_t got = std::min(decoder->Read(out + done, want, wrap), want);
        if (got == 0) {
            if (IsIntroLoop() && m_part == 0) {
                // The intro has ended: the loop part follows, and a buffer that holds the whole
                // sound repeats from here rather than from the intro.
                m_part = 1;
                m_loopPart.decoder->Seek(0);
                if (!m_streaming) m_buffer->SetLoopStart(offset + done);
                continue;
            }
            break;   // no more data (even a looping read gives nothing when it cannot decode)
        }
        done += got;
    }
    return done;
}

void CSound::FillRegion(uint32_t offset, uint32_t bytes, bool loop)
{
    uint32_t filled = 0;
    if (!m_dataEnded) {
        while (filled < bytes) {
            const uint32_t want = std::min<uint32_t>(bytes - filled, static_cast<uint32_t>(m_chunk.size()));
            const uint32_t got = ReadData(m_chunk.data(), want, loop, offset + filled);
            if (got > 0) m_buffer->Write(offset + filled, m_chunk.data(), got);
            filled += got;
            if (got < want) break;
        }
    }
    if (filled == bytes) return;
    // Whatever the ring held before must not be heard again: the rest is silence, and the
    // buffer stops exactly where the data ends.
    m_buffer->WriteSilence(offset + filled, bytes - filled);
    if (m_dataEnded) return;
    m_dataEnded = true;
    m_endOffset = (offset + filled) % m_buffer->Size();
    m_buffer->SetStopAt(m_endOffset);
}

void CSound::FillFirst(bool loop)
{
    m_part = 0;
    m_dataEnded = false;
    m_nextQuarter = 2;
    m_buffer->SetStopAt(plat::kAudioNoStop);
    m_buffer->SetLoopStart(0);
    for (plat::CEvent& event : m_notify) event.Reset();
    if (IsIntroLoop()) {
        m_intro.decoder->Seek(0);
        m_loopPart.decoder->Seek(0);
    } else {
        m_decoder->Seek(0);
    }
    FillRegion(0, m_streaming ? 2 * m_unit : m_buffer->Size(), loop);
    m_buffer->SetCurrentPosition(0);
}

void CSound::RefillQuarter(uint32_t quarter)
{
    const uint32_t start = quarter * m_unit;
    const bool endedBefore = m_dataEnded;
    FillRegion(start, m_unit, m_loop != 0);
    if (endedBefore || !m_dataEnded || !m_buffer->IsPlaying()) return;
    // A refill that came late, with the cursor already past the end inside this quarter, would
    // miss its stop-at offset: stop now.
    const uint32_t cursor = m_buffer->GetCurrentPosition();
    if (cursor >= start && cursor < start + m_unit && cursor >= m_endOffset) {
        m_buffer->Stop();
        m_buffer->SetStopAt(plat::kAudioNoStop);
    }
}

bool CSound::Play(uint32_t fadeInMs, bool loop)
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    if (!m_buffer) {
        WriteErrLog("err = DirectSoundBuffer未作成時に再生( %s )\n", m_name.c_str());
        SetErrCode(SOUND_ERR_NO_BUFFER);
        return false;
    }
    if (fadeInMs > 0 && !m_fadeThread.joinable()) {
        WriteErrLog("CSound::Play(){ %s: no fade thread }\n", m_name.c_str());
        SetErrCode(SOUND_ERR_FADE);
        return false;
    }
    {
        // The refill thread sees the restart whole: what the stop sets is cleared by the fill.
        std::lock_guard<plat::CYieldingMutex> stream(m_streamLock);
        if (m_buffer->IsPlaying()) {
            if (!m_streaming) {
                m_buffer->SetCurrentPosition(0);
                return true;
            }
            // A ring holds data from further on: start again from a fresh fill.
            m_buffer->Stop();
        }
        m_loop = loop ? 1 : 0;
        FillFirst(loop);
    }
    if (fadeInMs > 0) {
        m_fade = Fade{true, SOUND_FADE_IN, plat::NowMs(), fadeInMs};
        m_buffer->SetVolume(plat::kAudioVolumeMin);
    } else {
        m_fade = Fade{};
        ApplyVolumeLocked();
    }
    m_buffer->Play(loop || m_streaming);
    if (fadeInMs > 0) m_fadeEvent.Set();
    return true;
}

bool CSound::Stop(uint32_t fadeOutMs)
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    return StopLocked(fadeOutMs);
}

bool CSound::StopLocked(uint32_t fadeOutMs)
{
    if (!m_buffer) {
        WriteErrLog("err = DirectSoundBuffer未作成時に停止 : %s\n", m_name.c_str());
        return false;
    }
    if (fadeOutMs > 0 && m_fadeThread.joinable()) {
        m_fade = Fade{true, SOUND_FADE_OUT, plat::NowMs(), fadeOutMs};
        ApplyVolumeLocked();
        m_fadeEvent.Set();
        return true;
    }
    // Without a fade thread a fade-out would never end: the sound stops at once instead.
    m_fade = Fade{};
    m_buffer->SetVolume(plat::kAudioVolumeMin);
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
    return true;
}

bool CSound::Pause(bool /*pause*/)
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    if (!m_buffer) {
        WriteErrLog("err = DirectSoundBuffer未作成時に一時停止( %s )\n", m_name.c_str());
        return false;
    }
    return true;
}

void CSound::SetMute(bool mute)
{
    m_mute = mute ? 1 : 0;
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    ApplyVolumeLocked();
}

void CSound::SetVolume(int volume)
{
    m_volume = static_cast<uint16_t>(volume);
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    ApplyVolumeLocked();
}

void CSound::ApplyVolumeLocked()
{
    if (!m_buffer) return;
    m_buffer->SetVolume(m_mute != 0 ? SoundAttenuation(0) : SoundAttenuation(std::min<int>(m_volume, kSoundVolumeMax)));
}

bool CSound::IsPlaying() const
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    return m_buffer && m_buffer->IsPlaying();
}

int CSound::GetFadeState() const
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    return m_fade.state;
}

bool CSound::IsStreaming() const
{
    std::lock_guard<plat::CYieldingMutex> guard(m_streamLock);
    return m_streaming;
}

uint32_t CSound::GetBufferSize() const
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    return m_buffer ? m_buffer->Size() : 0;
}

uint32_t CSound::GetBufferUnit() const
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    return m_unit;
}

int32_t CSound::GetAttenuation() const
{
    std::lock_guard<plat::CYieldingMutex> guard(m_lock);
    return m_buffer ? m_buffer->GetVolume() : plat::kAudioVolumeMin;
}

void CSound::StreamThread()
{
    plat::NameThisThread("KuvSoundStream");
    const std::vector<plat::CEvent*> events = {&m_notify[0], &m_notify[1], &m_notify[2], &m_notify[3]};
    while (!m_stopThreads) {
        const int woken = plat::WaitForAny(events);
        if (m_stopThreads) break;
        if (woken < 0) continue;
        // A device faster than real time keeps quarters due without end: the lock is let go
        // after every ring's worth, and the loop's test ends the thread when asked even then.
        if (RefillDue()) continue;
        // An event out of turn is left from before a restart.
        std::lock_guard<plat::CYieldingMutex> guard(m_streamLock);
        m_notify[woken].Reset();
    }
}

bool CSound::RefillDue()
{
    plat::CLockAfterOthers guard(m_streamLock);
    // Notification k means quarter k has been played and quarter k + 2 is refilled. They are
    // handled in play order, so a late thread still reads the decoders in sequence; every
    // notification set by one pass of the mixer is handled under one hold of the lock.
    bool handled = false;
    for (int i = 0; i < 4; ++i) {
        plat::CEvent& due = m_notify[(m_nextQuarter + 2) % 4];
        if (!due.IsSet()) break;
        due.Reset();
        if (m_buffer && m_streaming && m_buffer->IsPlaying()) RefillQuarter(m_nextQuarter);
        m_nextQuarter = (m_nextQuarter + 1) % 4;
        ++m_refills;
        handled = true;
    }
    return handled;
}

void CSound::FadeThread()
{
    plat::NameThisThread("KuvSoundFade");
    while (!m_stopThreads) {
        uint32_t timeout = plat::kWaitInfinite;
        {
            // A short fade steps as fast as it can: the owner's calls go first.
            plat::CLockAfterOthers guard(m_lock);
            // Reset before the record is read: a Play or Stop that changes it afterwards sets
            // the event again, so no change is slept through.
            m_fadeEvent.Reset();
            if (m_stopThreads) break;
            if (m_fade.active && m_buffer) {
                const uint32_t elapsed = plat::NowMs() - m_fade.start;
                if (elapsed > m_fade.duration) {
                    const int state = m_fade.state;
                    m_fade = Fade{};
                    if (state == SOUND_FADE_OUT) {
                        m_buffer->SetVolume(plat::kAudioVolumeMin);
                        StopLocked(0);
                    } else {
                        ApplyVolumeLocked();
                    }
                } else {
                    if (elapsed > 0) {
                        const uint32_t level = FadeLevel(m_volume, m_mute != 0, m_fade.state, elapsed, m_fade.duration);
                        m_buffer->SetVolume(SoundAttenuation(static_cast<int>(std::min<uint32_t>(level, kSoundVolumeMax))));
                    }
                    timeout = FadeStepMs(m_fade.duration);
                }
            }
        }
        m_fadeEvent.Wait(timeout);
    }
}

}  // namespace kuv
