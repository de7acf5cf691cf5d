/*
 * Checks the archive streams: one over a fixed block, one in growing memory, one over a CFile, and
 * the CArchive that holds such a stream. The block tests mostly run over the digits of kTen, where
 * a byte read back names its own offset, so a reported position can be checked against the real
 * one. Ownership is seen through a stream that counts its destructions. The file tests work on a
 * temporary file with the same digits, written anew before each test.
 */
#include "foundation/Archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using org::CArchive;
using org::CArchiveBuffer;
using org::CArchiveFile2;
using org::CFile;

// The array has 11 bytes with its terminator; the tests pass 10 to keep the terminator out of the
// stream.
constexpr char kTen[] = "0123456789";

TEST(ArchiveBufferTest, AStreamReadToItsEndCanSeekBackAndReadAgain)
{
    CArchiveBuffer stream(static_cast<const void*>(kTen), 10);
    char bytes[16] = {};
    EXPECT_EQ(stream.Read(bytes, 10), 10u);
    EXPECT_EQ(std::string(bytes, 10), kTen);
    // The end is a matter of position, 10 of 10, not of a failed read: IsEOF is already true
    // before the read that gives 0.
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.GetPosition(), 10u);
    EXPECT_EQ(stream.Read(bytes, 1), 0u);
    EXPECT_EQ(stream.GetLength(), 10u);

    EXPECT_EQ(stream.Seek(0, org::kSeekBegin), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_FALSE(stream.IsEOF());
    EXPECT_EQ(stream.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "0123");

    // At the end a relative seek still works.
    stream.Seek(0, org::kSeekEnd);
    EXPECT_EQ(stream.Seek(-3, org::kSeekCurrent), 7u);
    EXPECT_EQ(stream.Read(bytes, 16), 3u) << "a read is cut at the end of the block";
    EXPECT_EQ(std::string(bytes, 3), "789");
}

// A target outside the block is moved to the nearer edge and the seek still succeeds. An unknown
// origin leaves the position where it was.
TEST(ArchiveBufferTest, SeekMovesInsideTheBlockAndClampsOutsideIt)
{
    struct Case {
        uint32_t start;
        int32_t offset;
        int origin;
        uint32_t expected;
    };
    // Worked rows: 5 + 20 = 25 is cut to 10, and -1 from the start becomes 0 instead of staying at
    // 4. Origins 3 and -1 keep the start position. The row 9 + INT32_MAX has a sum that does not
    // fit in an int32_t, so it must be computed wider or checked first to end at 10.
    const std::vector<Case> cases = {
        {0, -4, org::kSeekEnd, 6},        {0, 3, org::kSeekBegin, 3},
        {3, 2, org::kSeekCurrent, 5},     {7, -7, org::kSeekCurrent, 0},
        {5, 20, org::kSeekCurrent, 10},   {5, -20, org::kSeekCurrent, 0},
        {0, 11, org::kSeekBegin, 10},     {4, -1, org::kSeekBegin, 0},
        {0, 5, org::kSeekEnd, 10},        {0, -11, org::kSeekEnd, 0},
        {4, 2, 3, 4},                     {4, 2, -1, 4},
        {10, 0, 3, 10},                   {9, INT32_MAX, org::kSeekCurrent, 10},
        {1, INT32_MIN, org::kSeekCurrent, 0}, {0, INT32_MIN, org::kSeekEnd, 0},
    };
    for (const Case& c : cases) {
        CArchiveBuffer stream(static_cast<const void*>(kTen), 10);
        // An ASSERT, because the relative rows mean nothing from a wrong start.
        ASSERT_EQ(stream.Seek(static_cast<int32_t>(c.start), org::kSeekBegin), c.start);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected)
            << "start " << c.start << " offset " << c.offset << " origin " << c.origin;
        EXPECT_EQ(stream.GetPosition(), c.expected);
        char byte = 0;
        // The byte read shows that the position really moved and was not just reported. Position
        // 10 has no byte, so there the read must give 0.
        if (c.expected < 10) {
            EXPECT_EQ(stream.Read(&byte, 1), 1u);
            EXPECT_EQ(byte, kTen[c.expected]);
        } else {
            EXPECT_EQ(stream.Read(&byte, 1), 0u);
        }
    }
}

