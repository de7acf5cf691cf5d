// Corrupt and hostile input: every case must end in a null decoder or a false result, inside the
// buffers it was given (the sanitizer build checks the second half).
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "decoders/graphic/GrpDec.h"
#include "tests/decoders/BmpTestFiles.h"
#include "tests/decoders/DecodeRun.h"
#include "tests/decoders/PngTestFiles.h"

namespace {

using namespace grpdectest;

// A nonzero fill, so that a decoder clearing the buffer to zero would be noticed as well.
constexpr uint8_t kUntouched = 0xA5;

// A valid 24-bit 4 x 3 picture with no row padding, so that any cut loses pixel bytes.
std::string BaseBmp24()
{
    // Each row is 4 * 3 = 12 bytes, already a multiple of 4. Three rows make 36 pixel bytes after
    // the 54 bytes of headers.
    BmpRecipe recipe;
    recipe.width = 4;
    recipe.height = 3;
    recipe.bitCount = 24;
    recipe.pixel = [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 0x111111 + y); };
    return MakeBmp(recipe);
}

// The palette holds exactly the four entries that the header declares, and x from 0 to 3 uses each
// of them. Setting the colour count to 0 declares 256 entries, or 1024 bytes, which this small
// file does not have.
std::string BaseBmp8()
{
    BmpRecipe recipe;
    recipe.width = 4;
    recipe.height = 2;
    recipe.bitCount = 8;
    recipe.palette = {0x000000, 0xFFFFFF, 0x808080, 0x123456};
    recipe.colorsUsed = 4;
    recipe.pixel = [](int32_t x, int32_t) { return static_cast<uint32_t>(x); };
    return MakeBmp(recipe);
}

std::string BaseBmp32()
{
    BmpRecipe recipe;
    recipe.width = 2;
    recipe.height = 2;
    recipe.bitCount = 32;
    // The top byte is the alpha, 0x80 in every pixel, so the picture does not fall under the rule
    // that an all-zero alpha byte means opaque.
    recipe.pixel = [](int32_t x, int32_t y) { return static_cast<uint32_t>(0x80000000u + x * 0x10101 + y); };
    return MakeBmp(recipe);
}

// A valid RGBA 16 x 16 PNG of noise, so that its image data spans many bytes.
std::string BasePng()
{
    std::vector<uint8_t> pixels(16 * 16 * 4);
    // The fixed seed makes every call return the same bytes. The tests depend on this: they
    // measure offsets in one BasePng result and cut another at those offsets.
    uint32_t state = 12345;
    for (uint8_t& p : pixels) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods. Noise barely compresses, which keeps the image data close to its 1024 raw
        // bytes.
        p = static_cast<uint8_t>(state >> 24);
    }
    return WritePng(pixels.data(), 16, 16, PNG_FORMAT_RGBA);
}

// A 1-bit picture of the given size with all its pixel bytes present: cheap to build even when
// huge, so only the size limits can refuse it.
std::string LargeOneBitBmp(int32_t width, int32_t height)
{
    BmpRecipe recipe;
    recipe.bitCount = 1;
    recipe.palette = {0x000000, 0xFFFFFF};
    recipe.pixel = [](int32_t, int32_t) { return 0u; };
    std::string bmp = MakeBmp(recipe);   // 1 x 1: one padded row of 4 bytes
    // The placeholder row is dropped before the size fields are patched, so that the rows appended
    // below start right after the palette.
    bmp.resize(bmp.size() - 4);
    PutLittleEndian32(bmp, kBmpWidthField, static_cast<uint32_t>(width));
    PutLittleEndian32(bmp, kBmpHeightField, static_cast<uint32_t>(height));
    // Rows of one bit per pixel are rounded up to 32 bits: width 33 takes 8 bytes and width 8192
    // takes 1024, so 8192 rows need only 8 MiB. The size_t arithmetic keeps large sizes from
    // overflowing int.
    const size_t stride = (static_cast<size_t>(width) + 31) / 32 * 4;
    bmp.append(stride * static_cast<size_t>(height), '\0');
    return bmp;
}

// Where the engine's sequence must stop: GetGrpDec gives null, GetInfo fails, or Decode fails.
enum class Stop { kNoDecoder, kGetInfo, kDecode };

