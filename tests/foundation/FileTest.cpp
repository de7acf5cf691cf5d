/*
 * Checks CFile and CFile_LibC: open modes, seeking, reading, writing, sizes and what is left after
 * a failed call. Each test has its own temporary folder. The tested classes get logical names,
 * while the folder object writes and reads the same files directly, so the contents are judged
 * without the code under test. Files written by a test are closed or flushed before that, as bytes
 * may still sit in a buffer. A failed open leaves the object closed, and a refused seek leaves the
 * position alone.
 */
#include "foundation/File.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/HostPath.h"
#include "tests/support/TempDir.h"

namespace {

using org::CFile;
using org::CFile_LibC;

class FileTest : public ::testing::Test {
protected:
    // Works for files that do not exist too, which the tests of creating and of missing files rely
    // on.
    std::string Name(const char* relative) const { return dir.LogicalOf(relative); }

    testsupport::TempDir dir;
};

TEST_F(FileTest, OpenModes)
{
    struct Case {
        int mode;
        bool exists;      // "hello" is there before the open
        bool opens;
        uint32_t size;    // GetSize right after the open
        const char* after;  // contents after the open and close; null: no file
    };
    // Both writing modes create a missing file and empty an existing one, so "hello" has size 0
    // even under kOpenReadWrite. A value that is none of the three modes is refused and changes
    // nothing on disk: "hello" stays, and no file appears.
    const std::vector<Case> cases = {
        {org::kOpenRead, true, true, 5, "hello"},
        {org::kOpenRead, false, false, 0, nullptr},
        {org::kOpenWrite, true, true, 0, ""},
        {org::kOpenWrite, false, true, 0, ""},
        {org::kOpenReadWrite, true, true, 0, ""},
        {org::kOpenReadWrite, false, true, 0, ""},
        {3, true, false, 0, "hello"},
        {3, false, false, 0, nullptr},
        {0, true, false, 0, "hello"},
        {8, false, false, 0, nullptr},
        {-1, true, false, 0, "hello"},
    };
    // Gives each row a file of its own, so no row sees what an earlier one left behind.
    int index = 0;
    for (const Case& c : cases) {
        const std::string relative = "f" + std::to_string(index++) + ".bin";
        if (c.exists) dir.WriteHostFile(relative, "hello");
        const std::string name = Name(relative.c_str());
        CFile file;
        EXPECT_EQ(file.Open(name.c_str(), c.mode), c.opens) << relative << " mode " << c.mode;
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(file.GetSize(), c.size) << relative;
        if (c.opens) {
            EXPECT_STREQ(file.GetFileName(), name.c_str());
        }
        file.Close();
        EXPECT_EQ(plat::FileExists(name.c_str()), c.after != nullptr) << relative;
        if (c.after != nullptr) {
            EXPECT_EQ(dir.ReadHostFile(relative), c.after) << relative;
        }
    }
}

TEST_F(FileTest, NamesAreLogicalNames)
{
    dir.WriteHostFile(u8"データ/Bg01.bin", "picture");
    CFile file;
    // The name differs from the file on disk in its separator and in letter case and must still
    // find it.
    ASSERT_TRUE(file.Open(Name("データ\\BG01.BIN").c_str(), org::kOpenRead));
    EXPECT_EQ(file.GetSize(), 7u);
    // The file is open at this point, so the null name also shows that a failed open closes what
    // was open before.
    EXPECT_FALSE(file.Open(nullptr, org::kOpenRead));
    EXPECT_FALSE(file.IsOpen()) << "a failed open leaves the file closed";
}

// The kind test runs before the real open; it must not touch the file in any mode.
TEST_F(FileTest, TheKindProbeNeitherCreatesNorTruncates)
{
    // With no kinds the loops below would pass without testing anything.
    ASSERT_GE(org::g_FileKindCount, 1u);
    dir.WriteHostFile("keep.bin", "precious");
    const std::string existing = Name("keep.bin");
    const std::string missing = Name("missing.bin");
    for (int mode : {org::kOpenRead, org::kOpenWrite, org::kOpenReadWrite, 3}) {
        for (size_t i = 0; i < org::g_FileKindCount; ++i) {
            const bool accepted = org::g_FileKinds[i].CanOpen(existing.c_str(), mode);
            EXPECT_EQ(accepted, mode != 3) << "mode " << mode;
            // The answer for a missing file is not checked; what counts is that asking does not
            // create it.
            org::g_FileKinds[i].CanOpen(missing.c_str(), mode);
        }
        EXPECT_EQ(dir.ReadHostFile("keep.bin"), "precious") << "mode " << mode;
        EXPECT_FALSE(plat::FileExists(missing.c_str())) << "mode " << mode;
    }
}

TEST_F(FileTest, AFailedWriteOpenLeavesTheFileOnTheWayAlone)
{
    // "keep.bin\x.bin" cannot be created because keep.bin is a file, not a folder.
    dir.WriteHostFile("keep.bin", "precious");
    CFile file;
    // Both modes create or empty files, so either could damage the file that stands in the way.
    for (int mode : {org::kOpenWrite, org::kOpenReadWrite}) {
        EXPECT_FALSE(file.Open(Name("keep.bin\\x.bin").c_str(), mode));
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(dir.ReadHostFile("keep.bin"), "precious");
}

TEST_F(FileTest, ReopeningClosesTheFirstFile)
{
    dir.WriteHostFile("b.bin", "second");
    CFile file;
    // Left open on purpose: the second Open has to close it and so write out its buffered bytes.
    ASSERT_TRUE(file.Open(Name("a.bin").c_str(), org::kOpenWrite));
    EXPECT_EQ(file.Write("first", 5), 5u);
    ASSERT_TRUE(file.Open(Name("b.bin").c_str(), org::kOpenRead));
    EXPECT_EQ(dir.ReadHostFile("a.bin"), "first") << "closed, so its bytes reached the disk";
    EXPECT_STREQ(file.GetFileName(), Name("b.bin").c_str());
    char bytes[8] = {};
    EXPECT_EQ(file.Read(bytes, 8), 6u);
    EXPECT_EQ(std::string(bytes, 6), "second");

    // A failed reopen still closes what was open.
    EXPECT_FALSE(file.Open(Name("none.bin").c_str(), org::kOpenRead));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, ClosedFilesGiveNeutralResults)
{
    CFile_LibC stream;
    ASSERT_TRUE(stream.Open(Name("c.bin").c_str(), org::kOpenWrite));
    EXPECT_EQ(stream.Write("abc", 3), 3u);
    stream.Close();
    stream.Close();   // a second close must not close the stream again
    char byte = 0;
    // Each method must notice the closed state itself, because the stdio functions may not be
    // called with a null or closed FILE.
    EXPECT_EQ(stream.Seek(0, org::kSeekBegin), 0u);
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_EQ(stream.Flush(), -1);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetFileSize(nullptr), 0u);
    EXPECT_EQ(dir.ReadHostFile("c.bin"), "abc");

    CFile file;
    EXPECT_EQ(file.Seek(0, org::kSeekBegin), 0u);
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.Flush(), -1) << "nothing was flushed, so it is not reported as done";
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetFileName(), nullptr);
    file.Close();
}

