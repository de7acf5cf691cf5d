#include "installer/core/DibPicture.h"

#include <unistd.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using inst::CDibPicture;

void PutLe(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit BMP of 2 x 2 pixels (rows stored bottom-up, each padded to 4 bytes): top row blue,
// green; bottom row red, white.
std::string TwoByTwoBmp()
{
    std::string pixels;
    const uint8_t bottom[] = {0, 0, 255, 255, 255, 255};   // B G R, B G R
    const uint8_t top[] = {255, 0, 0, 0, 255, 0};
    for (const uint8_t* row : {bottom, top}) {
        pixels.append(reinterpret_cast<const char*>(row), 6);
        pixels.append(2, '\0');
    }
    std::string bytes = "BM";
    PutLe(bytes, 54 + static_cast<uint32_t>(pixels.size()), 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 54, 4);
    PutLe(bytes, 40, 4);   // BITMAPINFOHEADER
    PutLe(bytes, 2, 4);
    PutLe(bytes, 2, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, 24, 2);
    PutLe(bytes, 0, 4);
    PutLe(bytes, static_cast<uint32_t>(pixels.size()), 4);
    PutLe(bytes, 2835, 4);
    PutLe(bytes, 2835, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 0, 4);
    return bytes + pixels;
}

GetGrpDecProc LibraryDecoder()
{
    static inst::CDecoderDll library;
    return library.LoadGrpDec(KUV_GRAPHIC_LIB_PATH) ? library.GetGrpDec() : nullptr;
}

TEST(DibPictureTest, LoadsThroughTheDecoderLibraryTopDown)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("Cover.bmp", TwoByTwoBmp());
    const GetGrpDecProc decoder = LibraryDecoder();
    ASSERT_NE(decoder, nullptr);
    CDibPicture picture;
    ASSERT_TRUE(picture.Load(dir.LogicalOf("Cover.bmp").c_str(), decoder));
    ASSERT_EQ(picture.GetWidth(), 2);
    ASSERT_EQ(picture.GetHeight(), 2);
    EXPECT_EQ(picture.GetByteSize(), 16u);
    const uint8_t expected[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(picture.GetPixels()[i], expected[i]) << "byte " << i;
}

TEST(DibPictureTest, RefusedFilesLeaveNoPicture)
{
    testsupport::TempDir dir;
    const GetGrpDecProc decoder = LibraryDecoder();
    ASSERT_NE(decoder, nullptr);
    dir.WriteHostFile("empty.bmp", "");
    dir.WriteHostFile("text.bmp", "not a picture");
    std::string truncated = TwoByTwoBmp();
    truncated.resize(40);
    dir.WriteHostFile("truncated.bmp", truncated);
    // Over the file bound (a sparse file, so nothing is written): refused before it is read.
    dir.WriteHostFile("huge.bmp", TwoByTwoBmp());
    ASSERT_EQ(truncate(dir.HostOf("huge.bmp").c_str(), static_cast<off_t>(inst::kMaxCoverFileBytes) + 1), 0);

    for (const char* name : {"missing.bmp", "empty.bmp", "text.bmp", "truncated.bmp", "huge.bmp"}) {
        CDibPicture picture;
        ASSERT_TRUE(picture.Create(3, 3));
        EXPECT_FALSE(picture.Load(dir.LogicalOf(name).c_str(), decoder)) << name;
        EXPECT_FALSE(picture.HasPicture()) << name;
        EXPECT_EQ(picture.GetPixels(), nullptr) << name;
    }
    CDibPicture picture;
    dir.WriteHostFile("Cover.bmp", TwoByTwoBmp());
    EXPECT_FALSE(picture.Load(dir.LogicalOf("Cover.bmp").c_str(), nullptr));
}

TEST(DibPictureTest, WithoutTheDecoderLibraryNothingLoads)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("Cover.bmp", TwoByTwoBmp());
    dir.WriteHostFile("NotALibrary.so", "text");
    inst::CDecoderDll library;
    EXPECT_FALSE(library.LoadGrpDec(dir.LogicalOf("Graphic.dll").c_str()));
    EXPECT_FALSE(library.LoadGrpDec(dir.LogicalOf("NotALibrary.so").c_str()));
    EXPECT_EQ(library.GetGrpDec(), nullptr);
    // The test program's folder holds no Graphic.so, as a setup started without its library.
    CDibPicture picture;
    EXPECT_FALSE(picture.Load(dir.LogicalOf("Cover.bmp").c_str()));
    EXPECT_FALSE(picture.HasPicture());
}