// A case stores a function, not the bytes, so each file is built only when its turn comes. Cases
// that name no stop are expected to fail in GetInfo.
struct BadCase {
    const char* name;
    std::function<std::string()> make;
    Stop stop = Stop::kGetInfo;
};

std::string Cut(const std::string& bytes, size_t length) { return bytes.substr(0, length); }

// The string is taken by value and returned, so calls can be nested to change several fields of
// one file.
std::string WithLe32(std::string bytes, size_t offset, uint32_t value)
{
    PutLittleEndian32(bytes, offset, value);
    return bytes;
}

std::string WithLe16(std::string bytes, size_t offset, uint16_t value)
{
    PutLittleEndian16(bytes, offset, value);
    return bytes;
}

// Changes one IHDR field (offsets inside the chunk's data) and keeps the CRC right, so only the
// value itself is wrong.
std::string WithIhdr32(size_t fieldOffset, uint32_t value)
{
    std::string png = BasePng();
    const size_t ihdr = FindChunk(png, "IHDR");
    // FindChunk gives the position of the chunk's length field; 4 length bytes and 4 type bytes
    // come before the data, hence the 8. Within the data, offset 0 is the width and 4 the height.
    PutBigEndian32(png, ihdr + 8 + fieldOffset, value);
    FixChunkCrc(png, ihdr);
    return png;
}

// For the single-byte IHDR fields, such as the bit depth at offset 8, the colour type at 9 and the
// interlace method at 12.
std::string WithIhdrByte(size_t fieldOffset, uint8_t value)
{
    std::string png = BasePng();
    const size_t ihdr = FindChunk(png, "IHDR");
    png[ihdr + 8 + fieldOffset] = static_cast<char>(value);
    FixChunkCrc(png, ihdr);
    return png;
}

// Flips bytes in the middle of the image data; with fixCrc the chunk still passes its CRC and
// the damage reaches the decompressor.
std::string WithDamagedIdat(bool fixCrc)
{
    std::string png = BasePng();
    const size_t idat = FindChunk(png, "IDAT");
    const uint32_t length = GetBigEndian32(png, idat);
    // Starting at 2 spares the two-byte zlib header, so the stream still begins like a valid one.
    // XOR with a nonzero value changes each byte it touches.
    for (uint32_t i = 2; i < length; i += 3) png[idat + 8 + i] = static_cast<char>(png[idat + 8 + i] ^ 0x5A);
    if (fixCrc) FixChunkCrc(png, idat);
    return png;
}

void ExpectAllFail(const std::vector<BadCase>& cases)
{
    for (const BadCase& c : cases) {
        const std::string bytes = c.make();
        // A builder that returned nothing would make the decoder fail as well and pass for a good
        // case, so empty input ends the test here.
        ASSERT_FALSE(bytes.empty()) << c.name;
        const DecodeRun run = RunDecoder(GetGrpDec, bytes);
        // The first stage that failed decides the stop. A run that succeeds throughout also ends
        // up as kDecode, which is why Ok() is checked separately below.
        const Stop stop = !run.hasDecoder ? Stop::kNoDecoder : !run.infoOk ? Stop::kGetInfo : Stop::kDecode;
        EXPECT_FALSE(run.Ok()) << c.name;
        EXPECT_EQ(static_cast<int>(stop), static_cast<int>(c.stop)) << c.name;
    }
}

