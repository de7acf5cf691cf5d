/*
 * Checks the reader that turns an 8-bit BMP held in memory into top-down rows of grey levels
 * without padding. MakeBmp builds the bytes from a recipe, the reader is constructed from their
 * address and length, and Fields gathers the result into a Read so that one expectation compares
 * dimensions and pixels together. Blocks that must be refused go through ExpectEmpty instead,
 * since a refusal shows up as an empty image. A stored level of 0 comes out as 1.
 */
#include "foundation/GrayScaleFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first, the byte order of BMP fields. The caller must make sure that at + 1
// lies inside b, because the index is not checked.
void PutU16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(Bytes& b, size_t at, uint32_t v)
{
    // Byte i takes the eight bits from 8 * i upwards, so 1078 (0x436) is stored as 36 04 00 00.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An 8-bit BMP made in code. Rows are given top-down; the file stores them bottom-up unless
// topDown is set. Padding bytes and palette are filled with values that would show if read.
struct BmpRecipe {
    int32_t width = 0;
    std::vector<Bytes> rows;   // top-down, each width bytes
    bool topDown = false;
    // Counted from byte 14. The palette and the pixels move back as it grows.
    uint32_t infoSize = 40;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    // When false, the file ends with the last pixel of the last stored row.
    bool padLastRow = true;
    uint8_t paddingByte = 0xEE;
};

Bytes MakeBmp(const BmpRecipe& recipe)
{
    // Rounds the width up to a multiple of 4, since BMP rows are padded to 4 bytes: width 5 gives
    // (5 + 3) & ~3 = 8, width 4 stays 4.
    const size_t stride = (static_cast<size_t>(recipe.width) + 3) & ~size_t{3};
    // File header, info header and 256 palette entries of 4 bytes. With the default info header
    // the pixels start at 14 + 40 + 1024 = 1078.
    const size_t offset = 14 + recipe.infoSize + 1024;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 10, static_cast<uint32_t>(offset));
    PutU32(b, 14, recipe.infoSize);
    PutU32(b, 18, static_cast<uint32_t>(recipe.width));
    const int32_t height = static_cast<int32_t>(recipe.rows.size());
    // A negative height marks a top-down file. The cast keeps the two's complement bits, so -4 is
    // written as FC FF FF FF.
    PutU32(b, 22, static_cast<uint32_t>(recipe.topDown ? -height : height));
    PutU16(b, 26, 1);
    PutU16(b, 28, recipe.bitCount);
    PutU32(b, 30, recipe.compression);
    // A palette that is anything but grey: the reader must take the index as the level.
    for (size_t i = 14 + recipe.infoSize; i < offset; ++i)
        b[i] = 0xA5;
    for (size_t n = 0; n < recipe.rows.size(); ++n) {
        // n counts rows in stored order. In a bottom-up file of 4 rows, n = 0 picks rows[3] and n
        // = 3 picks rows[0].
        const Bytes& row = recipe.rows[recipe.topDown ? n : recipe.rows.size() - 1 - n];
        b.insert(b.end(), row.begin(), row.end());
        // The first condition holds for every row but the last one stored, so no other row can go
        // without its padding.
        if (n + 1 < recipe.rows.size() || recipe.padLastRow)
            b.insert(b.end(), stride - row.size(), recipe.paddingByte);
    }
    // The total size is known once the rows are in, so this header field is filled last.
    PutU32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// Fields of a file, for comparison in one expectation.
struct Read {
    int32_t width;
    int32_t height;
    uint32_t size;
    Bytes pixels;
    bool operator==(const Read& o) const
    {
        return width == o.width && height == o.height && size == o.size && pixels == o.pixels;
    }
};

Read Fields(const org::CGrayScaleFile& f)
{
    Read r{f.GetWidth(), f.GetHeight(), f.GetSize(), {}};
    // An empty image has a null pixel pointer; pixels then stays empty.
    if (f.GetPixels() != nullptr)
        r.pixels.assign(f.GetPixels(), f.GetPixels() + f.GetSize());
    return r;
}

// Looks at the sizes as well as the pointer, because an image that lost its pixels but kept a size
// would send a caller reading through null.
void ExpectEmpty(const org::CGrayScaleFile& f)
{
    EXPECT_EQ(f.GetWidth(), 0);
    EXPECT_EQ(f.GetHeight(), 0);
    EXPECT_EQ(f.GetSize(), 0u);
    EXPECT_EQ(f.GetPixels(), nullptr);
    EXPECT_TRUE(f.IsEmpty());
}

TEST(GrayScaleFileTest, TwoByTwoIsStoredTopDownWithZeroRaised)
{
    BmpRecipe recipe;
    recipe.width = 2;
    recipe.rows = {{20, 30}, {0, 10}};
    const Bytes file = MakeBmp(recipe);
    ASSERT_EQ(file.size(), 1078u + 2 * 4);   // each row padded to 4 bytes

    org::CGrayScaleFile image(file.data(), file.size());
    // The stored 0 comes back as 1, the other levels are unchanged, and the two padding bytes of
    // each row are gone.
    EXPECT_EQ(Fields(image), (Read{2, 2, 4, {20, 30, 1, 10}}));
}

TEST(GrayScaleFileTest, WidthMultipleOfFourReadsTheClassicUnpaddedLayout)
{
    // 1078 bytes of headers and palette, then width x height bytes bottom row first: exactly the
    // files this reader has always accepted.
    Bytes file(1078, 0xA5);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 10, 1078);
    PutU32(file, 14, 40);
    PutU32(file, 18, 4);
    PutU32(file, 22, 3);
    PutU16(file, 26, 1);
    PutU16(file, 28, 8);
    PutU32(file, 30, 0);
    const Bytes bottomFirst = {
        7, 8, 9, 10,       // bottom row
        0, 255, 1, 128,    // middle row
        100, 0, 0, 2,      // top row
    };
    file.insert(file.end(), bottomFirst.begin(), bottomFirst.end());

    org::CGrayScaleFile image(file.data(), file.size());
    // The last four bytes of the file come out first, and the three zeros among the pixels come
    // out as 1.
    EXPECT_EQ(Fields(image), (Read{4, 3, 12,
                                   {100, 1, 1, 2,
                                    1, 255, 1, 128,
                                    7, 8, 9, 10}}));
}