// The size is the larger of the old size and the end of the last write. Two bytes at 1 end at 3,
// inside 5; one byte at 10 ends at 11.
TEST_F(FileTest, SizeFollowsWritesThatExtendTheFile)
{
    for (int mode : {org::kOpenWrite, org::kOpenReadWrite}) {
        CFile file;
        ASSERT_TRUE(file.Open(Name("grow.bin").c_str(), mode));
        EXPECT_EQ(file.Write("hello", 5), 5u);
        EXPECT_EQ(file.GetSize(), 5u);
        EXPECT_EQ(file.Seek(1, org::kSeekBegin), 1u);
        EXPECT_EQ(file.Write("EL", 2), 2u);
        EXPECT_EQ(file.GetSize(), 5u) << "overwriting inside does not grow";
        EXPECT_EQ(file.Seek(10, org::kSeekBegin), 10u);
        EXPECT_EQ(file.GetSize(), 5u) << "seeking alone does not grow";
        EXPECT_EQ(file.Write("!", 1), 1u);
        EXPECT_EQ(file.GetSize(), 11u);
        EXPECT_EQ(file.Seek(0, org::kSeekEnd), 11u);
        file.Close();
        // The gap from 5 to 9 reads as zeros. The length 11 is given because the string would
        // otherwise end at the first zero.
        EXPECT_EQ(dir.ReadHostFile("grow.bin"), std::string("hELlo\0\0\0\0\0!", 11));
    }
}

// C requires a seek or flush between a write and a following read on one stream, and a seek
// between a read and a following write unless the read hit the end. The test makes no such call,
// so CFile has to do it.
TEST_F(FileTest, UpdateModeSwitchesBetweenReadingAndWriting)
{
    CFile file;
    ASSERT_TRUE(file.Open(Name("rw.bin").c_str(), org::kOpenReadWrite));
    EXPECT_EQ(file.Write("hello", 5), 5u);
    EXPECT_EQ(file.Seek(0, org::kSeekBegin), 0u);
    char bytes[8] = {};
    EXPECT_EQ(file.Read(bytes, 2), 2u);
    EXPECT_EQ(file.Write("XY", 2), 2u) << "a write right after a read";
    // Two bytes read and two written put the position at 4, so "hello" is now "heXYo" and just the
    // 'o' is left to read.
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_EQ(file.Read(bytes, 8), 1u) << "a read right after a write";
    EXPECT_EQ(bytes[0], 'o');
    // The file is still open, so the flush is what brings the bytes to disk for the check below.
    EXPECT_EQ(file.Flush(), 0);
    EXPECT_EQ(dir.ReadHostFile("rw.bin"), "heXYo");
}

