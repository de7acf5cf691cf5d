// CSndPack: one sound channel of the script control: numbered sound slots, the volume applied to
// them and two mute bytes (byte 0 the master's mute, byte 1 the channel's own). Sounds belong to
// the sound manager; a pack gives every sound it holds back when it is destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ErrCode.h"

namespace kuv {

class CDxSound;
class ISound;

class CSndPack : public org::CErrCode {
public:
    // Sound numbers 0 .. kMaxSounds - 1 are accepted; scripts number a handful per channel.
    static constexpr int kMaxSounds = 1000;

    explicit CSndPack(CDxSound* manager);
    ~CSndPack() override;

    // The manager sounds are given back to; only changed while the pack is empty.
    void SetManager(CDxSound* manager) { m_manager = manager; }
    CDxSound* GetManager() const { return m_manager; }

    // The sound at number; null for an empty slot or a number outside the slots.
    ISound* Get(int number) const;
    // Slots there are (the highest number filled so far, plus one).
    int GetCount() const { return static_cast<int>(m_sounds.size()); }
    // Stores sound at number, growing the slots as needed, and hands back what was there.
    // False (nothing changed) for a number outside 0 .. kMaxSounds - 1 or no memory.
    bool Put(int number, ISound* sound, ISound*& previous);
    // Empties the slot and hands back its sound (null when none).
    ISound* Take(int number);
    // Gives every sound back to the manager and empties the slots.
    void ReleaseAll();

    // The volume (0-499) and mute state given to every sound of the channel, now and when added.
    uint16_t GetVolume() const { return m_volume; }
    void SetVolume(uint16_t volume);
    // Byte 0 or 1; a sound of the channel is muted when either is set.
    uint8_t GetMute(int index) const { return index == 0 || index == 1 ? m_mute[index] : 0; }
    void SetMuteByte(int index, bool mute);
    bool IsMuted() const { return m_mute[0] != 0 || m_mute[1] != 0; }

    // Whether sounds of the channel may stream (handed to the manager's New).
    uint8_t GetStream() const { return m_stream; }
    void SetStream(bool stream) { m_stream = stream ? 1 : 0; }

private:
    CDxSound* m_manager;
    std::vector<ISound*> m_sounds;
    uint16_t m_volume = 0;
    uint8_t m_mute[2] = {0, 0};
    uint8_t m_stream = 1;
};

}  // namespace kuv