TEST(BadInputTest, CorruptPngFails)
{
    const size_t whole = BasePng().size();
    // The cuts at half the file and at 20 bytes from the end must land inside the image data,
    // which needs a file of some size.
    ASSERT_GT(whole, 500u);
    // Skips the chunk's length and type. The cut at idatData + 2 therefore keeps just the two
    // bytes of the zlib header.
    const size_t idatData = FindChunk(BasePng(), "IDAT") + 8;
    // The signature takes 8 bytes and IHDR 25: length 4, type 4, data 13, CRC 4. So 20 falls
    // inside IHDR, 29 just before its CRC and 33 right after it. Cutting 20 bytes from the end
    // removes the 12-byte IEND, the 4-byte CRC and the last 4 data bytes. Damage before the image
    // data must show in GetInfo, damage within it only in Decode.
    std::vector<BadCase> cases = {
        {"signature only", [] { return Cut(BasePng(), 8); }},
        {"cut inside IHDR", [] { return Cut(BasePng(), 20); }},
        {"IHDR without its CRC", [] { return Cut(BasePng(), 29); }},
        {"IHDR and nothing else", [] { return Cut(BasePng(), 33); }},
        {"cut at the start of the image data", [idatData] { return Cut(BasePng(), idatData + 2); }, Stop::kDecode},
        {"cut in the middle of the image data", [whole] { return Cut(BasePng(), whole / 2); }, Stop::kDecode},
        {"cut before the image data's CRC", [whole] { return Cut(BasePng(), whole - 20); }, Stop::kDecode},
        {"no signature", [] { return "\x89PNF" + BasePng().substr(4); }, Stop::kNoDecoder},
        {"garbage after the signature", [] { return BasePng().substr(0, 8) + std::string(200, '\x37'); }},
        {"IHDR with a bad CRC", [] {
             std::string png = BasePng();
             png[FindChunk(png, "IHDR") + 8 + 12] ^= 1;   // compression method byte, CRC left as it was
             return png;
         }},
        {"image data with a bad CRC", [] { return WithDamagedIdat(false); }, Stop::kDecode},
        {"image data that does not decompress", [] { return WithDamagedIdat(true); }, Stop::kDecode},
        {"width 0", [] { return WithIhdr32(0, 0); }},
        {"width over the side limit", [] { return WithIhdr32(0, kGrpDecMaxSide + 1); }},
        {"height over the side limit", [] { return WithIhdr32(4, kGrpDecMaxSide + 1); }},
        {"width 2^31", [] { return WithIhdr32(0, 0x80000000u); }},
        {"bit depth 3", [] { return WithIhdrByte(8, 3); }},
        {"colour type 5", [] { return WithIhdrByte(9, 5); }},
        {"interlace method 2", [] { return WithIhdrByte(12, 2); }},
    };
    ExpectAllFail(cases);
}

TEST(BadInputTest, PngOverThePixelLimitIsRefusedAtGetInfo)
{
    // Both sides within the limit, the product over it: refused before anything is allocated.
    std::string png = BasePng();
    const size_t ihdr = FindChunk(png, "IHDR");
    PutBigEndian32(png, ihdr + 8, 8192);
    // 8192 * 8193 is one row of 8192 pixels more than the 8192 * 8192 accepted below, so this pair
    // tests the exact border.
    PutBigEndian32(png, ihdr + 12, 8193);
    FixChunkCrc(png, ihdr);
    IGrpDec* decoder = GetGrpDec(png.data(), static_cast<uint32_t>(png.size()));
    ASSERT_NE(decoder, nullptr);
    GRPDEC_INFO info{};
    EXPECT_FALSE(decoder->GetInfo(png.data(), static_cast<uint32_t>(png.size()), &info));

    // The largest accepted picture passes GetInfo (its data is corrupt, so Decode is not tried).
    PutBigEndian32(png, ihdr + 12, 8192);
    // The CRC covers the height just changed. With a stale one GetInfo would fail for the wrong
    // reason, as the bad-CRC case in CorruptPngFails shows.
    FixChunkCrc(png, ihdr);
    ASSERT_TRUE(decoder->GetInfo(png.data(), static_cast<uint32_t>(png.size()), &info));
    EXPECT_EQ(info.width, 8192);
    EXPECT_EQ(info.height, 8192);
}