TEST_F(FileTest, SeekOrigins)
{
    dir.WriteHostFile("ten.bin", "0123456789");
    CFile_LibC stream;
    ASSERT_TRUE(stream.Open(Name("ten.bin").c_str(), org::kOpenRead));
    struct Step {
        int32_t offset;
        int origin;
        // A successful seek to the start also returns 0, so the result alone does not show a
        // refusal; the position is compared as well.
        uint32_t result;     // 0 for a refused seek
        uint32_t position;   // Tell afterwards
    };
    // Each step starts where the one before ended. From 6, going back 7 gives -1 and is refused,
    // as is 10 - 11 from the end. A target past the end, 20, is accepted, and a read there gives
    // 0.
    const std::vector<Step> steps = {
        {3, org::kSeekBegin, 3, 3},    {2, org::kSeekCurrent, 5, 5}, {-4, org::kSeekEnd, 6, 6},
        {1, 3, 0, 6},                  {1, -1, 0, 6},                {-1, org::kSeekBegin, 0, 6},
        {-7, org::kSeekCurrent, 0, 6}, {-11, org::kSeekEnd, 0, 6},   {0, org::kSeekEnd, 10, 10},
        {20, org::kSeekBegin, 20, 20},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(stream.Seek(step.offset, step.origin), step.result)
            << "offset " << step.offset << " origin " << step.origin;
        EXPECT_EQ(stream.Tell(), step.position);
    }
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0u) << "past the end";
    EXPECT_EQ(stream.Seek(-1, org::kSeekEnd), 9u);
    EXPECT_EQ(stream.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, '9');
}

TEST_F(FileTest, NoPositionOrSizePastFourGigabytes)
{
    const uint32_t last = UINT32_MAX - 1;   // the last position a byte can be written at
    CFile file;
    ASSERT_TRUE(file.Open(Name("big.bin").c_str(), org::kOpenWrite));
    // An offset is a signed 32-bit value, so the position is reached in two steps: 2 * (2^31 - 1)
    // = 2^32 - 2. Seeking writes nothing, so the bytes skipped take almost no disk space where the
    // file system supports sparse files.
    ASSERT_EQ(file.Seek(INT32_MAX, org::kSeekBegin), uint32_t{INT32_MAX});
    ASSERT_EQ(file.Seek(INT32_MAX, org::kSeekCurrent), last);
    EXPECT_EQ(file.Seek(2, org::kSeekCurrent), 0u) << "2^32 has no 32-bit position";
    EXPECT_EQ(file.Tell(), last) << "a refused seek stays put";
    EXPECT_EQ(file.Write("abc", 3), 1u) << "cut at 4 GiB - 1";
    EXPECT_EQ(file.GetSize(), UINT32_MAX);
    // The position now equals UINT32_MAX, the largest size that fits, so there is no room for even
    // one byte.
    EXPECT_EQ(file.Write("c", 1), 0u);
    EXPECT_EQ(file.GetSize(), UINT32_MAX);
    file.Close();

    ASSERT_TRUE(file.Open(Name("big.bin").c_str(), org::kOpenRead));
    EXPECT_EQ(file.GetSize(), UINT32_MAX);
    char byte = 0;
    EXPECT_EQ(file.Seek(-1, org::kSeekEnd), last);
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'a');
    file.Close();

    // One byte more: the size would wrap, so the file is refused. Made sparse with stdio.
    FILE* raw = plat::OpenFile(Name("big.bin").c_str(), "r+b");
    ASSERT_NE(raw, nullptr);
    // The end lies at 2^32 - 1, more than a 32-bit long can hold, so fseeko with its off_t is used
    // and not fseek.
    ASSERT_EQ(fseeko(raw, 0, SEEK_END), 0);
    ASSERT_EQ(std::fputc('b', raw), 'b');
    ASSERT_EQ(std::fclose(raw), 0);
    // The size is now 2^32, which would become 0 in 32 bits and look like an empty file.
    EXPECT_FALSE(file.Open(Name("big.bin").c_str(), org::kOpenRead));
    EXPECT_FALSE(file.IsOpen());

    CFile_LibC stream;
    EXPECT_FALSE(stream.Open(Name("big.bin").c_str(), org::kOpenRead));
    raw = plat::OpenFile(Name("big.bin").c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    // GetFileSize measures the FILE it is given, so it works although the stream itself is closed;
    // the test still has to close that FILE.
    EXPECT_EQ(stream.GetFileSize(raw), 0u) << "a size that does not fit is no size";
    std::fclose(raw);
}

}  // namespace
