/*
 * Checks a cache that keeps each value with the stamp of the file it came from. Find returns the
 * value only for the same key and an equal stamp, and a full cache drops the entry used longest
 * ago.
 */
#include "platform/StampedCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

plat::FileStamp Stamp(uint64_t inode, int64_t size)
{
    plat::FileStamp stamp;
    stamp.inode = inode;
    stamp.size = size;
    return stamp;
}

TEST(StampedCacheTest, AValueIsHandedOutOnlyWhileItsSourceKeepsTheStamp)
{
    plat::CStampedCache<std::string, int> cache(4);
    cache.Keep("a", Stamp(1, 10), std::make_shared<int>(1));
    ASSERT_NE(cache.Find("a", Stamp(1, 10)), nullptr);
    EXPECT_EQ(*cache.Find("a", Stamp(1, 10)), 1);
    EXPECT_EQ(cache.Find("a", Stamp(1, 11)), nullptr) << "the source changed";
    EXPECT_EQ(cache.Find("b", Stamp(1, 10)), nullptr);

    // The shared pointer keeps the first value alive after Keep replaces it in the cache.
    const std::shared_ptr<const int> old = cache.Find("a", Stamp(1, 10));
    cache.Keep("a", Stamp(1, 11), std::make_shared<int>(2));
    EXPECT_EQ(*cache.Find("a", Stamp(1, 11)), 2);
    EXPECT_EQ(cache.Find("a", Stamp(1, 10)), nullptr);
    EXPECT_EQ(*old, 1) << "a value handed out outlives its replacement";
}

TEST(StampedCacheTest, WhenFullTheLeastRecentlyUsedGoes)
{
    plat::CStampedCache<int, int> cache(3);
    for (int key = 1; key <= 3; ++key) cache.Keep(key, Stamp(key, 0), std::make_shared<int>(key));
    ASSERT_NE(cache.Find(1, Stamp(1, 0)), nullptr);   // 2 is now the least recently used
    // Key 3 is kept again while the cache is full and pushes nothing out. Key 4 then needs room,
    // and key 2 goes because Find has just refreshed key 1.
    cache.Keep(3, Stamp(3, 1), std::make_shared<int>(30));   // a key already kept takes no room
    cache.Keep(4, Stamp(4, 0), std::make_shared<int>(4));
    EXPECT_NE(cache.Find(1, Stamp(1, 0)), nullptr);
    EXPECT_EQ(cache.Find(2, Stamp(2, 0)), nullptr);
    EXPECT_NE(cache.Find(3, Stamp(3, 1)), nullptr);
    EXPECT_NE(cache.Find(4, Stamp(4, 0)), nullptr);
}

}  // namespace