TEST(BadInputTest, CorruptBmpFails)
{
    const size_t whole24 = BaseBmp24().size();
    // The headers take 14 + 40 = 54 bytes, which explains the cuts at 14, 30 and 54. Unlike the
    // PNG cases, missing pixels must already be noticed by GetInfo: no case here expects Decode to
    // be the one that fails.
    const std::vector<BadCase> cases = {
        {"no signature", [] { return "bm" + BaseBmp24().substr(2); }, Stop::kNoDecoder},
        {"only the signature", [] { return Cut(BaseBmp24(), 2); }},
        {"file header only", [] { return Cut(BaseBmp24(), 14); }},
        {"cut inside the info header", [] { return Cut(BaseBmp24(), 30); }},
        {"headers and no pixels", [] { return Cut(BaseBmp24(), 54); }},
        {"last row one byte short", [whole24] { return Cut(BaseBmp24(), whole24 - 1); }},
        {"rows past the end", [] { return WithLe32(BaseBmp24(), kBmpHeightField, 4); }},
        {"rows past the end, top-down", [] {
             // A negative height marks a top-down picture, so this asks for four rows where the
             // file has three.
             return WithLe32(BaseBmp24(), kBmpHeightField, static_cast<uint32_t>(-4));
         }},
        {"pixel offset past the end", [] { return WithLe32(BaseBmp24(), kBmpPixelOffsetField, 0xFFFFFFF0u); }},
        {"pixel offset at the end", [whole24] {
             // The offset equals the file's length, so it points just behind the last byte and
             // leaves no room for a pixel.
             return WithLe32(BaseBmp24(), kBmpPixelOffsetField, static_cast<uint32_t>(whole24));
         }},
        {"pixel offset inside the headers", [] { return WithLe32(BaseBmp24(), kBmpPixelOffsetField, 10); }},
        {"width 0", [] { return WithLe32(BaseBmp24(), kBmpWidthField, 0); }},
        {"height 0", [] { return WithLe32(BaseBmp24(), kBmpHeightField, 0); }},
        {"negative width", [] { return WithLe32(BaseBmp24(), kBmpWidthField, static_cast<uint32_t>(-4)); }},
        {"width over the side limit", [] { return WithLe32(BaseBmp24(), kBmpWidthField, kGrpDecMaxSide + 1); }},
        {"height over the side limit", [] { return WithLe32(BaseBmp24(), kBmpHeightField, kGrpDecMaxSide + 1); }},
        {"huge width and height", [] {
             // The product of these sides does not fit in 32 bits, so a size check done in 32-bit
             // arithmetic could wrap round and let the file through.
             return WithLe32(WithLe32(BaseBmp24(), kBmpWidthField, 0x7FFFFFFF), kBmpHeightField, 0x7FFFFFFF);
         }},
        {"height INT32_MIN", [] { return WithLe32(BaseBmp24(), kBmpHeightField, 0x80000000u); }},
        {"over the pixel limit", [] {
             // The file still has only 36 pixel bytes, so missing data alone could refuse it. The
             // cases built with LargeOneBitBmp rule that reason out.
             return WithLe32(WithLe32(BaseBmp24(), kBmpWidthField, 8192), kBmpHeightField, 8193);
         }},
        {"width over the side limit, pixels present", [] { return LargeOneBitBmp(kGrpDecMaxSide + 1, 1); }},
        {"height over the side limit, pixels present", [] { return LargeOneBitBmp(1, kGrpDecMaxSide + 1); }},
        {"over the pixel limit, pixels present", [] { return LargeOneBitBmp(8192, 8193); }},
        {"bit depth 16", [] { return WithLe16(BaseBmp24(), kBmpBitCountField, 16); }},
        {"bit depth 0", [] { return WithLe16(BaseBmp24(), kBmpBitCountField, 0); }},
        {"bit depth 2", [] { return WithLe16(BaseBmp8(), kBmpBitCountField, 2); }},
        {"bit depth 48", [] { return WithLe16(BaseBmp24(), kBmpBitCountField, 48); }},
        {"run-length compression", [] { return WithLe32(BaseBmp8(), kBmpCompressionField, 1); }},
        {"bit fields on a 24-bit picture", [] { return WithLe32(BaseBmp24(), kBmpCompressionField, 3); }},
        {"JPEG compression", [] { return WithLe32(BaseBmp32(), kBmpCompressionField, 4); }},
        {"bit fields with other masks", [] {
             BmpRecipe recipe;
             recipe.width = 2;
             recipe.height = 2;
             recipe.bitCount = 32;
             recipe.compression = 3;
             // Red and blue are swapped compared with the standard masks 0x00FF0000, 0x0000FF00
             // and 0x000000FF.
             recipe.masks = {0x000000FFu, 0x0000FF00u, 0x00FF0000u};
             recipe.pixel = [](int32_t, int32_t) { return 0u; };
             return MakeBmp(recipe);
         }},
        {"bit fields without the masks", [] {
             // One 32-bit pixel leaves 4 bytes after the header, while three masks would need 12.
             BmpRecipe recipe;
             recipe.width = 1;
             recipe.height = 1;
             recipe.bitCount = 32;
             recipe.compression = 3;
             recipe.pixel = [](int32_t, int32_t) { return 0u; };
             return MakeBmp(recipe);   // no masks after the header
         }},
        {"bit fields after a header with no place for them", [] {
             BmpRecipe recipe;
             recipe.width = 2;
             recipe.height = 1;
             recipe.bitCount = 32;
             recipe.compression = 3;
             recipe.infoSize = 44;
             // The standard masks where a 40-byte header would have them, red inside the header,
             // green and blue in the pixels: still no masks for a 44-byte header.
             recipe.masks = {0x00FF0000u};
             recipe.pixel = [](int32_t x, int32_t) { return x == 0 ? 0x0000FF00u : 0x000000FFu; };
             return MakeBmp(recipe);
         }},
        {"core header", [] { return WithLe32(BaseBmp24(), kBmpInfoSizeField, 12); }},
        {"info header size past the end", [] { return WithLe32(BaseBmp24(), kBmpInfoSizeField, 0xFFFFFFF0u); }},
        {"palette past the end", [] { return WithLe32(BaseBmp8(), kBmpColorsUsedField, 0); }},
    };
    ExpectAllFail(cases);
}

