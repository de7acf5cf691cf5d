/*
 * Runs inst::MD5_ArchiveHex over an in-memory input and holds its digest, byte count and progress
 * against known values. MemoryInput plays the archive: the digest code pulls bytes through Read,
 * while the input watches the same DigestProgress and cancel flag that the digest code was given.
 * That shared state lets a test see how far the progress stood at each read, and raise a cancel or
 * an error in the middle of the run. The expected digests come from the md5sum program, run on a
 * file with the same bytes.
 */
#include "installer/core/Md5Digest.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/installer/Md5sumReference.h"
#include "tests/support/TempDir.h"

namespace {

using inst::DigestProgress;
using inst::kDigestChunk;

// Bytes from memory, at most maxRead per call; records where the progress stood at every read
// and can set a cancel flag or fail at a given read.
class MemoryInput : public inst::IDigestInput {
public:
    // The progress is kept by reference, so it has to outlive the input and be the very object
    // handed to MD5_ArchiveHex; otherwise the recorded positions mean nothing.
    MemoryInput(std::string bytes, size_t maxRead, const DigestProgress& progress)
        : m_bytes(std::move(bytes)), m_maxRead(maxRead), m_progress(progress)
    {
    }
    uint64_t GetLength() const override { return m_bytes.size(); }
    int64_t Read(void* destination, size_t count) override
    {
        // Noted before any bytes are handed out, so an entry shows what was counted for the
        // earlier reads only.
        positionsAtRead.push_back(m_progress.position);
        ++reads;
        // Reads are numbered from 1, so 0 and -1 never match. A positive cancelAtRead needs the
        // cancel pointer set first. The cancelling read still delivers its bytes.
        if (cancelAtRead == reads) *cancel = true;
        if (failAtRead == reads) return -1;
        // Once everything is handed out n is 0, and that empty read tells the caller the input has
        // ended.
        const size_t n = std::min({count, m_maxRead, m_bytes.size() - m_offset});
        std::copy_n(m_bytes.data() + m_offset, n, static_cast<char*>(destination));
        m_offset += n;
        return static_cast<int64_t>(n);
    }

    int reads = 0;
    int cancelAtRead = -1;
    int failAtRead = -1;
    std::atomic<bool>* cancel = nullptr;
    std::vector<int64_t> positionsAtRead;

private:
    std::string m_bytes;
    size_t m_maxRead;
    size_t m_offset = 0;
    const DigestProgress& m_progress;
};

TEST(Md5DigestTest, DigestsMatchMd5sumAcrossChunkAndBlockEdges)
{
    testsupport::TempDir dir;
    // MD5 padding takes at least 9 bytes: 55 + 9 = 64 just fills one block, while 56 spills into a
    // second. The sizes around 65536 do the same for the edge of a read chunk.
    const size_t sizes[] = {0, 1, 55, 56, 63, 64, 65535, 65536, 65537, 3 * 65536 + 17};
    // Whole chunks, and short reads that leave blocks split between reads.
    const size_t readLimits[] = {kDigestChunk, 1000};
    unsigned seed = 1;
    for (size_t size : sizes) {
        const std::string bytes = testsupport::PseudoRandomBytes(size, seed++);
        dir.WriteHostFile("sample.bin", bytes);
        const std::string expected = testsupport::Md5sumOf(dir.HostOf("sample.bin"));
        ASSERT_EQ(expected.size(), 32u) << "md5sum did not run";
        for (size_t limit : readLimits) {
            DigestProgress progress;
            std::atomic<bool> cancel{false};
            MemoryInput input(bytes, limit, progress);
            std::string hex;
            // A value no size here equals, so the check below fails if the call leaves the count
            // unwritten, even for the empty input.
            uint64_t hashed = 99;
            ASSERT_TRUE(inst::MD5_ArchiveHex(input, hex, progress, cancel, &hashed)) << size;
            EXPECT_EQ(hex, expected) << size << " bytes read " << limit << " at a time";
            EXPECT_EQ(hashed, size);
            EXPECT_EQ(progress.minimum, 0);
            // The range is 5 longer than the data. The position stands at 1 before the first byte
            // and so at size + 1 after the last; success has to carry it the remaining 4 steps.
            EXPECT_EQ(progress.maximum, static_cast<int64_t>(size) + 5);
            EXPECT_EQ(progress.position, progress.maximum.load());
        }
    }
}

TEST(Md5DigestTest, ProgressCountsTheBytesHashed)
{
    // Gives reads of 65536, 65536, 10 and 0 bytes, hence four recorded positions.
    const std::string bytes(2 * kDigestChunk + 10, 'p');
    DigestProgress progress;
    std::atomic<bool> cancel{false};
    MemoryInput input(bytes, kDigestChunk, progress);
    std::string hex;
    ASSERT_TRUE(inst::MD5_ArchiveHex(input, hex, progress, cancel));
    // Position 1 before the first read, then one more per byte hashed; the closing read finds
    // the end.
    const std::vector<int64_t> expected = {1, 65537, 131073, 131083};
    EXPECT_EQ(input.positionsAtRead, expected);
}

TEST(Md5DigestTest, CancelStopsWithinOneChunkAndGivesNoDigest)
{
    const std::string bytes(10 * kDigestChunk, 'c');
    struct Case {
        int cancelAtRead;   // 0: set before the call
        int readsExpected;
    };
    // No read may follow the one that raised the flag, and ten chunks of data ensure that a stop
    // after four is not simply the end of input.
    const Case cases[] = {{0, 0}, {1, 1}, {4, 4}};
    for (const Case& c : cases) {
        DigestProgress progress;
        std::atomic<bool> cancel{c.cancelAtRead == 0};
        MemoryInput input(bytes, kDigestChunk, progress);
        input.cancel = &cancel;
        input.cancelAtRead = c.cancelAtRead;
        // Old contents must not survive a cancelled run: the text is emptied and the count set to
        // 0, even when earlier chunks were read in full.
        std::string hex = "previous";
        uint64_t hashed = 99;
        EXPECT_FALSE(inst::MD5_ArchiveHex(input, hex, progress, cancel, &hashed));
        EXPECT_TRUE(hex.empty());
        EXPECT_EQ(hashed, 0u);
        EXPECT_EQ(input.reads, c.readsExpected) << "cancel at read " << c.cancelAtRead;
        EXPECT_LT(progress.position, progress.maximum.load());
    }
}

TEST(Md5DigestTest, ReadErrorGivesNoDigest)
{
    DigestProgress progress;
    std::atomic<bool> cancel{false};
    MemoryInput input(std::string(3 * kDigestChunk, 'e'), kDigestChunk, progress);
    // The first chunk arrives whole and the second read fails. The count of 2 below shows that the
    // failed read is neither repeated nor followed by another.
    input.failAtRead = 2;
    std::string hex;
    EXPECT_FALSE(inst::MD5_ArchiveHex(input, hex, progress, cancel));
    EXPECT_TRUE(hex.empty());
    EXPECT_EQ(input.reads, 2);
}

}  // namespace
