/*
 * Plays, stops and waits for a script's sounds, which sit in one numbered pack per channel. A play
 * request reads the player's settings afresh, applies the master level before the channel's,
 * scales the fade time, makes the sound through the manager and stores it once it has started.
 * Failures climb as error codes from manager or sound to pack to this object. Waiting is separate:
 * WaitSound lists channel and number pairs, and UpdateSoundWait must be called repeatedly to drop
 * the finished ones and tell the application whether to keep waiting.
 */
#include "engine/script/SptSound.h"

#include <algorithm>
#include <functional>

#include "engine/ErrLog.h"
#include "engine/script/SptCmd.h"
#include "engine/script/SptHost.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/SoundVolume.h"

namespace kuv {

namespace {

// A sound stopped with no fade time still fades this long, so it never ends with a click.
constexpr uint32_t kDefaultStopFadeMs = 100;

bool IsChannel(int channel)
{
    return channel >= 0 && channel < org::SND_CHANNEL_COUNT;
}

// Log arguments go through this because a null pointer for %s is undefined behaviour.
const char* Printable(const char* text)
{
    return text == nullptr ? "" : text;
}

}  // namespace

CSptSound::CSptSound(const CSptCmd& owner)
    : m_owner(owner),
      m_manager(&g_SndCtrl),
      m_packs{CSndPack(&g_SndCtrl), CSndPack(&g_SndCtrl), CSndPack(&g_SndCtrl), CSndPack(&g_SndCtrl)}
{
    // The pack's stream flag is handed to the manager whenever a sound is made, so sounds for
    // these two channels are requested unstreamed.
    m_packs[org::SND_SE].SetStream(false);
    m_packs[org::SND_VOICE].SetStream(false);
}

CSptSound::~CSptSound()
{
    ReleaseAll();
}

// GiveBack uses whichever manager is set at that moment, so change it only while no pack holds a
// sound made by the previous one.
void CSptSound::SetManager(CDxSound* manager)
{
    m_manager = manager;
    for (CSndPack& pack : m_packs) pack.SetManager(manager);
}

ISptHost* CSptSound::Host() const
{
    return m_owner.GetAppHost();
}

// Without an application the record keeps its default values.
SPT_SOUND_SETTINGS CSptSound::Settings() const
{
    SPT_SOUND_SETTINGS settings;
    if (ISptHost* host = Host()) host->GetSoundSettings(settings);
    return settings;
}

bool CSptSound::IsSkip() const
{
    ISptHost* host = Host();
    return host != nullptr && host->IsSkip();
}

CSndPack* CSptSound::GetPack(int channel)
{
    return IsChannel(channel) ? &m_packs[channel] : nullptr;
}

// The waits go too, since they name sounds that no longer exist. The application is not told here;
// the next UpdateSoundWait clears its wait.
void CSptSound::ReleaseAll()
{
    for (CSndPack& pack : m_packs) pack.ReleaseAll();
    m_waits.RemoveAll();
    m_waitActive = false;
    m_waitPending = false;
}

void CSptSound::GiveBack(ISound* sound)
{
    if (sound != nullptr && m_manager != nullptr) m_manager->Delete(sound);
}

void CSptSound::ApplyMaster(const SPT_SOUND_SETTINGS& settings)
{
    SetVolume(org::SND_MASTER, settings.volume[org::SND_MASTER]);
    SetMute(org::SND_MASTER, settings.mute[org::SND_MASTER]);
}

// Call ApplyMaster first: SetVolume scales by the master volume stored at that moment, and SetMute
// copies the master's mute state.
void CSptSound::ApplyChannel(int channel, const SPT_SOUND_SETTINGS& settings)
{
    if (channel != org::SND_MASTER) {
        SetVolume(channel, settings.volume[channel]);
        SetMute(channel, settings.mute[channel]);
    }
    // SetMute already forces a mute for an inactive window; this test adds the minimized one. It
    // comes last so that the player's own setting cannot undo it.
    if (!settings.playWhileInactive && (!settings.windowActive || settings.windowMinimized)) SetMute(channel, true);
}

void CSptSound::ApplySettings()
{
    const SPT_SOUND_SETTINGS settings = Settings();
    ApplyMaster(settings);
    for (int channel = 0; channel < org::SND_CHANNEL_COUNT; ++channel) ApplyChannel(channel, settings);
}

// Returns 0 for no fade, which is also the answer while skipping. With effect scaling on, the time
// shrinks in proportion to the speed: 1000 ms at speed 128 gives 1000 * 128 / 255 = 501 ms, and
// 255 leaves it unchanged. The product is formed in 64 bits because a long fade would overflow 32.
uint32_t CSptSound::FadeTime(int32_t fadeMs, const SPT_SOUND_SETTINGS& settings) const
{
    if (fadeMs <= 0 || IsSkip()) return 0;
    const uint32_t time = static_cast<uint32_t>(fadeMs);
    if (!settings.effectScaling) return time;
    if (settings.noUseEffect || settings.effectSpeed == 0) return 0;
    return static_cast<uint32_t>(uint64_t{time} * settings.effectSpeed / 255);
}

// Takes over ownership of sound: on return it is either in the pack or given back, so the caller
// must not touch it again.
bool CSptSound::Push(CSndPack& pack, int number, ISound* sound, uint32_t fade, bool loop)
{
    if (sound == nullptr) {
        WriteErrLog("CSndPack::Push(){ pSnd == NULL }\n");
        pack.SetErrCode(SNDPACK_ERR_NO_SOUND);
        if (m_manager != nullptr) pack.AddErrCode(m_manager);
        return false;
    }
    // Level and mute are set before Play, so the sound does not start at a wrong volume.
    sound->SetVolume(pack.GetVolume());
    sound->SetMute(pack.IsMuted());
    if (!sound->Play(fade, loop)) {
        WriteErrLog("CSndPack::Push{ pSnd->Play( dwTime, bLoop ) == false }\n");
        pack.SetErrCode(SNDPACK_ERR_PLAY);
        pack.AddErrCode(sound);
        GiveBack(sound);   // not stored: nobody else would give it back
        return false;
    }
    ISound* previous = nullptr;
    if (!pack.Put(number, sound, previous)) {
        pack.SetErrCode(SNDPACK_ERR_ARGUMENT);
        sound->Stop(0);
        GiveBack(sound);
        return false;
    }
    // Put hands out the sound that held this number; the pack no longer owns it, so it is given
    // back here.
    if (previous != nullptr) {
        // The old sound fades out while the new one fades in.
        if (previous->IsPlaying()) previous->Stop(fade);
        GiveBack(previous);
    }
    return true;
}

// Shared path of both play commands. make runs only when the number is in range, the names are
// present and a manager is set, so the callers' lambdas may use those pointers unchecked. fade
// returns the scaled time for the caller's log and stays untouched for a bad channel.
bool CSptSound::PlayOnChannel(int channel, int number, bool named, int32_t fadeMs, bool loop,
                              const std::function<ISound*(bool stream)>& make, uint32_t& fade)
{
    ClearErrCode();
    const SPT_SOUND_SETTINGS settings = Settings();
    ApplyMaster(settings);
    if (!IsChannel(channel)) {
        SetErrCode(SPTSOUND_ERR_CHANNEL);
        return false;
    }
    ApplyChannel(channel, settings);
    fade = FadeTime(fadeMs, settings);
    CSndPack& pack = m_packs[channel];
    pack.ClearErrCode();
    bool pushed = false;
    if (number < 0 || number >= CSndPack::kMaxSounds || !named) {
        pack.SetErrCode(SNDPACK_ERR_ARGUMENT);
    } else {
        ISound* sound = m_manager != nullptr ? make(pack.GetStream() != 0) : nullptr;
        pushed = Push(pack, number, sound, fade, loop);
    }
    if (pushed) return true;
    SetErrCode(SPTSOUND_ERR_PUSH);
    // Added after this object's own code, so the cause recorded by the pack, including what it
    // took from the manager or sound, is kept with it.
    AddErrCode(&pack);
    return false;
}

bool CSptSound::PlaySound(int channel, int number, const char* file, int32_t fadeMs, bool loop)
{
    uint32_t fade = 0;
    const bool played = PlayOnChannel(channel, number, file != nullptr, fadeMs, loop,
                                      [&](bool stream) { return m_manager->New(file, stream); }, fade);
    if (!played && IsChannel(channel)) {
        WriteErrLog("CSptCtrl::PlaySound(){ m_SndBgm[ID].Push( %d, %s, %d, %d ) == false }\n", number, Printable(file),
                    static_cast<int>(fade), loop ? 1 : 0);
    }
    return played;
}

bool CSptSound::PlaySound2(int channel, int number, const char* intro, const char* loopFile, int32_t fadeMs,
                           bool loop)
{
    uint32_t fade = 0;
    return PlayOnChannel(channel, number, intro != nullptr && loopFile != nullptr, fadeMs, loop,
                         [&](bool stream) { return m_manager->NewIntroLoop(intro, loopFile, stream); }, fade);
}

// Stores a sound without starting it. Unlike the play commands it leaves this object's error code
// alone and records failures only in the pack. A sound already under the number is stopped with no
// fade.
bool CSptSound::LoadSound(int channel, int number, const char* file)
{
    if (!IsChannel(channel)) return false;
    const SPT_SOUND_SETTINGS settings = Settings();
    ApplyMaster(settings);
    ApplyChannel(channel, settings);
    CSndPack& pack = m_packs[channel];
    pack.ClearErrCode();
    bool stored = false;
    if (number < 0 || number >= CSndPack::kMaxSounds || file == nullptr) {
        pack.SetErrCode(SNDPACK_ERR_ARGUMENT);
    } else if (ISound* sound = m_manager != nullptr ? m_manager->New(file, pack.GetStream() != 0) : nullptr) {
        sound->SetVolume(pack.GetVolume());
        sound->SetMute(pack.IsMuted());
        ISound* previous = nullptr;
        stored = pack.Put(number, sound, previous);
        if (!stored) {
            pack.SetErrCode(SNDPACK_ERR_ARGUMENT);
            GiveBack(sound);
        } else if (previous != nullptr) {
            previous->Stop(0);
            GiveBack(previous);
        }
    } else {
        WriteErrLog("CSndPack::Push(){ pSnd == NULL }\n");
        pack.SetErrCode(SNDPACK_ERR_NO_SOUND);
        if (m_manager != nullptr) pack.AddErrCode(m_manager);
    }
    if (stored) return true;
    WriteErrLog("CSptCtrl::LoadSound(){ m_SndBgm[ID].Push( %d, %s ) == false }\n", number, Printable(file));
    return false;
}

// An empty number counts as success, as there is nothing to stop. Take removes the sound from the
// pack first, so a pending wait for it finds nothing and is dropped at the next check.
bool CSptSound::StopSound(int channel, int number, int32_t fadeMs)
{
    if (!IsChannel(channel)) return false;
    const uint32_t fade = FadeTime(fadeMs, Settings());
    ISound* sound = m_packs[channel].Take(number);
    if (sound == nullptr) return true;
    sound->Stop(fade != 0 ? fade : kDefaultStopFadeMs);
    GiveBack(sound);
    return true;
}

// The master volume is stored as given, while a channel stores its product with the master: half
// of the maximum on both leaves about a quarter. Changing the master does not rescale the other
// packs; each needs its own SetVolume afterwards, as ApplySettings does.
void CSptSound::SetVolume(int channel, int volume)
{
    if (!IsChannel(channel)) return;
    const uint16_t value = static_cast<uint16_t>(std::clamp(volume, 0, kSoundVolumeMax));
    if (channel == org::SND_MASTER) {
        m_packs[org::SND_MASTER].SetVolume(value);
        return;
    }
    const uint32_t master = m_packs[org::SND_MASTER].GetVolume();
    m_packs[channel].SetVolume(static_cast<uint16_t>(master * value / kSoundVolumeMax));
}

// Byte 0 of a pack's mute carries the master's state and byte 1 the channel's own, so lifting the
// master mute does not lift a mute set on one channel.
void CSptSound::SetMute(int channel, bool mute)
{
    if (!IsChannel(channel)) return;
    const SPT_SOUND_SETTINGS settings = Settings();
    // A request to unmute is overridden while the window is inactive, unless the player lets sound
    // play on.
    if (!settings.playWhileInactive && !settings.windowActive) mute = true;
    if (channel == org::SND_MASTER) {
        for (int other = org::SND_BGM; other < org::SND_CHANNEL_COUNT; ++other) m_packs[other].SetMuteByte(0, mute);
        m_packs[org::SND_MASTER].SetMuteByte(0, mute);
        m_packs[org::SND_MASTER].SetMuteByte(1, mute);
        return;
    }
    m_packs[channel].SetMuteByte(0, m_packs[org::SND_MASTER].IsMuted());
    m_packs[channel].SetMuteByte(1, mute);
}

// Listing a pair twice has no effect, which is why removal can stop at the first match. Removing
// the last pair clears only the pending flag; the active flag stays set so that the next
// UpdateSoundWait still runs and reports the end.
bool CSptSound::WaitSound(int channel, int number, bool wait)
{
    if (wait) {
        bool listed = false;
        for (org::CListPos<SOUND_WAIT> pos = m_waits.GetHeadPosition(); pos.IsValid() && !listed; pos.Next()) {
            listed = pos.node->value.channel == channel && pos.node->value.number == number;
        }
        if (!listed) m_waits.AddTail(SOUND_WAIT{channel, number});
        m_waitPending = true;
        m_waitActive = true;
        return true;
    }
    for (org::CListPos<SOUND_WAIT> pos = m_waits.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        if (pos.node->value.channel == channel && pos.node->value.number == number) {
            m_waits.RemoveAt(pos);
            break;
        }
    }
    if (m_waits.IsEmpty()) m_waitPending = false;
    return true;
}

void CSptSound::RemoveSoundWait(int channel)
{
    for (org::CListPos<SOUND_WAIT> pos = m_waits.GetHeadPosition(); pos.IsValid();) {
        if (pos.node->value.channel == channel) {
            pos = m_waits.RemoveAt(pos);
        } else {
            pos.Next();
        }
    }
    if (m_waits.IsEmpty()) m_waitPending = false;
}

// The check runs first because it may clear the pending flag, which then decides both the active
// flag and what the application is told.
void CSptSound::UpdateSoundWait()
{
    ISptHost* host = Host();
    if (!m_waitActive) {
        if (host != nullptr) host->SetSoundWait(false);
        return;
    }
    CheckSoundWait();
    m_waitActive = m_waitPending;
    if (host != nullptr) host->SetSoundWait(m_waitPending);
}

void CSptSound::CheckSoundWait()
{
    for (org::CListPos<SOUND_WAIT> pos = m_waits.GetHeadPosition(); pos.IsValid();) {
        // Copied because RemoveAt destroys the node while the entry is still needed below.
        const SOUND_WAIT entry = pos.node->value;
        ISound* sound = IsChannel(entry.channel) ? m_packs[entry.channel].Get(entry.number) : nullptr;
        if (sound != nullptr && sound->IsPlaying()) {
            pos.Next();
            continue;
        }
        pos = m_waits.RemoveAt(pos);
        if (sound != nullptr) {
            // It has ended: its slot is freed for the next sound.
            m_packs[entry.channel].Take(entry.number);
            sound->Stop(kDefaultStopFadeMs);
            GiveBack(sound);
        }
    }
    // Skipping ends the wait even while listed sounds are playing, which also gets the script past
    // a looping sound.
    if (m_waits.IsEmpty() || IsSkip()) m_waitPending = false;
}

}  // namespace kuv
