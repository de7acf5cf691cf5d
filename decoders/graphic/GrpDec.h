// The contract of the image decoder library ("Graphic.so"), shared by the engine and the setup
// program. Both load the library at run time, look up one export, GetGrpDec, and call the decoder
// object it returns through its table of virtual operations. Any library that keeps this contract
// may take the place of ours.
//
// Calling order: GetGrpDec(data, length) -> IGrpDec::GetInfo -> the caller allocates
// height x width x 4 bytes -> IGrpDec::Decode into that memory. A null decoder or a false result
// means the image cannot be loaded.
//
// Limits: images wider or higher than kGrpDecMaxSide pixels, or whose decoded pixels would need
// more than kGrpDecMaxPixelBytes, are refused (GetInfo and Decode return false). Every size is
// computed in 64 bits, so no header value can overflow it.
#pragma once

#include <cstdint>

// Largest accepted width and height, in pixels.
constexpr int32_t kGrpDecMaxSide = 16384;
// Largest accepted decoded size, width x height x 4 bytes (256 MiB, e.g. 8192 x 8192).
constexpr uint64_t kGrpDecMaxPixelBytes = 256ull * 1024 * 1024;

// What GetInfo reports. Callers read only the first two 32-bit values (height, then width) and
// must pass a whole record: GetInfo writes all of it. The rest is reserved and written as zero.
struct GRPDEC_INFO {
    int32_t height;   // pixels, > 0
    int32_t width;    // pixels, > 0
    int32_t reserved[6];
};

// A decoder for one image format. Decoders are owned by the library and hold no state: callers
// never release them, and any number of threads may use one decoder at the same time. The two
// operations below are the whole table, in this order; the destructor is not part of it.
class IGrpDec {
public:
    // Reads the picture's size from the whole file's bytes. On success fills *info and returns
    // true; on failure (not this format, corrupt header, size over the limits, null arguments)
    // returns false and leaves *info as it was.
    virtual bool GetInfo(const void* data, uint32_t length, GRPDEC_INFO* info) = 0;

    // Decodes the whole file into width x height pixels of 4 bytes each, in the order blue,
    // green, red, alpha, rows from the top down without gaps (row pitch = width x 4). Only the
    // first width x height x 4 bytes of the memory are written. Opaque formats get alpha 255.
    // Returns false without writing anything when the header is bad or pixelBytes is smaller than
    // width x height x 4. Returns false when the pixel data turns out to be corrupt; the memory
    // may then hold part of the picture, but nothing is ever written past pixelBytes.
    virtual bool Decode(void* pixels, uint32_t pixelBytes, const void* data, uint32_t length) = 0;

protected:
    // Not virtual and not public: a decoder is never deleted through this interface.
    ~IGrpDec() = default;
};

#define GRPDEC_EXPORT __attribute__((visibility("default")))

// The library's one export: the decoder for the format of the given bytes (PNG by its signature,
// BMP by "BM"), or null when no decoder knows them. Only the format's signature is checked here;
// GetInfo checks the rest.
extern "C" GRPDEC_EXPORT IGrpDec* GetGrpDec(const void* data, uint32_t length);

// The export as the loader hands it out (dlsym), and its name.
using GetGrpDecProc = IGrpDec* (*)(const void* data, uint32_t length);
constexpr const char kGetGrpDecName[] = "GetGrpDec";