TEST(BadInputTest, BmpAtTheLimitsIsAccepted)
{
    // The same builder one step inside each limit: the refusals above are the limits' doing.
    for (const auto& size : {std::pair<int32_t, int32_t>{kGrpDecMaxSide, 1}, {1, kGrpDecMaxSide}, {8192, 8192}}) {
        const std::string bmp = LargeOneBitBmp(size.first, size.second);
        IGrpDec* decoder = GetGrpDec(bmp.data(), static_cast<uint32_t>(bmp.size()));
        ASSERT_NE(decoder, nullptr);
        GRPDEC_INFO info{};
        // Only GetInfo is called, because decoding 8192 x 8192 pixels at 4 bytes each would need a
        // 256 MiB buffer.
        ASSERT_TRUE(decoder->GetInfo(bmp.data(), static_cast<uint32_t>(bmp.size()), &info))
            << size.first << " x " << size.second;
        EXPECT_EQ(info.width, size.first);
        EXPECT_EQ(info.height, size.second);
    }
}

TEST(BadInputTest, BufferOneByteShortIsRefusedUntouched)
{
    // These files are valid; BadCase is reused for its name and builder, and the stop value is not
    // looked at.
    const std::vector<BadCase> files = {
        {"PNG", [] { return BasePng(); }},
        {"24-bit BMP", [] { return BaseBmp24(); }},
        {"8-bit BMP", [] { return BaseBmp8(); }},
        {"32-bit BMP", [] { return BaseBmp32(); }},
    };
    for (const BadCase& f : files) {
        const std::string bytes = f.make();
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        IGrpDec* decoder = GetGrpDec(bytes.data(), length);
        ASSERT_NE(decoder, nullptr) << f.name;
        GRPDEC_INFO info{};
        ASSERT_TRUE(decoder->GetInfo(bytes.data(), length, &info)) << f.name;
        // The output takes 4 bytes per pixel whatever the file's depth: 48 bytes for the 4 x 3
        // picture, 1024 for the PNG.
        const uint32_t needed = static_cast<uint32_t>(info.width * info.height * 4);

        // Short by one: refused, and not a byte changed.
        std::vector<uint8_t> buffer(needed, kUntouched);
        // The vector really holds all the needed bytes and only the stated size is one less. A
        // stray write to the last byte thus shows up in the comparison below.
        EXPECT_FALSE(decoder->Decode(buffer.data(), needed - 1, bytes.data(), length)) << f.name;
        EXPECT_EQ(buffer, std::vector<uint8_t>(needed, kUntouched)) << f.name;

        // Larger than needed: only the picture's bytes are written.
        buffer.assign(needed + 64, kUntouched);
        ASSERT_TRUE(decoder->Decode(buffer.data(), needed + 64, bytes.data(), length)) << f.name;
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + needed, buffer.end()), std::vector<uint8_t>(64, kUntouched))
            << f.name;
        // A separate run through RunDecoder supplies the reference pixels, so the oversized buffer
        // must not have changed the result.
        const DecodeRun exact = RunDecoder(GetGrpDec, bytes);
        ASSERT_TRUE(exact.Ok()) << f.name;
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + needed), exact.pixels) << f.name;
    }
}

