/*
 * Checks file access through a window, a range of bytes inside a larger file, and the variant that
 * also deciphers what it reads. Open fixes the window's start and length; after that seeks are
 * clamped to it, and reads and writes are cut at its end. The files are filled with a computed
 * pattern, so the expected bytes of a read follow from its position alone. For deciphering, a slow
 * rule applied byte by byte builds the stored bytes, and the engine's result is compared with it
 * or with the plain text.
 */
#include "engine/data/ConFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/ArchiveCipher.h"
#include "engine/data/FileCtrl.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace {

using kuv::CConFile;
using kuv::CDecFile;

std::string Pattern(size_t length)
{
    std::string bytes(length, '\0');
    // 37 is odd, so any 256 bytes in a row are all different and the pattern repeats only after
    // that. A read shifted by fewer than 256 bytes therefore shows up.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return bytes;
}

TEST(ConFileTest, SeeksStayInsideTheWindowAndUnknownOriginsFail)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("data.bin", Pattern(300));
    CConFile file;
    ASSERT_TRUE(file.Open(dir.LogicalOf("data.bin").c_str(), kuv::CFileCtrl::kOpenRead, 100, 50));
    EXPECT_EQ(file.GetLength(), 50u);
    EXPECT_EQ(file.GetPosition(), 0u);

    // As the cases show, origin 2 counts from the window's start, 1 from its end and 0 from the
    // current position, which is not the numbering of the C library's SEEK_ constants. Seek
    // returns a position in the whole file, GetPosition one in the window: 110 and 10 for the
    // first case.
    struct Case {
        int32_t offset;
        int origin;
        uint32_t result;     // absolute position, or kSeekFailed
        uint32_t position;   // relative position afterwards
    };
    const std::vector<Case> cases = {
        {10, 2, 110, 10},      {-5, 2, 100, 0},       // before the start: clamped
        {60, 2, 150, 50},      {0, 1, 150, 50},       // past the end: clamped
        {-10, 1, 140, 40},     {10, 1, 150, 50},      {-15, 0, 135, 35},
        {5, 0, 140, 40},       {-1000, 0, 100, 0},    {7, 0, 107, 7},
        {3, 3, CConFile::kSeekFailed, 7},             // unknown origins leave the position
        {3, -1, CConFile::kSeekFailed, 7},
        {INT32_MAX, 0, 150, 50}, {INT32_MIN, 0, 100, 0},
    };
    // The cases run in order on one file, and those with origin 0 start from where the previous
    // case ended: -15 from 50 gives 35, then 5 more gives 40. INT32_MAX from 7 must be clamped,
    // not overflow.
    for (const Case& c : cases) {
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.result) << c.offset << " origin " << c.origin;
        EXPECT_EQ(file.GetPosition(), c.position) << c.offset << " origin " << c.origin;
    }
    EXPECT_EQ(file.SeekToEnd(), 150u);
    EXPECT_EQ(file.SeekToBegin(), 100u);
}

TEST(ConFileTest, ReadsNeverLeaveTheWindow)
{
    testsupport::TempDir dir;
    const std::string bytes = Pattern(300);
    dir.WriteHostFile("data.bin", bytes);
    CConFile file;
    ASSERT_TRUE(file.Open(dir.LogicalOf("data.bin").c_str(), kuv::CFileCtrl::kOpenRead, 100, 50));

    char buffer[400];
    ASSERT_EQ(file.Read(buffer, sizeof buffer), 50u);   // cut at the window's end
    EXPECT_EQ(std::string(buffer, 50), bytes.substr(100, 50));
    EXPECT_EQ(file.Read(buffer, 1), 0u);                 // at the end
    file.Seek(1000, 2);
    EXPECT_EQ(file.Read(buffer, 10), 0u);                // a seek past the end reads nothing
    file.Seek(-1000, 2);
    ASSERT_EQ(file.Read(buffer, 4), 4u);                 // a seek before the start reads the start
    EXPECT_EQ(std::string(buffer, 4), bytes.substr(100, 4));
    // Three bytes before the window's end, at 100 + 50 - 3 = 147 in the file, so only 3 of the 10
    // bytes asked for are left.
    file.Seek(-3, 1);
    ASSERT_EQ(file.Read(buffer, 10), 3u);
    EXPECT_EQ(std::string(buffer, 3), bytes.substr(147, 3));
    EXPECT_EQ(file.Read(nullptr, 10), 0u);
}

