/*
 * Keeps raw sound pointers in a growable array indexed by sound number and passes volume and mute
 * on to the sounds in it. Put and Take only move pointers, so the caller must deal with what they
 * hand back, while ReleaseAll deletes through the manager, which must therefore outlive a pack
 * that still holds sounds.
 */
#include "engine/script/SndPack.h"

#include <new>

#include "engine/sound/DxSound.h"

namespace kuv {

CSndPack::CSndPack(CDxSound* manager) : m_manager(manager) {}

CSndPack::~CSndPack()
{
    ReleaseAll();
}

ISound* CSndPack::Get(int number) const
{
    if (number < 0 || number >= GetCount()) return nullptr;
    return m_sounds[static_cast<size_t>(number)];
}

bool CSndPack::Put(int number, ISound* sound, ISound*& previous)
{
    previous = nullptr;
    if (number < 0 || number >= kMaxSounds) return false;
    // The gap is filled with null: storing number 5 in an empty pack makes six slots, 0 to 4
    // empty.
    if (number >= GetCount()) {
        try {
            m_sounds.resize(static_cast<size_t>(number) + 1, nullptr);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    previous = m_sounds[static_cast<size_t>(number)];
    m_sounds[static_cast<size_t>(number)] = sound;
    return true;
}

ISound* CSndPack::Take(int number)
{
    if (number < 0 || number >= GetCount()) return nullptr;
    ISound* sound = m_sounds[static_cast<size_t>(number)];
    m_sounds[static_cast<size_t>(number)] = nullptr;
    return sound;
}

void CSndPack::ReleaseAll()
{
    for (ISound*& sound : m_sounds) {
        if (sound != nullptr && m_manager != nullptr) m_manager->Delete(sound);
        sound = nullptr;
    }
    m_sounds.clear();
}

void CSndPack::SetVolume(uint16_t volume)
{
    m_volume = volume;
    for (ISound* sound : m_sounds) {
        if (sound != nullptr) sound->SetVolume(volume);
    }
}

void CSndPack::SetMuteByte(int index, bool mute)
{
    if (index != 0 && index != 1) return;
    m_mute[index] = mute ? 1 : 0;
    // Sounds get the combined state, so clearing one byte leaves them muted while the other is
    // set.
    for (ISound* sound : m_sounds) {
        if (sound != nullptr) sound->SetMute(IsMuted());
    }
}

}  // namespace kuv