TEST(ArchiveBufferTest, WritesStayInsideTheBlock)
{
    char block[8];
    std::memset(block, '.', sizeof block);
    // The stream is told of 6 of the 8 bytes; the two dots behind them would show a write past its
    // limit.
    CArchiveBuffer stream(block, 6);
    EXPECT_EQ(stream.Write("abcd", 4), 4u);
    EXPECT_EQ(stream.Write("xyz", 3), 2u) << "cut at the end of the block";
    EXPECT_EQ(stream.Write("q", 1), 0u);
    EXPECT_EQ(std::string(block, 8), "abcdxy..");
    EXPECT_EQ(stream.GetLength(), 6u) << "the block never grows";

    EXPECT_EQ(stream.Seek(1, org::kSeekBegin), 1u);
    EXPECT_EQ(stream.Write("BC", 2), 2u);
    // A null source counts as nothing written, so the position must stay at 3 and not move on by
    // 2.
    EXPECT_EQ(stream.Write(nullptr, 2), 0u);
    EXPECT_EQ(stream.GetPosition(), 3u);
    EXPECT_EQ(std::string(block, 8), "aBCdxy..");

    char copy[6];
    stream.Seek(0, org::kSeekBegin);
    // The same holds for a null target: the full read below gets all six bytes only because the
    // position is still 0.
    EXPECT_EQ(stream.Read(nullptr, 6), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(stream.Read(copy, 6), 6u);
    EXPECT_EQ(std::string(copy, 6), "aBCdxy");
}

// The const void* pointer given to the constructor is what makes the stream read-only. A refused
// write does not move the position, so the read still gets all four bytes.
TEST(ArchiveBufferTest, AConstBlockIsReadOnly)
{
    const char block[4] = {'w', 'x', 'y', 'z'};
    CArchiveBuffer stream(static_cast<const void*>(block), 4);
    EXPECT_EQ(stream.Write("ab", 2), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    char bytes[4];
    EXPECT_EQ(stream.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "wxyz");
}

// A null block has length 0 whatever length is passed with it, here 100. With length 0 the start
// is also the end, so IsEOF is true at once and a seek to 5 is cut to 0.
TEST(ArchiveBufferTest, ANullOrEmptyBlockTransfersNothing)
{
    char bytes[4] = {};
    char empty[1] = {};
    CArchiveBuffer nullStream(static_cast<void*>(nullptr), 100);
    CArchiveBuffer emptyStream(empty, 0);
    for (CArchiveBuffer* stream : {&nullStream, &emptyStream}) {
        EXPECT_TRUE(stream->IsEOF());
        EXPECT_EQ(stream->GetLength(), 0u);
        EXPECT_EQ(stream->Seek(5, org::kSeekBegin), 0u);
        EXPECT_EQ(stream->GetPosition(), 0u);
        EXPECT_EQ(stream->Read(bytes, 4), 0u);
        EXPECT_EQ(stream->Write("ab", 2), 0u);
    }
}

// A stream that counts its own destruction, to see what the archive owns.
class CountedStream : public CArchiveBuffer {
public:
    explicit CountedStream(int& destroyed) : CArchiveBuffer(static_cast<const void*>(kTen), 10),
                                             m_destroyed(destroyed) {}
    // The override compiles only if the base destructor is virtual, which deletion through a base
    // pointer needs in order to count here.
    ~CountedStream() override { ++m_destroyed; }

private:
    // A reference to the test's own counter, since the stream is gone by the time the count is
    // read. The counter must outlive the stream.
    int& m_destroyed;
};

// The length is the larger of the old length and the end of the write: from position 1, four bytes
// end at 5, so the length goes from 4 to 5. Seeks are limited to that length; two before the end
// is 3, which leaves 2 of the 8 bytes asked for.
TEST(ArchiveMemoryTest, GrowsOnWritesOverwritesInPlaceAndReadsBack)
{
    org::CArchiveMemory stream;
    EXPECT_EQ(stream.Write("abcd", 4), 4u);
    EXPECT_EQ(stream.Seek(1, org::kSeekBegin), 1u);
    EXPECT_EQ(stream.Write("XYZW", 4), 4u);   // overwrites two bytes, appends two
    EXPECT_EQ(stream.GetBytes(), "aXYZW");
    EXPECT_EQ(stream.Seek(100, org::kSeekBegin), 5u);   // clamped to what was written
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.Seek(-2, org::kSeekEnd), 3u);
    char out[8] = {};
    EXPECT_EQ(stream.Read(out, 8), 2u);
    EXPECT_EQ(std::string(out, 2), "ZW");
    EXPECT_EQ(stream.Write(nullptr, 3), 0u);
}

TEST(ArchiveTest, OwnsItsStreamAndItsName)
{
    // Lives outside the inner scope so that it can be read after the archive is destroyed.
    int destroyed = 0;
    {
        CArchive archive(std::make_unique<CountedStream>(destroyed), "ArchiveBuffer");
        EXPECT_STREQ(archive.GetName().GetBuffer(), "ArchiveBuffer");
        ASSERT_NE(archive.GetStream(), nullptr);
        EXPECT_EQ(archive->GetLength(), 10u);

        archive.Attach(std::make_unique<CountedStream>(destroyed));
        EXPECT_EQ(destroyed, 1) << "attaching deletes the stream held before";
        archive.Close();
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(archive.GetStream(), nullptr);
        // The second Close finds no stream, so nothing is deleted twice and the count stays at 2.
        archive.Close();
        EXPECT_EQ(destroyed, 2);

        // A closed archive can take a new stream. This one is left attached for the destructor to
        // delete.
        archive.Attach(std::make_unique<CountedStream>(destroyed));
        archive.SetName(nullptr);
        EXPECT_TRUE(archive.GetName().IsNull());
    }
    EXPECT_EQ(destroyed, 3) << "destruction deletes the stream";
}

class ArchiveFile2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteHostFile("data.bin", kTen);
        name = dir.LogicalOf("data.bin");
    }

    testsupport::TempDir dir;
    std::string name;
};

