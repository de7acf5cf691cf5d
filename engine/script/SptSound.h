// CSptSound: the script control's four sound channels (0 master, 1 music, 2 effects, 3 voices),
// how sounds are loaded, played, replaced and stopped in them, how the player's volume and mute
// settings reach them, and the sound-wait list through which a script waits for a sound to end.
// The application's voice and quick-save sounds, the backlog and the settings page use the same
// operations. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/script/SndPack.h"
#include "engine/script/SptSoundSettings.h"
#include "foundation/ErrCode.h"
#include "foundation/List.h"

namespace org {

// Channel numbers of the script's sounds (channel 0 is the master).
enum : int { SND_MASTER = 0, SND_BGM = 1, SND_SE = 2, SND_VOICE = 3, SND_CHANNEL_COUNT = 4 };

}  // namespace org

namespace kuv {

class CDxSound;
class CSptCmd;
class ISptHost;

// One entry of the sound-wait list.
struct SOUND_WAIT {
    int channel;
    int number;
};

// The control's own error codes (org::CErrCode part); the channel's codes follow them.
enum : int32_t { SPTSOUND_ERR_CHANNEL = 0, SPTSOUND_ERR_PUSH = 1 };
// A channel's error codes; the manager's or the sound's codes follow them.
enum : int32_t { SNDPACK_ERR_ARGUMENT = 0, SNDPACK_ERR_NO_SOUND = 1, SNDPACK_ERR_PLAY = 2 };

class CSptSound : public org::CErrCode {
public:
    // The application is reached through owner's host (owner.GetAppHost(), read at each call);
    // sounds come from g_SndCtrl. Music and master sounds stream; effects and voices are held
    // whole.
    explicit CSptSound(const CSptCmd& owner);
    ~CSptSound() override;
    CSptSound(const CSptSound&) = delete;
    CSptSound& operator=(const CSptSound&) = delete;

    // Another sound manager (tests); only while no channel holds a sound.
    void SetManager(CDxSound* manager);

    // The player's settings on all four channels (the control's initialisation).
    void ApplySettings();
    // Gives every sound of every channel back and forgets the waits.
    void ReleaseAll();

    // Loads a sound into a slot without playing it. False for a channel outside 0-3, a number
    // outside the slots, no file, or a sound that did not load.
    bool LoadSound(int channel, int number, const char* file);
    // Loads a sound into a slot and plays it, fading in over fadeMs (scaled as the player's
    // effect settings say, 0 while skipping). A sound already in the slot fades out over the
    // same time and is given back. False with error codes (this object's, then the channel's,
    // then the manager's or the sound's) when it failed; the slot is then as it was.
    bool PlaySound(int channel, int number, const char* file, int32_t fadeMs, bool loop);
    // The same with a two-part sound: intro once, then the loop part.
    bool PlaySound2(int channel, int number, const char* intro, const char* loopFile, int32_t fadeMs, bool loop);
    // Stops the sound of a slot with a fade-out (100 ms when 0) and gives it back. True also for
    // an empty or unknown slot; false only for a channel outside 0-3.
    bool StopSound(int channel, int number, int32_t fadeMs);
    // Channel volume, clamped to 0-499. Channel 0 is the master volume; the others play at
    // master x volume / 499.
    void SetVolume(int channel, int volume);
    // Channel mute (always on while the window is inactive, unless sound plays on then). The
    // master's mute mutes every channel.
    void SetMute(int channel, bool mute);

    // Adds a sound to the wait list (wait set) or removes its first entry. Always true.
    bool WaitSound(int channel, int number, bool wait);
    // Removes every wait entry of a channel.
    void RemoveSoundWait(int channel);
    // Once per frame: keeps the application's sound wait set while a waited-for sound plays.
    void UpdateSoundWait();
    // Drops the entries whose sound has ended (giving those sounds back); the wait is over when
    // none is left, or at once while the player skips.
    void CheckSoundWait();

    CSndPack* GetPack(int channel);
    int GetWaitCount() const { return m_waits.GetCount(); }
    bool IsWaitActive() const { return m_waitActive; }
    bool IsWaitPending() const { return m_waitPending; }

private:
    ISptHost* Host() const;
    SPT_SOUND_SETTINGS Settings() const;
    bool IsSkip() const;
    // Master volume and mute from the settings; then the channel's own and the inactive-window
    // mute.
    void ApplyMaster(const SPT_SOUND_SETTINGS& settings);
    void ApplyChannel(int channel, const SPT_SOUND_SETTINGS& settings);
    uint32_t FadeTime(int32_t fadeMs, const SPT_SOUND_SETTINGS& settings) const;
    // Plays a sound made for a slot and stores it. sound may be null (the manager's codes are
    // then taken).
    bool Push(CSndPack& pack, int number, ISound* sound, uint32_t fade, bool loop);
    // What PlaySound and PlaySound2 share: the settings applied, the channel checked, the sound
    // made by make (told whether the channel streams) and pushed as number; named is false when
    // a file name is missing. fade receives the fade time used. False with the error codes set.
    bool PlayOnChannel(int channel, int number, bool named, int32_t fadeMs, bool loop,
                       const std::function<ISound*(bool stream)>& make, uint32_t& fade);
    void GiveBack(ISound* sound);

    const CSptCmd& m_owner;
    CDxSound* m_manager;
    CSndPack m_packs[org::SND_CHANNEL_COUNT];
    org::CList<SOUND_WAIT> m_waits;
    bool m_waitActive = false;
    bool m_waitPending = false;
};

}  // namespace kuv
