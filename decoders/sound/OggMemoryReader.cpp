/*
 * Copies a whole sound file into memory and serves it to vorbisfile through callbacks that act
 * like stdio. Load comes first: it fills m_bytes and rewinds m_position. Each callback then gets
 * the reader back as its source pointer, so the object must stay in place while vorbisfile uses
 * it. ReadFn and SeekFn keep m_position within the size of m_bytes, so the count of bytes left
 * cannot wrap.
 */
#include "decoders/sound/OggMemoryReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "decoders/sound/SndDec.h"

namespace snddec {

bool COggMemoryReader::Load(ISndFile* file)
{
    m_bytes.clear();
    m_position = 0;
    if (file == nullptr) return false;
    const uint32_t length = file->GetLength();
    // The length is checked before the resize, so an oversized file costs no allocation.
    if (length == 0 || length > kSndDecMaxFileBytes || !file->SeekTo(0)) return false;

    m_bytes.resize(length);
    uint32_t done = 0;
    while (done < length) {
        const uint32_t got = file->Read(m_bytes.data() + done, length - done);
        // Short reads are normal and the loop continues after them. A 0 would repeat forever, and
        // a count above the request would carry done past length.
        if (got == 0 || got > length - done) break;
        done += got;
    }
    if (done != length) {
        m_bytes.clear();
        return false;
    }
    return true;
}

ov_callbacks COggMemoryReader::Callbacks()
{
    ov_callbacks callbacks;
    callbacks.read_func = &COggMemoryReader::ReadFn;
    callbacks.seek_func = &COggMemoryReader::SeekFn;
    callbacks.close_func = nullptr;
    callbacks.tell_func = &COggMemoryReader::TellFn;
    return callbacks;
}

size_t COggMemoryReader::ReadFn(void* ptr, size_t size, size_t count, void* source)
{
    auto* self = static_cast<COggMemoryReader*>(source);
    if (size == 0 || count == 0) return 0;
    const uint64_t left = self->m_bytes.size() - self->m_position;
    // Whole items only, as fread does; count is capped first so size x count cannot overflow.
    const uint64_t items = std::min<uint64_t>(count, left / size);
    // With 10 bytes left, size 4 and count 5, items is 2 and bytes is 8; the last 2 bytes stay
    // unread.
    const uint64_t bytes = items * size;
    if (bytes != 0) std::memcpy(ptr, self->m_bytes.data() + self->m_position, bytes);
    self->m_position += bytes;
    return static_cast<size_t>(items);
}

int COggMemoryReader::SeekFn(void* source, ogg_int64_t offset, int whence)
{
    auto* self = static_cast<COggMemoryReader*>(source);
    int64_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(self->m_position); break;
    case SEEK_END: base = static_cast<int64_t>(self->m_bytes.size()); break;
    default: return -1;
    }
    // Both terms are at most 2^32 in size or an int64 from vorbisfile: check before adding.
    const int64_t size = static_cast<int64_t>(self->m_bytes.size());
    // With 100 bytes and the position at 30, SEEK_CUR accepts offsets from -30 to 70. The end
    // itself is allowed, and a refused seek leaves the position alone.
    if (offset < -base || offset > size - base) return -1;
    self->m_position = static_cast<uint64_t>(base + offset);
    return 0;
}

long COggMemoryReader::TellFn(void* source)
{
    // Load caps the file at kSndDecMaxFileBytes, so the position fits even a 32-bit long.
    return static_cast<long>(static_cast<COggMemoryReader*>(source)->m_position);
}

}  // namespace snddec