TEST(ConFileTest, MixedSmallAndLargeReadsFollowTheModel)
{
    // Small reads are served from a read-ahead block and large ones straight from the system;
    // any mix of them and of seeks must give the window's bytes in order.
    testsupport::TempDir dir;
    const std::string bytes = Pattern(40000);
    dir.WriteHostFile("data.bin", bytes);
    // The window ends at 31001 in a file of 40000 bytes, so a read that went too far would find
    // real bytes there and return too many.
    const uint32_t base = 1001;
    const uint32_t size = 30000;
    CConFile file;
    ASSERT_TRUE(file.Open(dir.LogicalOf("data.bin").c_str(), kuv::CFileCtrl::kOpenRead, base, size));

    struct Step {
        int32_t seekTo;    // relative to the window's start; -1 keeps the position
        uint32_t count;
    };
    const std::vector<Step> steps = {
        {-1, 10},   {-1, 20000}, {-1, 5},    {3, 7},      {-1, 8190}, {-1, 8192},  {100, 1},
        {-1, 9000}, {29990, 4},  {-1, 100},  {29000, 8000}, {0, 30001}, {12345, 3}, {-1, 16384},
    };
    uint64_t model = 0;
    std::vector<char> buffer(40000);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.seekTo >= 0) {
            file.Seek(step.seekTo, 2);
            model = static_cast<uint64_t>(step.seekTo);
        }
        // model is the expected position in the window and never exceeds size, so the subtraction
        // cannot wrap. After 4 bytes at 29990 it is 29994, and the next step asks for 100 but gets
        // 6.
        const uint64_t expected = std::min<uint64_t>(step.count, size - model);
        ASSERT_EQ(file.Read(buffer.data(), step.count), expected) << "step " << i;
        EXPECT_EQ(std::string(buffer.data(), expected), bytes.substr(base + model, expected)) << "step " << i;
        model += expected;
        EXPECT_EQ(file.GetPosition(), model) << "step " << i;
    }
}

TEST(ConFileTest, OpenRefusesWindowsOutsideTheFileAndMissingFiles)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("data.bin", Pattern(100));
    const std::string name = dir.LogicalOf("data.bin");
    CConFile file;
    // 90 + 10 ends exactly at the file's 100 bytes and is allowed; one byte more is refused, and
    // so is a start of 101 even with length 0.
    EXPECT_TRUE(file.Open(name.c_str(), 0, 90, 10));
    EXPECT_FALSE(file.Open(name.c_str(), 0, 90, 11));
    EXPECT_FALSE(file.Open(name.c_str(), 0, 101, 0));
    EXPECT_FALSE(file.Open(name.c_str(), 0, UINT32_MAX, UINT32_MAX));
    EXPECT_FALSE(file.Open(dir.LogicalOf("missing.bin").c_str(), 0));
    // The first Open succeeded, so this also shows that a failed Open does not keep the file
    // opened before.
    EXPECT_FALSE(file.IsOpen());
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Seek(0, 2), CConFile::kSeekFailed);
}

