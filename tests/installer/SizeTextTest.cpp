/*
 * Pins the exact text of the size lines, from zero to sizes past the last unit.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "installer/core/SizeText.h"

namespace {

TEST(SizeText, TotalAndTypeSizes)
{
    // The part after the point is the remainder in the next lower unit, not a decimal fraction:
    // 1536 is 1 KB and 512 B, so 1．512 KB.
    const struct {
        uint64_t bytes;
        const char* total;
        const char* type;
    } kCases[] = {
        {0, "必要総容量 0 B", "約 0 B"},
        {1023, "必要総容量 1023 B", "約 1023 B"},
        {1536, "必要総容量 1．512 KB", "約 1．512 KB"},
        {1048575, "必要総容量 1023．1023 KB", "約 1023．1023 KB"},
        {1048576, "必要総容量 1．0 MB", "約 1．0 MB"},
        {3ull << 30, "必要総容量 3．0 GB", "約 3．0 GB"},
        // 2 TiB: past the last unit of the type size, still within the total's.
        {2ull << 40, "必要総容量 2．0 TB", "約 xxxx．xxxx B"},
        {UINT64_MAX, "必要総容量 xxxx．xxxx B", "約 xxxx．xxxx B"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.total, inst::FormatTotalSize(c.bytes));
        EXPECT_EQ(c.type, inst::FormatTypeSize(c.bytes));
    }
}

TEST(SizeText, RequiredSizeAddsTenMegabytes)
{
    // Megabytes are rounded down before the ten are added: one byte short of 1 MB still gives 10.
    EXPECT_EQ("必要容量：10MB", inst::FormatRequiredSize(0));
    EXPECT_EQ("必要容量：10MB", inst::FormatRequiredSize((1u << 20) - 1));
    EXPECT_EQ("必要容量：13MB", inst::FormatRequiredSize(3u << 20));
}

}  // namespace