TEST(GrayScaleFileTest, PaddedRowsBottomUpAndTopDown)
{
    // These widths cover every padding length: 8 needs none, 3 and 7 need one byte, 6 needs two,
    // and 1, 5 and 9 need three.
    for (int32_t width : {1, 3, 5, 6, 7, 8, 9}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE("width " + std::to_string(width) + (topDown ? " top-down" : " bottom-up"));
            BmpRecipe recipe;
            recipe.width = width;
            recipe.topDown = topDown;
            Bytes expected;
            for (int y = 0; y < 4; ++y) {
                Bytes row;
                // The levels run from 1 to at most 1 + 3 * 16 + 8 = 57. They are all different, so
                // a misplaced byte shows, and none is 0, which would be raised.
                for (int x = 0; x < width; ++x)
                    row.push_back(static_cast<uint8_t>(1 + y * 16 + x));
                expected.insert(expected.end(), row.begin(), row.end());
                recipe.rows.push_back(row);
            }
            const Bytes file = MakeBmp(recipe);
            org::CGrayScaleFile image(file.data(), file.size());
            EXPECT_EQ(Fields(image),
                      (Read{width, 4, static_cast<uint32_t>(width * 4), expected}));
        }
    }
}

TEST(GrayScaleFileTest, LastRowNeedsNoPaddingButAllItsPixels)
{
    BmpRecipe recipe;
    recipe.width = 3;
    recipe.rows = {{1, 2, 3}, {4, 5, 6}};
    recipe.padLastRow = false;
    Bytes file = MakeBmp(recipe);
    {
        org::CGrayScaleFile image(file.data(), file.size());
        EXPECT_EQ(Fields(image), (Read{3, 2, 6, {1, 2, 3, 4, 5, 6}}));
    }
    // Width 3 has a stride of 4, so the two rows need 4 + 3 = 7 bytes. With 6 left a real pixel is
    // missing, and the whole image is refused rather than filled in part.
    file.pop_back();
    org::CGrayScaleFile image(file.data(), file.size());
    ExpectEmpty(image);
}

TEST(GrayScaleFileTest, LargerInfoHeaderMovesThePixels)
{
    BmpRecipe recipe;
    recipe.width = 2;
    recipe.infoSize = 124;   // the version 5 header
    recipe.rows = {{50, 60}, {70, 80}};
    // The pixels now start at 14 + 124 + 1024 = 1162. A reader that assumed 1078 would return
    // palette bytes.
    const Bytes file = MakeBmp(recipe);
    org::CGrayScaleFile image(file.data(), file.size());
    EXPECT_EQ(Fields(image), (Read{2, 2, 4, {50, 60, 70, 80}}));
}