// Covers two ways to have no file: a null pointer, and a CFile that was not opened.
TEST_F(ArchiveFile2Test, WithoutAFileEverythingIsZero)
{
    CFile closed;
    CArchiveFile2 none(nullptr);
    CArchiveFile2 unopened(&closed);
    char bytes[4];
    EXPECT_TRUE(none.IsEOF());
    EXPECT_EQ(none.Seek(3, org::kSeekBegin), 0u);
    EXPECT_EQ(none.GetPosition(), 0u);
    EXPECT_EQ(none.Read(bytes, 4), 0u);
    EXPECT_EQ(none.Write("ab", 2), 0u);
    EXPECT_EQ(none.GetLength(), 0u);
    // A closed CFile gives 0 for everything as well.
    EXPECT_EQ(unopened.Read(bytes, 4), 0u);
    EXPECT_EQ(unopened.Seek(3, org::kSeekBegin), 0u);
    EXPECT_EQ(unopened.GetLength(), 0u);
}

// Unlike the block stream, this one does not clamp: when the file refuses a seek, the unchanged
// position is returned.
TEST_F(ArchiveFile2Test, ForwardsToTheFileAndIgnoresUnknownOrigins)
{
    CFile file;
    ASSERT_TRUE(file.Open(name.c_str(), org::kOpenRead));
    CArchiveFile2 stream(&file);
    EXPECT_FALSE(stream.IsEOF());
    EXPECT_EQ(stream.GetLength(), 10u);

    struct Step {
        int32_t offset;
        int origin;
        uint32_t expected;
    };
    // The steps run on one stream, each from where the last one ended: 3, 3 + 2 = 5, 10 - 4 = 6.
    // The last three are refused and stay at 6.
    const std::vector<Step> steps = {
        {3, org::kSeekBegin, 3}, {2, org::kSeekCurrent, 5}, {-4, org::kSeekEnd, 6},
        {1, 3, 6},               {-2, 7, 6},               {-1, org::kSeekBegin, 6},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(stream.Seek(step.offset, step.origin), step.expected)
            << "offset " << step.offset << " origin " << step.origin;
        EXPECT_EQ(file.Tell(), step.expected);
    }

    char bytes[8] = {};
    EXPECT_EQ(stream.Read(bytes, 8), 4u);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_FALSE(stream.IsEOF()) << "the end test looks at the file, not the position";
    EXPECT_EQ(stream.GetPosition(), 10u);
}

TEST_F(ArchiveFile2Test, WritesReachTheFile)
{
    CFile file;
    // Opening for writing empties the file, so the ten digits are gone and the length after the
    // write is 5, not 10.
    ASSERT_TRUE(file.Open(name.c_str(), org::kOpenWrite));
    {
        // The archive owns the CArchiveFile2, which merely points to the file, so the file has to
        // outlive the archive.
        CArchive archive(std::make_unique<CArchiveFile2>(&file), name.c_str());
        EXPECT_EQ(archive->Write("saved", 5), 5u);
        EXPECT_EQ(archive->GetLength(), 5u);
    }
    EXPECT_TRUE(file.IsOpen()) << "the archive does not own the file";
    file.Close();
    EXPECT_EQ(dir.ReadHostFile("data.bin"), "saved");
}

}  // namespace