TEST(ConFileTest, WriteReportsWhatWasWritten)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("save.bin", "0123456789");
    const std::string name = dir.LogicalOf("save.bin");
    {
        CConFile readOnly;
        ASSERT_TRUE(readOnly.Open(name.c_str(), kuv::CFileCtrl::kOpenRead));
        EXPECT_EQ(readOnly.Write("abc", 3), 0u);
    }
    {
        CConFile update;
        ASSERT_TRUE(update.Open(name.c_str(), kuv::CFileCtrl::kOpenReadWrite));
        char buffer[4];
        // This small read may fetch more than 4 bytes from the system. The write that follows must
        // still start at position 4, not where the system stopped reading.
        ASSERT_EQ(update.Read(buffer, 4), 4u);
        EXPECT_EQ(update.Write("abcdefgh", 8), 8u);      // runs past the old end and grows the file
        EXPECT_EQ(update.GetLength(), 12u);
        EXPECT_EQ(update.GetPosition(), 12u);
        // Goes back over both old and new bytes: "23" was there before and "ab" was just written,
        // so the read must not serve bytes fetched before the write.
        update.Seek(2, 2);
        ASSERT_EQ(update.Read(buffer, 4), 4u);
        EXPECT_EQ(std::string(buffer, 4), "23ab");
    }
    EXPECT_EQ(dir.ReadHostFile("save.bin"), "0123abcdefgh");
    {
        // A window inside a larger file is never written beyond its end.
        CConFile window;
        ASSERT_TRUE(window.Open(name.c_str(), kuv::CFileCtrl::kOpenReadWrite, 2, 3));
        // The window covers bytes 2 to 4, so XYZ fits and W is dropped. Only the file opened
        // whole, above, could grow.
        EXPECT_EQ(window.Write("XYZW", 4), 3u);
        EXPECT_EQ(window.Write("V", 1), 0u);
    }
    EXPECT_EQ(dir.ReadHostFile("save.bin"), "01XYZbcdefgh");

    // A disk that takes only part: the count is what the system took, not what was asked.
    CConFile full;
    ASSERT_TRUE(full.Open(name.c_str(), kuv::CFileCtrl::kOpenReadWrite));
    // Origin 1 is the end, so writing starts at byte 12; with the limit of 16 bytes only 4 more
    // fit.
    full.Seek(0, 1);
    const std::string block(65536, 'x');
    // Declared last, so the limit is lifted before the file object is destroyed.
    testsupport::ScopedFileSizeLimit limit(16);
    ASSERT_TRUE(limit.Ok());
    EXPECT_EQ(full.Write(block.data(), static_cast<uint32_t>(block.size())), 4u);
}

TEST(ConFileTest, NamesAreKeptPerClass)
{
    CConFile plain;
    EXPECT_STREQ(plain.GetFileName(), "");
    plain.SetFileName("a\\b.png");
    EXPECT_STREQ(plain.GetFileName(), "a\\b.png");
    CDecFile entry;
    kuv::IFile& asFile = entry;
    // The name is set through one base class and read through another; both must reach the same
    // string, and the backslash stays as it is.
    static_cast<CConFile&>(entry).SetFileName("virtual\\name");
    EXPECT_STREQ(asFile.GetFileName(), "virtual\\name");
}

// Enciphers plain bytes as they would be stored at fileOffset, one byte at a time: the
// reference for the fast loop.
std::string EncipherSlowly(std::string bytes, uint64_t fileOffset, const kuv::ArchiveKey& key)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The key byte depends on the place in the file, not in the buffer: 9 bytes after
        // kArchiveCipherStart it is key byte 1. Bytes before the start stay plain. XOR undoes
        // itself, so the same rule enciphers and deciphers.
        const uint64_t p = fileOffset + i;
        if (p >= kuv::kArchiveCipherStart)
            bytes[i] = static_cast<char>(bytes[i] ^ key.bytes[(p - kuv::kArchiveCipherStart) % 8]);
    }
    return bytes;
}

kuv::ArchiveKey TestKey()
{
    // All eight bytes differ, so a key index that is off gives wrong bytes.
    kuv::ArchiveKey key;
    const uint8_t bytes[8] = {0x01, 0x80, 0x7F, 0xFE, 0x55, 0xAA, 0x10, 0xC3};
    for (int i = 0; i < 8; ++i) key.bytes[i] = bytes[i];
    return key;
}

