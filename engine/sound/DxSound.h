// CDxSound: the sound manager, single owner of the audio device (the software mixer and the
// output it feeds) and of every sound. It binds the sound decoder library, sets the device
// format, keeps a silent buffer playing, makes sounds from files found through its search
// folders and takes them back: a sound given back fades out over 250 ms and is freed by the
// collector thread once it has stopped. One instance, g_SndCtrl (engine/Globals.cpp).
//
// Main thread only, except for the collector, which owns the sounds given back.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "decoders/sound/SndDec.h"
#include "engine/LibBase.h"
#include "engine/data/CurrentDir.h"
#include "engine/sound/ISound.h"
#include "foundation/ErrCode.h"
#include "foundation/List.h"
#include "platform/Event.h"
#include "platform/audio/AudioFormat.h"

namespace plat {
class CAudioBuffer;
class CAudioMixer;
class IAudioOutput;
}  // namespace plat

namespace kuv {

class CSound;

// Manager error codes (org::CErrCode).
enum : int32_t {
    SNDCTRL_ERR_DEVICE = 0,          // the device could not be made (no output, or it did not start)
    SNDCTRL_ERR_NO_DEVICE = 1,       // set up or make a sound without a device
    SNDCTRL_ERR_LIBRARY = 2,         // the decoder library could not be loaded
    SNDCTRL_ERR_EXPORT = 3,          // an export of the decoder library is missing
    SNDCTRL_ERR_COOPERATIVE = 4,     // (kept for the numbering; the mixer has no such step)
    SNDCTRL_ERR_PRIMARY = 5,         // (kept for the numbering; the mixer has no such step)
    SNDCTRL_ERR_FORMAT = 7,          // no device format could be set
    SNDCTRL_ERR_SILENT = 8,          // the silent buffer could not be made
    SNDCTRL_ERR_SILENT_LOCK = 9,     // the silent buffer could not be cleared
    SNDCTRL_ERR_SILENT_UNLOCK = 10,  // (kept for the numbering)
    SNDCTRL_ERR_NO_NAME = 11,        // a file name is missing
    SNDCTRL_ERR_NO_MEMORY = 12,      // no memory for a sound object
    SNDCTRL_ERR_LOAD = 13,           // loading failed; the sound's own codes follow in the list
};

// What the device can do, as the format set-up reads it.
struct SOUND_DEVICE_CAPS {
    bool stereo = true;
    bool bits16 = true;
    uint32_t maxSampleRate = 44100;
};

class CDxSound : public CCurrentDir, public CLibBase, public org::CErrCode {
public:
    // Milliseconds a sound given back fades out.
    static constexpr uint32_t kGiveBackFadeMs = 250;
    // How often the collector looks at sounds that are still fading.
    static constexpr uint32_t kCollectIntervalMs = 100;

    CDxSound();
    // Uninitialize.
    ~CDxSound() override;

    // Where the device's sound goes; must be set before Initialize and outlive Uninitialize
    // (the program: the SDL output; tests: the null output). Not owned.
    void SetOutput(plat::IAudioOutput* output) { m_output = output; }

    // Makes the device (a mixer started on the output), loads the decoder library at path and
    // binds CreateSndDec and DeleteSndDec, and starts the collector. False with a code (0, 2 or
    // 3) and, for 0 and 2, an error-log line; a device made before the library failed stays.
    bool Initialize(const char* path) override;
    // As Initialize, with decoder exports linked into the program instead of a library.
    bool InitializeWithDecoder(CreateSndDecProc create, DeleteSndDecProc destroy);
    // Device format (from the capabilities, else the first entry of the fallback table the
    // device accepts, 44100 Hz 16-bit stereo first) and the silent looping buffer. False with
    // code 1 without a device, 8 or 9 when the silent buffer fails. A format that no entry
    // satisfies leaves code 7, shows "DirectSoundのフォーマットの設定に失敗しました。" through the
    // message hook, and set-up goes on.
    bool SetupDevice();
    // Ends the collector and releases everything: the silent buffer, every sound given back or
    // still live, the decoder library and the device. Harmless when called again.
    void Uninitialize();
    // The library side of Uninitialize.
    void Release() override { Uninitialize(); }

    // A new sound loaded from a file found through the search folders; null with codes on
    // failure (11 no name, 1 no device, 12 no memory, 13 followed by the sound's codes when it
    // did not load). stream lets a sound longer than eight seconds stream.
    ISound* New(const char* name, bool stream);
    // The same with an intro played once and a loop part; both names are required.
    ISound* NewIntroLoop(const char* introName, const char* loopName, bool stream);
    // Gives a sound back: it is faded out and freed by the collector. Only sounds this manager
    // made and has not been given yet are taken; anything else (null, a sound given back
    // before, a foreign pointer) is left alone. The caller must not use the sound any more.
    void Delete(ISound* sound);

    bool HasDevice() const { return m_mixer != nullptr; }
    bool HasDecoder() const { return m_create != nullptr && m_destroy != nullptr; }
    CreateSndDecProc GetCreateProc() const { return m_create; }
    DeleteSndDecProc GetDeleteProc() const { return m_destroy; }
    // The format the device was set to (valid after SetupDevice).
    const plat::AudioFormat& GetPrimaryFormat() const { return m_primaryFormat; }
    plat::CAudioMixer* GetMixer() const { return m_mixer.get(); }
    // Sounds made and not given back, and sounds given back and not yet freed.
    int32_t GetLiveCount() const { return m_live.GetCount(); }
    int32_t GetQueuedCount() const;
    bool IsSilentBufferPlaying() const;

    // Entry e (0-15) of the format fallback table: 8000, 11025, 22050 or 44100 Hz for e / 4 and,
    // for e % 4, 8-bit mono, 16-bit mono, 8-bit stereo or 16-bit stereo.
    static plat::AudioFormat FallbackFormat(int entry);

    // Shows the text of a failed format set-up; the program's default is the error log only.
    using MessageHook = void (*)(const char* text);
    void SetMessageHook(MessageHook hook) { m_messageHook = hook; }

protected:
    // The device side of the format set-up. The mixer outputs 16-bit stereo at any rate, so it
    // reports full capabilities and accepts every valid format; tests replace these to refuse.
    virtual bool GetDeviceCaps(SOUND_DEVICE_CAPS& caps);
    virtual bool AcceptFormat(const plat::AudioFormat& format);

private:
    bool CreateDevice();
    void ReleaseDevice();
    bool StartCollector();
    void CollectThread();
    // Appends a new sound to the live list; null (code 12) when it cannot be had.
    CSound* NewSound();
    // The checks New and NewIntroLoop share, then NewSound: null with the code set when a name is
    // missing (named false) or there is no device.
    CSound* StartNew(bool named);
    ISound* Finish(CSound* sound, bool loaded);

    plat::IAudioOutput* m_output = nullptr;
    std::unique_ptr<plat::CAudioMixer> m_mixer;
    std::unique_ptr<plat::CAudioBuffer> m_silent;
    plat::AudioFormat m_primaryFormat;
    MessageHook m_messageHook = nullptr;

    org::CList<CSound*> m_live;      // main thread
    org::CList<CSound*> m_queue;     // under m_queueLock
    mutable std::mutex m_queueLock;

    CreateSndDecProc m_create = nullptr;
    DeleteSndDecProc m_destroy = nullptr;

    std::thread m_collector;
    plat::CEvent m_collectEvent;
    std::atomic<bool> m_stopCollector{false};
};

// The engine's one sound manager (defined with the other engine globals in Globals.cpp).
extern CDxSound g_SndCtrl;

}  // namespace kuv
