// The contract of the sound decoder library ("Sound.so"). The engine loads the library at run
// time, looks up two exports, CreateSndDec and DeleteSndDec, and calls the decoder object through
// its table of virtual operations. Any library that keeps this contract may take our place.
//
// Calling order: CreateSndDec(file) -> ISndDec::Open(file, open, close) -> GetFormat / GetSize
// -> any number of Seek and Read -> DeleteSndDec. A null decoder means "not a format this library
// knows"; a false Open means the file is damaged or unusable.
//
// The library knows nothing of the engine's file classes: the engine hands over its game-data
// file through the small ISndFile interface below (an adapter around its own file object).
#pragma once

#include <cstdint>

// Format tag of integer PCM.
constexpr uint16_t kSndDecFormatPcm = 1;

// The wave format of the decoded data, laid out like the classic 16-byte PCM wave format record.
// Our decoder always delivers 16-bit signed little-endian samples, channels interleaved.
struct SNDDEC_WAVEFORMAT {
    uint16_t formatTag;        // kSndDecFormatPcm
    uint16_t channels;         // 1 or 2
    uint32_t samplesPerSec;    // frames per second
    uint32_t avgBytesPerSec;   // samplesPerSec x blockAlign
    uint16_t blockAlign;       // bytes of one frame: channels x bitsPerSample / 8
    uint16_t bitsPerSample;    // 16
};
static_assert(sizeof(SNDDEC_WAVEFORMAT) == 16, "the record is stored and compared as 16 bytes");

// Largest game-data file a decoder accepts (the compressed bytes are kept in memory).
constexpr uint32_t kSndDecMaxFileBytes = 256u * 1024 * 1024;
// Highest sample rate accepted; higher rates are refused by Open.
constexpr uint32_t kSndDecMaxRate = 384000;

// A game-data file as the decoder reads it. Owned by the caller; never deleted through this
// interface.
class ISndFile {
public:
    // Reads up to count bytes at the current position; returns the bytes read (0 at the end or
    // on failure).
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Moves to a byte position from the start of the file; false (nothing moved) when position
    // is beyond the end or the file cannot seek.
    virtual bool SeekTo(uint32_t position) = 0;
    // Size of the file in bytes.
    virtual uint32_t GetLength() = 0;

protected:
    ~ISndFile() = default;
};

// What the engine hands to Open for any further file a decoder may need: open a file by its
// logical name (CP932, '\'-separated) for reading, or null; close a file opened so.
using SndDecOpenProc = ISndFile* (*)(const char* fileName);
using SndDecCloseProc = void (*)(ISndFile* file);

// One decoder of one file. Not safe for use by several threads at once; the caller serialises.
// The five operations below are the whole table, in this order; the destructor is not part of it
// (decoders are freed with DeleteSndDec).
class ISndDec {
public:
    // Reads the file and prepares decoding. The decoder copies the file's bytes, so the caller
    // may close the file as soon as Open returns; our decoder needs no further file and ignores
    // the callbacks (they may be null). False for damaged, empty or unsupported data (more than
    // two channels, channels or rate that change inside the file, a rate over kSndDecMaxRate, a
    // file over kSndDecMaxFileBytes, decoded data over 4 GiB); the decoder then stays unopened.
    // A second Open on an opened decoder is refused.
    virtual bool Open(ISndFile* file, SndDecOpenProc open, SndDecCloseProc close) = 0;

    // Moves the read position to a byte offset of the decoded data, rounded down to a whole
    // frame. Offsets up to and including GetSize() are accepted (GetSize() means "at the end");
    // a larger offset is refused: false, and the position stays where it was.
    virtual bool Seek(uint32_t position) = 0;

    // Decodes up to bytes bytes (rounded down to whole frames) into buffer and returns the bytes
    // written. Without loop, the result is short at the end of the data and 0 once there. With
    // loop, decoding wraps to the start as often as needed to fill the request. Returns 0 before
    // Open. A damaged stretch inside the data is skipped; data that cannot be decoded any further
    // ends the read (even with loop), so a call never runs forever.
    virtual uint32_t Read(void* buffer, uint32_t bytes, bool loop) = 0;

    // The format of the decoded data; null before a successful Open. Valid while the decoder
    // lives.
    virtual const SNDDEC_WAVEFORMAT* GetFormat() = 0;

    // Total bytes of decoded data (frames x blockAlign); 0 before Open. A file whose last pages
    // are cut off may decode to fewer bytes than this.
    virtual uint32_t GetSize() = 0;

protected:
    ~ISndDec() = default;
};

#define SNDDEC_EXPORT __attribute__((visibility("default")))

// A decoder for the file when its first bytes are an Ogg page ("OggS"), else null. Reads the
// file's first four bytes and moves back to its start. Null for a null file.
extern "C" SNDDEC_EXPORT ISndDec* CreateSndDec(ISndFile* file);
// Frees a decoder from CreateSndDec; null is allowed.
extern "C" SNDDEC_EXPORT void DeleteSndDec(ISndDec* decoder);

// The exports as the loader hands them out (dlsym), and their names.
using CreateSndDecProc = ISndDec* (*)(ISndFile* file);
using DeleteSndDecProc = void (*)(ISndDec* decoder);
constexpr const char kCreateSndDecName[] = "CreateSndDec";
constexpr const char kDeleteSndDecName[] = "DeleteSndDec";
