#include "engine/data/ArchiveCipher.h"

#include <cstring>

#include "engine/BuildSettings.h"

namespace kuv {

static_assert(sizeof kArchiveKeyString == kArchiveKeyLength + 1,
              "the archive key string holds exactly 8 characters");

ArchiveKey MixArchiveKey(const uint8_t* storedKey)
{
    ArchiveKey key;
    for (uint32_t i = 0; i < kArchiveKeyLength; ++i) {
        key.bytes[i] = static_cast<uint8_t>(storedKey[i] ^ static_cast<uint8_t>(kArchiveKeyString[i]));
    }
    return key;
}

void DecipherArchiveBytes(void* data, size_t count, uint64_t fileOffset, const ArchiveKey& key)
{
    auto* bytes = static_cast<uint8_t*>(data);
    if (bytes == nullptr || count == 0) return;
    if (fileOffset < kArchiveCipherStart) {
        const uint64_t plain = kArchiveCipherStart - fileOffset;
        if (plain >= count) return;
        bytes += plain;
        count -= static_cast<size_t>(plain);
        fileOffset = kArchiveCipherStart;
    }

    // The key turned so that its byte j belongs to the position of data byte j; every later block
    // of 8 bytes starts at the same key index again.
    const size_t start = static_cast<size_t>((fileOffset - kArchiveCipherStart) % kArchiveKeyLength);
    uint8_t turned[kArchiveKeyLength];
    for (size_t j = 0; j < kArchiveKeyLength; ++j) turned[j] = key.bytes[(start + j) % kArchiveKeyLength];
    uint64_t word;
    std::memcpy(&word, turned, sizeof word);

    size_t i = 0;
    // Four words per step; memcpy keeps unaligned buffers legal and compiles to plain moves.
    for (; i + 32 <= count; i += 32) {
        uint64_t block[4];
        std::memcpy(block, bytes + i, sizeof block);
        block[0] ^= word;
        block[1] ^= word;
        block[2] ^= word;
        block[3] ^= word;
        std::memcpy(bytes + i, block, sizeof block);
    }
    for (; i + 8 <= count; i += 8) {
        uint64_t value;
        std::memcpy(&value, bytes + i, sizeof value);
        value ^= word;
        std::memcpy(bytes + i, &value, sizeof value);
    }
    for (; i < count; ++i) bytes[i] ^= turned[i % kArchiveKeyLength];
}

}  // namespace kuv
