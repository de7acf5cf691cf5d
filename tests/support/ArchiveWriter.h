// A small writer of resource archives for tests and for packing the sample game; not part of
// the engine. It writes the layout the engine reads (engine/ResourceArchive.h) with a cipher of
// its own, so the reader is checked against an independent implementation. PlainImage gives the
// bytes before enciphering, so tests can damage single fields and encipher the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ArchiveEntrySpec {
    std::string name;   // CP932, may hold '\'
    std::string bytes;
    bool absent = false;   // stored with data size 0 (and data offset 0)
};

class ArchiveWriter {
public:
    // Field offsets of the layout, for tests that damage an image.
    static constexpr size_t kKeyOffset = 3;
    static constexpr size_t kCipherStart = 14;
    static constexpr size_t kHeaderSize = 36;
    static constexpr size_t kTableOffsetField = kCipherStart + 16;
    static constexpr size_t kCountField = kCipherStart + 32;
    static constexpr size_t kTableStart = kCipherStart + kHeaderSize;   // where this writer puts it
    static constexpr size_t kEntrySize = 276;
    static constexpr size_t kNameField = 263;

    // storedKey: the archive's own 8-byte key (mixed with the build's key string on use).
    explicit ArchiveWriter(const std::string& storedKey = "\x13\x57\x9B\xDF\x02\x46\x8A\xCE");

    void Add(const std::string& name, const std::string& bytes);
    void AddAbsent(const std::string& name);
    void Add(const ArchiveEntrySpec& entry);

    // File offset of entry i's table record.
    static size_t EntryOffset(size_t index) { return kTableStart + index * kEntrySize; }

    // The whole archive before enciphering: header, table, then the data of each entry in order.
    std::string PlainImage() const;
    // Enciphers (or deciphers) an image in place with the key stored in it.
    static void Encipher(std::string& image);
    // PlainImage, enciphered.
    std::string Build() const;
    // Writes Build() to a file given by its host path (UTF-8); false when that fails.
    bool WriteTo(const std::string& hostPath) const;

    // Little-endian field access for damaging images.
    static void PutU32(std::string& image, size_t offset, uint32_t value);
    static uint32_t GetU32(const std::string& image, size_t offset);

private:
    std::string m_key;
    std::vector<ArchiveEntrySpec> m_entries;
};

}  // namespace testsupport
