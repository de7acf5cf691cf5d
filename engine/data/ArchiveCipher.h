// The cipher of resource archives (".dat"): every byte stored at a file offset p >= 14 is the
// plain byte XOR K[(p - 14) mod 8], where the mixed key K is the archive's own 8-byte key (stored
// in plain at offset 3) XOR the archive key string of the build (BuildSettings.h). Since the key
// index depends only on the absolute file position, any range can be deciphered on its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kuv {

constexpr uint32_t kArchiveKeyLength = 8;
// First file offset that is enciphered; bytes before it (the archive key among them) are plain.
constexpr uint32_t kArchiveCipherStart = 14;

struct ArchiveKey {
    uint8_t bytes[kArchiveKeyLength] = {};
};

// The mixed key of an archive whose stored key is the 8 bytes at storedKey.
ArchiveKey MixArchiveKey(const uint8_t* storedKey);

// Deciphers (or enciphers: XOR is its own inverse) count bytes in place that are stored at file
// offset fileOffset and after. Bytes before kArchiveCipherStart are plain and stay as they are.
// Works 8 bytes at a time with the key turned to the position, so it runs near memory speed.
void DecipherArchiveBytes(void* data, size_t count, uint64_t fileOffset, const ArchiveKey& key);

}  // namespace kuv
