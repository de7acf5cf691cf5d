/*
 * Checks that a CArchiveFile hands seeks, reads and writes on to the game-data handle beneath it,
 * and what it answers when it has no handle. A fake handle over a string plays the file: it moves
 * its own position and records the origin of each seek. The tests drive the stream and then look
 * at the fake, so they see both the answer and whether the call got through.
 */
#include "engine/data/ArchiveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using org::CArchiveFile;

// A game-data handle over a string that records the seeks it is asked for.
class FakeGameFile : public kuv::IFile {
public:
    explicit FakeGameFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Origin 0 counts from the current position, 1 from the end and 2 from the start. Another
    // origin or a target before the start gives 0 and leaves the position alone; a target past the
    // end is accepted.
    uint32_t Seek(int32_t offset, int origin) override
    {
        seeks.push_back(origin);
        int64_t base = 0;
        switch (origin) {
        case 0: base = m_position; break;
        case 1: base = static_cast<int64_t>(m_bytes.size()); break;
        case 2: base = 0; break;
        default: return 0;
        }
        const int64_t target = base + offset;
        if (target < 0) return 0;
        m_position = static_cast<uint32_t>(target);
        return m_position;
    }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        // Also keeps the subtraction below from wrapping after a seek past the end.
        if (m_position >= m_bytes.size()) return 0;
        const uint32_t left = static_cast<uint32_t>(m_bytes.size()) - m_position;
        const uint32_t n = std::min(count, left);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    uint32_t Write(const void* buffer, uint32_t count) override
    {
        // Overwrites what is there and grows the string where it ends: XYZ written at 4 in abcdef
        // replaces ef and leaves 7 bytes. The position must not lie past the end, since replace
        // throws there.
        m_bytes.replace(m_position, count, static_cast<const char*>(buffer), count);
        m_position += count;
        return count;
    }
    uint32_t GetPosition() override { return m_position; }
    uint32_t GetLength() override { return static_cast<uint32_t>(m_bytes.size()); }
    const char* GetFileName() override { return "data\\fake.txt"; }

    const std::string& Bytes() const { return m_bytes; }
    std::vector<int> seeks;

private:
    std::string m_bytes;
    uint32_t m_position = 0;
};

TEST(ArchiveFileTest, WithoutAHandleEverythingIsZero)
{
    CArchiveFile stream(nullptr);
    char bytes[4];
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.Seek(2, org::kSeekBegin), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(stream.Read(bytes, 4), 0u);
    EXPECT_EQ(stream.Write("ab", 2), 0u);
    EXPECT_EQ(stream.GetLength(), 0u);
}

TEST(ArchiveFileTest, PassesKnownOriginsOnAndReportsThePosition)
{
    FakeGameFile file("0123456789");
    CArchiveFile stream(&file);
    struct Step {
        int32_t offset;
        int origin;
        uint32_t expected;
        bool reachesFile;
    };
    // Origins 3 and -1 stop at the stream, which answers with the unchanged position. The last
    // step aims at 6 - 20 = -14: the fake returns 0 for it, so the expected 6 shows that the
    // stream reports the position and not the result of the handle's Seek.
    const std::vector<Step> steps = {
        {3, org::kSeekBegin, 3, true},  {2, org::kSeekCurrent, 5, true},
        {-4, org::kSeekEnd, 6, true},   {1, 3, 6, false},
        {-1, -1, 6, false},             {-20, org::kSeekCurrent, 6, true},
    };
    for (const Step& step : steps) {
        file.seeks.clear();
        EXPECT_EQ(stream.Seek(step.offset, step.origin), step.expected)
            << "offset " << step.offset << " origin " << step.origin;
        const std::vector<int> expected =
            step.reachesFile ? std::vector<int>{step.origin} : std::vector<int>{};
        EXPECT_EQ(file.seeks, expected);
    }
}

TEST(ArchiveFileTest, ForwardsTransfersAndStaysOpenAtTheEnd)
{
    FakeGameFile file("abcdef");
    CArchiveFile stream(&file);
    EXPECT_EQ(stream.GetLength(), 6u);
    char bytes[8] = {};
    EXPECT_EQ(stream.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_EQ(stream.Write("XYZ", 3), 3u);
    EXPECT_EQ(file.Bytes(), "abcdXYZ");
    EXPECT_EQ(stream.GetLength(), 7u);
    EXPECT_EQ(stream.GetPosition(), 7u);
    EXPECT_EQ(stream.Read(bytes, 1), 0u);
    EXPECT_FALSE(stream.IsEOF()) << "the end test looks at the handle, not the position";
}

}  // namespace
