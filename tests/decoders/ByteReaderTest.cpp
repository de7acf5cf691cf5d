/*
 * Pins down how CByteReader reads little-endian values and how it fails. Each test stands the
 * reader on a small array, moves or reads, then checks the value and Ok(). The rule behind the
 * failure tests is that one bad step makes the reader fail for good, so later calls return false
 * or zero.
 */
#include "decoders/graphic/ByteReader.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

using grpdec::CByteReader;

// Holds "BM", then 0x1234, 0x12345678 and -2 in little-endian order: 2 + 2 + 4 + 4 = 12 bytes. The
// offsets and remaining counts in the tests depend on this layout.
const uint8_t kBytes[] = {0x42, 0x4D, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};

TEST(ByteReaderTest, ReadsLittleEndianValuesInOrder)
{
    CByteReader reader(kBytes, sizeof kBytes);
    EXPECT_TRUE(reader.Expect("BM", 2));
    EXPECT_EQ(reader.U16(), 0x1234);
    EXPECT_EQ(reader.U32(), 0x12345678u);
    EXPECT_EQ(reader.I32(), -2);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Remaining(), 0u);

    ASSERT_TRUE(reader.Seek(4));
    EXPECT_EQ(reader.U8(), 0x78);
    ASSERT_TRUE(reader.Seek(8));
    EXPECT_EQ(reader.U32(), 0xFFFFFFFEu);
}

TEST(ByteReaderTest, ExtremeSignedValues)
{
    const uint8_t bytes[] = {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F};
    CByteReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.I32(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reader.I32(), std::numeric_limits<int32_t>::max());
}

TEST(ByteReaderTest, ReadPastTheEndFailsAndStaysFailed)
{
    CByteReader reader(kBytes, sizeof kBytes);
    ASSERT_TRUE(reader.Seek(10));
    EXPECT_EQ(reader.U32(), 0u);   // only two bytes left
    EXPECT_FALSE(reader.Ok());
    // A later read that would fit still fails: a parser checks Ok() once at the end.
    EXPECT_FALSE(reader.Seek(0));
    EXPECT_EQ(reader.U8(), 0u);
    EXPECT_FALSE(reader.Ok());
    // Two bytes were still unread, yet a failed reader reports nothing left.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReaderTest, HugeCountsAndOffsetsCannotWrap)
{
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture.
        bool (*step)(CByteReader&);
    } cases[] = {
        {"skip max", [](CByteReader& r) { return r.Skip(std::numeric_limits<uint64_t>::max()); }},
        {"skip just past", [](CByteReader& r) { return r.Skip(sizeof kBytes - 4 + 1); }},
        {"seek past end", [](CByteReader& r) { return r.Seek(sizeof kBytes + 1); }},
        {"seek max", [](CByteReader& r) { return r.Seek(std::numeric_limits<uint64_t>::max()); }},
        {"signature mismatch", [](CByteReader& r) { return r.Expect("PNG", 3); }},
        {"signature longer than data",
         [](CByteReader& r) { return r.Expect("\x78\x56\x34\x12\xFE\xFF\xFF\xFF\x00", 9); }},
    };
    for (const auto& c : cases) {
        CByteReader reader(kBytes, sizeof kBytes);
        // Starting at 4 makes wrapping visible: 4 plus the largest uint64_t wraps to 3, which
        // would look like a valid position. It also leaves 8 bytes, so skipping 9 is one too many.
        ASSERT_TRUE(reader.Skip(4));
        EXPECT_FALSE(c.step(reader)) << c.name;
        EXPECT_FALSE(reader.Ok()) << c.name;
    }

    CByteReader atEnd(kBytes, sizeof kBytes);
    EXPECT_TRUE(atEnd.Seek(sizeof kBytes));   // the end itself is a valid place to stand
    EXPECT_TRUE(atEnd.Skip(0));
}

TEST(ByteReaderTest, NullDataIsEmpty)
{
    CByteReader reader(nullptr, 100);
    // The stated size of 100 is dropped when there is no data.
    EXPECT_EQ(reader.Size(), 0u);
    EXPECT_EQ(reader.U8(), 0u);
    EXPECT_FALSE(reader.Ok());
}

}  // namespace
