// CSound: the only ISound. One mixer buffer fed by one decoder, or by two for music with an intro
// part played once and a loop part. A sound is held whole in its buffer, or streamed through an
// eight-second ring of four quarters that a refill thread keeps filled from the position
// notifications. Fades run on a second thread of the sound.
//
// Threads: the owner's thread (load, play, stop, volume, mute), the refill thread, the fade
// thread and, for a sound given back, the manager's collector. The fade record and the buffer's
// play state are used under the sound's lock, the decoders and the ring under the stream lock;
// the buffer itself is replaced only under both. The refill thread takes only the stream lock,
// so that no call of the owner waits for a refill, which waits for the mixer and keeps coming
// as fast as a device takes samples. Both locks are taken by the sound's threads after whoever
// else waits (CYieldingMutex). Volume, mute and flags are atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "decoders/sound/SndDec.h"
#include "engine/sound/ISound.h"
#include "platform/Event.h"
#include "platform/YieldingMutex.h"
#include "platform/audio/AudioFormat.h"

namespace plat {
class CAudioBuffer;
class CAudioMixer;
}  // namespace plat

namespace kuv {

class CSound final : public ISound {
public:
    // Seconds of sound a streaming ring holds.
    static constexpr uint32_t kStreamSeconds = 8;

    // mixer: the device the buffer is made on (null: every load fails without a code). create
    // and destroy: the decoder library's exports (null: every load fails with
    // SOUND_ERR_NO_DECODER). Starts the refill and fade threads, which wait until needed.
    CSound(plat::CAudioMixer* mixer, CreateSndDecProc create, DeleteSndDecProc destroy);
    // Silences and stops the buffer, ends both threads (always waiting for them) and deletes the
    // decoders.
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    bool Load(IFile* file, bool stream) override;
    // The same with two files: the intro, played once, and the loop part. Both must decode to
    // the same format (else SOUND_ERR_BAD_FORMAT). A buffer that holds both loops from the end
    // of the intro.
    bool LoadIntroLoop(IFile* intro, IFile* loop, bool stream);

    bool Play(uint32_t fadeInMs, bool loop) override;
    bool Stop(uint32_t fadeOutMs) override;
    bool Pause(bool pause) override;
    void SetMute(bool mute) override;
    void SetVolume(int volume) override;
    bool IsPlaying() const override;
    uint8_t GetFlag() const override { return m_flag.load(); }
    uint8_t IsMute() const override { return m_mute.load(); }
    uint8_t IsLoop() const override { return m_loop.load(); }
    uint16_t GetVolume() const override { return m_volume.load(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIntroName() const override { return m_intro.name.c_str(); }
    const char* GetLoopName() const override { return m_loopPart.name.c_str(); }
    int GetFadeState() const override;

    // What the sound holds, for diagnostics and tests.
    bool IsStreaming() const;
    uint32_t GetBufferSize() const;
    // Bytes of one refill (a quarter of a ring), or the whole buffer.
    uint32_t GetBufferUnit() const;
    // The buffer's attenuation now (hundredths of a decibel); -10000 without a buffer.
    int32_t GetAttenuation() const;
    // Quarters the refill thread has handled since the sound was made.
    uint32_t GetRefillCount() const { return m_refills.load(); }
    // 0 while the intro part is being read, 1 once the loop part is.
    int GetPart() const { return m_part.load(); }
    // The buffer itself (its cursor, loop start and notifications); null without one.
    plat::CAudioBuffer* GetBuffer() const { return m_buffer.get(); }

private:
    struct Part {
        ISndDec* decoder = nullptr;
        std::string name;
    };
    struct Fade {
        bool active = false;
        int state = SOUND_FADE_NONE;
        uint32_t start = 0;
        uint32_t duration = 0;
    };

    bool IsIntroLoop() const { return m_intro.decoder != nullptr; }
    // Makes the buffer for decoders already opened, replacing what the sound held. Takes over
    // (and on failure deletes) both decoders; loop is null for a one-part sound.
    bool Install(ISndDec* first, ISndDec* loop, const plat::AudioFormat& format, uint64_t total, bool stream,
                 const char* firstName, const char* loopName);
    void ReleaseAll();
    void DeleteDecoder(ISndDec*& decoder);

    // With the stream lock held.
    void FillFirst(bool loop);
    uint32_t ReadData(uint8_t* out, uint32_t bytes, bool loop, uint32_t offset);
    void FillRegion(uint32_t offset, uint32_t bytes, bool loop);
    void RefillQuarter(uint32_t quarter);
    // Refills the quarters that are due, at most a ring's worth; false when none was.
    bool RefillDue();
    // With the lock held.
    void ApplyVolumeLocked();
    bool StopLocked(uint32_t fadeOutMs);

    void StreamThread();
    void FadeThread();

    plat::CAudioMixer* const m_mixer;
    const CreateSndDecProc m_create;
    const DeleteSndDecProc m_destroy;

    Part m_intro;
    Part m_loopPart;
    std::atomic<int> m_part{0};
    std::unique_ptr<plat::CAudioBuffer> m_buffer;
    uint32_t m_unit = 0;
    uint32_t m_blockAlign = 1;
    ISndDec* m_decoder = nullptr;
    std::string m_name;

    std::atomic<uint8_t> m_flag{0};
    std::atomic<uint8_t> m_mute{0};
    std::atomic<uint8_t> m_loop{0};
    std::atomic<uint16_t> m_volume{0};
    std::atomic<bool> m_stopThreads{false};

    bool m_streaming = false;
    bool m_dataEnded = false;        // the decoders have nothing more for this play
    uint32_t m_endOffset = 0;        // where the data ended in the buffer, once it has
    uint32_t m_nextQuarter = 2;      // the quarter the next notification refills
    std::vector<uint8_t> m_chunk;    // decoding scratch
    std::atomic<uint32_t> m_refills{0};
    plat::CEvent m_notify[4];
    std::thread m_streamThread;

    Fade m_fade;
    plat::CEvent m_fadeEvent;
    std::thread m_fadeThread;

    mutable plat::CYieldingMutex m_lock;
    // Taken after m_lock where both are held.
    mutable plat::CYieldingMutex m_streamLock;
};

}  // namespace kuv