TEST(GrayScaleFileTest, MalformedBlocksGiveAnEmptyImage)
{
    BmpRecipe good;
    good.width = 4;
    good.rows = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const Bytes base = MakeBmp(good);
    // The unchanged block must be accepted first; otherwise the cases below could pass for a
    // reason that has nothing to do with what they change.
    ASSERT_FALSE(org::CGrayScaleFile(base.data(), base.size()).IsEmpty());

    // Changes a copy of base, so a case differs from the good file just in what its change
    // touches, and no case affects another.
    auto with = [&](auto change) {
        Bytes b = base;
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"only the file header", Bytes(base.begin(), base.begin() + 14)},
        {"headers cut short", Bytes(base.begin(), base.begin() + 53)},
        {"1077 bytes", Bytes(base.begin(), base.begin() + 1077)},
        {"wrong magic", with([](Bytes& b) { b[0] = 'M'; b[1] = 'B'; })},
        {"core header (12 bytes)", with([](Bytes& b) { PutU32(b, 14, 12); })},
        {"info header beyond the pixel offset", with([](Bytes& b) { PutU32(b, 14, 2000); })},
        {"info header size 0xFFFFFFFF", with([](Bytes& b) { PutU32(b, 14, 0xFFFFFFFFu); })},
        {"24 bits per pixel", with([](Bytes& b) { PutU16(b, 28, 24); })},
        {"4 bits per pixel", with([](Bytes& b) { PutU16(b, 28, 4); })},
        {"1 bit per pixel", with([](Bytes& b) { PutU16(b, 28, 1); })},
        {"run-length compressed", with([](Bytes& b) { PutU32(b, 30, 1); })},
        {"bit fields", with([](Bytes& b) { PutU32(b, 30, 3); })},
        {"zero width", with([](Bytes& b) { PutU32(b, 18, 0); })},
        {"negative width", with([](Bytes& b) { PutU32(b, 18, static_cast<uint32_t>(-4)); })},
        {"zero height", with([](Bytes& b) { PutU32(b, 22, 0); })},
        {"most negative height", with([](Bytes& b) { PutU32(b, 22, 0x80000000u); })},
        // 65536 x 65537 wraps to 65536 in 32 bits; pad the block so that a 32-bit check passes.
        {"dimensions that wrap 32 bits", with([](Bytes& b) {
             PutU32(b, 18, 65536);
             PutU32(b, 22, 65537);
             b.resize(1078 + 65536);
         })},
        {"65536 x 65536 (wraps to 0)", with([](Bytes& b) {
             PutU32(b, 18, 65536);
             PutU32(b, 22, 65536);
         })},
        {"more rows than the block holds", with([](Bytes& b) { PutU32(b, 22, 3); })},
        {"top-down with too many rows", with([](Bytes& b) { PutU32(b, 22, static_cast<uint32_t>(-3)); })},
        {"row wider than the block", with([](Bytes& b) { PutU32(b, 18, 8); })},
        {"last row cut", with([](Bytes& b) { b.resize(b.size() - 1); })},
        {"pixel offset past the end", with([](Bytes& b) {
             PutU32(b, 10, static_cast<uint32_t>(b.size() + 1));
         })},
        {"pixel offset near 4 GiB", with([](Bytes& b) { PutU32(b, 10, 0xFFFFFFF0u); })},
        {"pixel offset inside the headers", with([](Bytes& b) { PutU32(b, 10, 20); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        org::CGrayScaleFile image(c.bytes.data(), c.bytes.size());
        ExpectEmpty(image);
    }

    // A null pointer must be refused even though the claimed length would be enough for headers,
    // palette and some pixels.
    org::CGrayScaleFile fromNull(nullptr, 5000);
    ExpectEmpty(fromNull);
}

TEST(GrayScaleFileTest, OneRowOverThePixelCapIsRefused)
{
    // A complete, well-formed file one row over the cap (about 64 MiB of pixel bytes): only the
    // cap can refuse it, and the same file one row shorter is read.
    const int32_t width = 16384;
    // The division must leave no remainder, or width * rowsAtCap would fall short of kMaxPixels
    // and the equality further down would fail.
    const uint32_t rowsAtCap = static_cast<uint32_t>(org::CGrayScaleFile::kMaxPixels / width);
    Bytes file(1078, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 10, 1078);
    PutU32(file, 14, 40);
    PutU32(file, 18, width);
    PutU32(file, 22, rowsAtCap + 1);
    PutU16(file, 28, 8);
    file.resize(1078 + static_cast<size_t>(width) * (rowsAtCap + 1), 7);

    ExpectEmpty(org::CGrayScaleFile(file.data(), file.size()));

    // Only the height field changes. The bytes of the extra row stay in the block, so data after
    // the last row must not cause a refusal.
    PutU32(file, 22, rowsAtCap);
    org::CGrayScaleFile atCap(file.data(), file.size());
    EXPECT_EQ(atCap.GetSize(), org::CGrayScaleFile::kMaxPixels);
    ASSERT_NE(atCap.GetPixels(), nullptr);
    EXPECT_EQ(atCap.GetPixels()[atCap.GetSize() - 1], 7);
}

TEST(GrayScaleFileTest, ReleaseAndMoveLeaveNoDanglingSizes)
{
    BmpRecipe recipe;
    recipe.width = 2;
    recipe.rows = {{9, 8}};
    const Bytes file = MakeBmp(recipe);

    org::CGrayScaleFile image(file.data(), file.size());
    org::CGrayScaleFile moved(std::move(image));
    // Reading the moved-from object is intended: the move has to clear the source's dimensions
    // together with its pointer.
    ExpectEmpty(image);
    EXPECT_EQ(Fields(moved), (Read{2, 1, 2, {9, 8}}));

    org::CGrayScaleFile assigned;
    assigned = std::move(moved);
    ExpectEmpty(moved);
    EXPECT_EQ(Fields(assigned), (Read{2, 1, 2, {9, 8}}));

    assigned.Release();
    ExpectEmpty(assigned);
    assigned.Release();   // twice is harmless
    ExpectEmpty(assigned);
}

}  // namespace
