// The compressed bytes of one Ogg file in memory, read by vorbisfile through its callbacks.
#pragma once

#include <cstdint>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

class ISndFile;

namespace snddec {

class COggMemoryReader {
public:
    // Copies the whole file (from its start) into memory. False for a null, empty or too large
    // file, or when the file yields fewer bytes than its length.
    bool Load(ISndFile* file);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    // Callbacks for ov_open_callbacks, with this reader as the data source. The reader owns the
    // bytes, so there is no close callback.
    static ov_callbacks Callbacks();

private:
    static size_t ReadFn(void* ptr, size_t size, size_t count, void* source);
    static int SeekFn(void* source, ogg_int64_t offset, int whence);
    static long TellFn(void* source);

    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
};

}  // namespace snddec
