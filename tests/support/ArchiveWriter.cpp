/*
 * Collects entries in order and lays them out as one string: header, table of fixed-size records,
 * then the data. Build makes the plain image and enciphers it in place, and WriteTo stores that
 * result. Offsets written into the image count from kCipherStart, not from the start of the file.
 */
#include "tests/support/ArchiveWriter.h"

#include <fstream>
#include <stdexcept>

#include "engine/BuildSettings.h"

namespace testsupport {

ArchiveWriter::ArchiveWriter(const std::string& storedKey) : m_key(storedKey)
{
    // PlainImage replaces exactly 8 bytes with the key; another length would shift every field
    // behind it.
    if (m_key.size() != 8) throw std::invalid_argument("an archive key has 8 bytes");
}

void ArchiveWriter::Add(const std::string& name, const std::string& bytes)
{
    m_entries.push_back(ArchiveEntrySpec{name, bytes, false});
}

void ArchiveWriter::AddAbsent(const std::string& name)
{
    m_entries.push_back(ArchiveEntrySpec{name, std::string(), true});
}

void ArchiveWriter::Add(const ArchiveEntrySpec& entry)
{
    m_entries.push_back(entry);
}

void ArchiveWriter::PutU32(std::string& image, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) image.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t ArchiveWriter::GetU32(const std::string& image, size_t offset)
{
    uint32_t value = 0;
    // Going through unsigned char keeps a byte such as 0x80 from being sign-extended over the
    // higher bytes.
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(image.at(offset + i))) << (8 * i);
    return value;
}

std::string ArchiveWriter::PlainImage() const
{
    std::string image(kTableStart + m_entries.size() * kEntrySize, '\0');
    image.replace(0, 3, "KUV");
    image.replace(kKeyOffset, 8, m_key);
    // The explicit length is needed because the literal would otherwise end at its first zero.
    image.replace(11, 3, "\0\0\0", 3);
    image.replace(kCipherStart, 7, "ARCHIVE");
    PutU32(image, kTableOffsetField, static_cast<uint32_t>(kTableStart - kCipherStart));
    PutU32(image, kCountField, static_cast<uint32_t>(m_entries.size()));

    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ArchiveEntrySpec& entry = m_entries[i];
        // A name of at most 262 bytes leaves at least one zero after it in its field.
        if (entry.name.size() >= kNameField) throw std::invalid_argument("entry name too long");
        const size_t record = EntryOffset(i);
        image.replace(record + 1, entry.name.size(), entry.name);
        if (entry.absent) continue;
        // The image's size before the append is where this entry's data starts: with a single
        // entry, 50 + 276 = 326, stored as 312.
        PutU32(image, record + 264, static_cast<uint32_t>(image.size() - kCipherStart));
        PutU32(image, record + 268, static_cast<uint32_t>(entry.bytes.size()));
        image += entry.bytes;
    }
    return image;
}

void ArchiveWriter::Encipher(std::string& image)
{
    if (image.size() < kCipherStart) return;
    unsigned char key[8];
    for (size_t i = 0; i < 8; ++i) {
        key[i] = static_cast<unsigned char>(image[kKeyOffset + i]) ^
                 static_cast<unsigned char>(kArchiveKeyString[i]);
    }
    // The key lies before kCipherStart and stays readable, so a second call with the same XOR
    // restores the plain image.
    for (size_t p = kCipherStart; p < image.size(); ++p)
        image[p] = static_cast<char>(static_cast<unsigned char>(image[p]) ^ key[(p - kCipherStart) % 8]);
}

std::string ArchiveWriter::Build() const
{
    std::string image = PlainImage();
    Encipher(image);
    return image;
}

bool ArchiveWriter::WriteTo(const std::string& hostPath) const
{
    const std::string image = Build();
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Flushing first brings out errors of buffered writes; a failed open also ends up as false
    // here.
    return static_cast<bool>(out.flush());
}

}  // namespace testsupport