TEST(BadInputTest, NullArgumentsAndTheWrongDecoder)
{
    const std::string png = BasePng();
    const std::string bmp = BaseBmp24();
    const uint32_t pngLength = static_cast<uint32_t>(png.size());
    const uint32_t bmpLength = static_cast<uint32_t>(bmp.size());

    EXPECT_EQ(GetGrpDec(nullptr, 0), nullptr);
    // A PNG signature has 8 bytes and a BMP signature 2, so both lengths here are one short
    // although the bytes themselves are right.
    EXPECT_EQ(GetGrpDec(png.data(), 7), nullptr);   // shorter than the signature
    EXPECT_EQ(GetGrpDec(bmp.data(), 1), nullptr);
    IGrpDec* pngDecoder = GetGrpDec(png.data(), pngLength);
    IGrpDec* bmpDecoder = GetGrpDec(bmp.data(), bmpLength);
    ASSERT_NE(pngDecoder, nullptr);
    ASSERT_NE(bmpDecoder, nullptr);
    // The loop below tells the two formats apart by comparing decoder pointers, which works only
    // if these are different objects.
    ASSERT_NE(pngDecoder, bmpDecoder);

    // 4096 bytes are more than either picture needs (1024 and 48), so a refusal in the loop cannot
    // be due to the buffer's size.
    std::vector<uint8_t> pixels(1024 * 4, kUntouched);
    for (IGrpDec* decoder : {pngDecoder, bmpDecoder}) {
        const std::string& own = decoder == pngDecoder ? png : bmp;
        const std::string& other = decoder == pngDecoder ? bmp : png;
        const uint32_t ownLength = static_cast<uint32_t>(own.size());
        const uint32_t otherLength = static_cast<uint32_t>(other.size());

        // The file is the decoder's own valid one in these three calls, which leaves the null
        // argument as the only cause of failure.
        EXPECT_FALSE(decoder->GetInfo(own.data(), ownLength, nullptr));
        EXPECT_FALSE(decoder->Decode(nullptr, 1024 * 4, own.data(), ownLength));
        EXPECT_FALSE(decoder->Decode(pixels.data(), 1024 * 4, nullptr, ownLength));

        // Handed the other format, the decoder refuses it and leaves the record as it was.
        GRPDEC_INFO info;
        // Every byte gets a known value first, so a record that was filled only in part before the
        // refusal would differ in the memcmp.
        std::memset(&info, 0x3C, sizeof info);
        const GRPDEC_INFO before = info;
        EXPECT_FALSE(decoder->GetInfo(other.data(), otherLength, &info));
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
        EXPECT_FALSE(decoder->Decode(pixels.data(), 1024 * 4, other.data(), otherLength));
    }
    // One check after the loop covers the refused Decode calls of both decoders, since they share
    // the buffer.
    EXPECT_EQ(pixels, std::vector<uint8_t>(1024 * 4, kUntouched));
}

TEST(BadInputTest, GetInfoFillsTheWholeRecord)
{
    const std::string bmp = BaseBmp24();
    IGrpDec* decoder = GetGrpDec(bmp.data(), static_cast<uint32_t>(bmp.size()));
    ASSERT_NE(decoder, nullptr);
    GRPDEC_INFO info;
    // A field that GetInfo left alone would keep 0x3C3C3C3C and fail the checks for zero below.
    std::memset(&info, 0x3C, sizeof info);
    ASSERT_TRUE(decoder->GetInfo(bmp.data(), static_cast<uint32_t>(bmp.size()), &info));
    // The engine reads the first two 32-bit values: height, then width.
    int32_t firstTwo[2];
    // Copying by position instead of by member name makes the test fail if the fields of
    // GRPDEC_INFO are reordered. The picture is 4 wide and 3 high, so swapped values are noticed.
    std::memcpy(firstTwo, &info, sizeof firstTwo);
    EXPECT_EQ(firstTwo[0], 3);
    EXPECT_EQ(firstTwo[1], 4);
    for (int32_t value : info.reserved) EXPECT_EQ(value, 0);
}

}  // namespace