TEST(ConFileTest, DecipheringMatchesTheByteRuleForEveryOffsetAndLength)
{
    const kuv::ArchiveKey key = TestKey();
    const std::string plain = Pattern(200);
    // The last offset is 16 bytes below 2^32, so the lengths from 31 up run past it and positions
    // must be counted in 64 bits.
    for (uint64_t offset : {0ull, 5ull, 13ull, 14ull, 15ull, 21ull, 22ull, 1000003ull, 0xFFFFFFF0ull}) {
        for (size_t start = 0; start < 9; ++start) {          // unaligned buffers too
            for (size_t length : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 100u, 191u}) {
                std::string data = plain.substr(start, length);
                kuv::DecipherArchiveBytes(&data[0], data.size(), offset, key);
                EXPECT_EQ(data, EncipherSlowly(plain.substr(start, length), offset, key))
                    << "offset " << offset << " start " << start << " length " << length;
            }
        }
    }
}

TEST(ConFileTest, DecFileReadsOfAnySizeInAnyOrderGiveThePlainBytes)
{
    testsupport::TempDir dir;
    const kuv::ArchiveKey key = TestKey();
    const uint32_t base = 14 + 3;   // an odd start, so key indices do not line up with the window
    const std::string plain = Pattern(1001);
    // Other bytes lie on both sides of the entry, so a read that leaves the window would bring in
    // text that is not in plain.
    std::string disk = Pattern(base) + EncipherSlowly(plain, base, key) + "tail of the next entry";
    dir.WriteHostFile("pack.dat", disk);

    CDecFile file;
    ASSERT_TRUE(file.Open(dir.LogicalOf("pack.dat").c_str(), kuv::CFileCtrl::kOpenRead, base, 1001));
    // A key of the wrong length is refused; the full 8 bytes are needed.
    EXPECT_FALSE(file.SetKey(key.bytes, 7));
    ASSERT_TRUE(file.SetKey(key.bytes, 8));

    std::string whole(2000, '\0');
    ASSERT_EQ(file.Read(&whole[0], 2000), 1001u);
    whole.resize(1001);
    EXPECT_EQ(whole, plain);

    // The same bytes in odd-sized pieces.
    file.SeekToBegin();
    std::string pieces;
    // The sizes run 2, 4, up to 60, then 1, 3, 5 and so on, at most 61, so they fit the buffer.
    // After 994 bytes the read of 17 is cut to the last 7.
    for (uint32_t size = 1; pieces.size() < plain.size(); size += 2) {
        char buffer[64];
        const uint32_t got = file.Read(buffer, size % 61 + 1);
        // Stops the test if nothing is read; pieces would stop growing and the loop would never
        // end.
        ASSERT_GT(got, 0u);
        pieces.append(buffer, got);
    }
    EXPECT_EQ(pieces, plain);

    // The last bytes in two calls of odd sizes, and reads out of order.
    struct Piece {
        int32_t offset;
        uint32_t count;
    };
    // 995 + 7 passes the entry's 1001 bytes, so 6 come back, and the last piece gets 1 of its 3.
    for (const Piece& piece : std::vector<Piece>{{990, 5}, {995, 7}, {3, 13}, {500, 9}, {0, 1}, {1000, 3}}) {
        file.Seek(piece.offset, 2);
        std::string buffer(piece.count, '\0');
        const uint32_t got = file.Read(&buffer[0], piece.count);
        buffer.resize(got);
        EXPECT_EQ(buffer, plain.substr(static_cast<size_t>(piece.offset), got)) << piece.offset;
    }
    char byte = 0;
    EXPECT_EQ(file.Read(nullptr, 5), 0u);
    // Moves away from the ends first, so a read of no bytes that still moved the position would
    // show.
    file.Seek(10, 2);
    EXPECT_EQ(file.Read(&byte, 0), 0u);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.Write("x", 1), 0u);   // entries are read-only
}

}  // namespace