TEST(DibPictureTest, CreateBoundsTheByteSizeInSixtyFourBits)
{
    CDibPicture picture;
    const struct {
        int32_t width;
        int32_t height;
    } refused[] = {
        {32768, 32768},   // x 4 is 2^32: 0 in 32-bit arithmetic
        {65536, 16384},
        {8192, 8193},     // one row over the bound
        {0, 10},
        {10, -1},
    };
    for (const auto& size : refused) {
        EXPECT_FALSE(picture.Create(size.width, size.height)) << size.width << " x " << size.height;
        EXPECT_FALSE(picture.HasPicture());
    }
    ASSERT_TRUE(picture.Create(3, 2));
    EXPECT_EQ(picture.GetByteSize(), 24u);
    for (uint64_t i = 0; i < picture.GetByteSize(); ++i) EXPECT_EQ(picture.GetPixels()[i], 0) << i;
    EXPECT_FALSE(picture.Resize(32768, 32768));
    EXPECT_EQ(picture.GetWidth(), 3);   // a refused resize keeps the picture
}

TEST(DibPictureTest, ResizeHalvesTheCoverByAveragingEachTwoByTwoBlock)
{
    // Blue 2x, green 2y (mod 256): each block holds a and a + 2, so it averages to a + 1.
    // Red alternates 0 and 255 like a checker board: every block averages 510 / 4 = 127.5 -> 128.
    CDibPicture picture;
    ASSERT_TRUE(picture.Create(402, 480));
    uint8_t* pixels = picture.GetPixels();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 402; ++x) {
            uint8_t* p = pixels + (static_cast<size_t>(y) * 402 + x) * 4;
            p[0] = static_cast<uint8_t>(2 * x);
            p[1] = static_cast<uint8_t>(2 * y);
            p[2] = ((x + y) & 1) ? 255 : 0;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(picture.Resize(201, 240));
    ASSERT_EQ(picture.GetWidth(), 201);
    ASSERT_EQ(picture.GetHeight(), 240);
    ASSERT_EQ(picture.GetByteSize(), 201u * 240u * 4u);
    int wrong = 0;
    for (int j = 0; j < 240; ++j) {
        for (int i = 0; i < 201; ++i) {
            const uint8_t* p = picture.GetPixels() + (static_cast<size_t>(j) * 201 + i) * 4;
            const uint8_t expected[4] = {static_cast<uint8_t>(4 * i + 1), static_cast<uint8_t>(4 * j + 1), 128, 255};
            for (int c = 0; c < 4; ++c) {
                if (p[c] != expected[c] && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << i << "," << j << " channel " << c << ": " << int(p[c])
                                  << " instead of " << int(expected[c]);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DibPictureTest, ResizeWeighsPartlyCoveredPixelsByTheirShare)
{
    // Three pixels to two: the first new pixel covers pixel 0 wholly and half of pixel 1,
    // (0 + 90 / 2) / 1.5 = 30; the second half of pixel 1 and pixel 2, (45 + 180) / 1.5 = 150.
    CDibPicture picture;
    ASSERT_TRUE(picture.Create(3, 1));
    const uint8_t values[3] = {0, 90, 180};
    for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 4; ++c) picture.GetPixels()[x * 4 + c] = values[x];
    }
    ASSERT_TRUE(picture.Resize(2, 1));
    EXPECT_EQ(picture.GetPixels()[0], 30);
    EXPECT_EQ(picture.GetPixels()[4], 150);

    // Enlarging repeats: one pixel to 2 x 2 gives four copies.
    ASSERT_TRUE(picture.Create(1, 1));
    picture.GetPixels()[0] = 77;
    ASSERT_TRUE(picture.Resize(2, 2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(picture.GetPixels()[i * 4], 77);

    CDibPicture empty;
    EXPECT_FALSE(empty.Resize(2, 2));
}

}  // namespace
