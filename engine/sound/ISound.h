// ISound: one playable sound, made and given back only through the sound manager (CDxSound).
// Volume is an index 0-499 (SoundVolume.h); fade times are milliseconds.
#pragma once

#include <cstdint>

#include "engine/data/GameFile.h"
#include "foundation/ErrCode.h"

namespace kuv {

// Error codes of a sound (org::CErrCode).
enum : int32_t {
    SOUND_ERR_NO_DECODER = 1,        // the decoder library is not bound or refused the file
    SOUND_ERR_OPEN = 2,              // the decoder could not open the file
    SOUND_ERR_NO_BUFFER = 3,         // play without a buffer
    SOUND_ERR_BAD_FORMAT = 6,        // the decoded format cannot be played
    SOUND_ERR_BUFFER_TOO_SMALL = 7,  // no sound data (or less than one frame)
    SOUND_ERR_OUT_OF_MEMORY = 13,    // the buffer could not be had
    SOUND_ERR_FADE = 17,             // a fade was asked for but the sound's fade thread does not run
};

// Fade states.
enum : int { SOUND_FADE_NONE = 0, SOUND_FADE_OUT = 1, SOUND_FADE_IN = 2 };

class ISound : public org::CErrCode {
public:
    // Decodes the file (null: false without a code) into a new buffer that holds the whole
    // sound, or, when stream is set and the sound is longer than eight seconds, an eight-second
    // ring refilled while it plays. A playing sound is stopped first.
    virtual bool Load(IFile* file, bool stream) = 0;
    // Starts from the beginning (a sound already playing restarts), fading in over fadeInMs
    // (0: at once). loop repeats the sound (for a two-part sound: the loop part) until stopped.
    // False, with a code, when the sound cannot be played.
    virtual bool Play(uint32_t fadeInMs, bool loop) = 0;
    // Stops at once (0) or fades out over fadeOutMs and then stops. False without a buffer.
    virtual bool Stop(uint32_t fadeOutMs) = 0;
    // True when there is a buffer; nothing else happens.
    virtual bool Pause(bool pause) = 0;
    virtual void SetMute(bool mute) = 0;
    // Stored as a 16-bit value; indexes above 499 play at 499.
    virtual void SetVolume(int volume) = 0;
    virtual bool IsPlaying() const = 0;
    // A byte nothing in the engine sets; kept for callers that store it.
    virtual uint8_t GetFlag() const = 0;
    virtual uint8_t IsMute() const = 0;
    // The loop flag of the last Play.
    virtual uint8_t IsLoop() const = 0;
    virtual uint16_t GetVolume() const = 0;
    // The file of a one-part sound; "" for a two-part one.
    virtual const char* GetName() const = 0;
    virtual const char* GetIntroName() const = 0;
    virtual const char* GetLoopName() const = 0;
    // SOUND_FADE_NONE, SOUND_FADE_OUT or SOUND_FADE_IN.
    virtual int GetFadeState() const = 0;
};

}  // namespace kuv
