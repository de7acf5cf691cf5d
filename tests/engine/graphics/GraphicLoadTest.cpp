// CGraphic::Load through the real decoder library, bound by a pool of the test's own and by the
// engine's g_GrpCtrl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/CGraphic.h"
#include "engine/graphics/GrpCtrl.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"

namespace {

using imgtest::MemoryFile;
using imgtest::PixelAt;
using imgtest::Px;
using kuv::CGraphic;

// Turns the library path set by the build into the logical form that the tests pass to the pool's
// Initialize.
std::string LibraryName()
{
    std::string logical;
    plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, logical);
    return logical;
}

// Gives alphas 255, 64, 128 and 192 for columns 0 to 3; a fifth column would wrap to 0. The
// partial alphas would expose a decoder that multiplies colour by alpha.
Px Picture(int32_t x, int32_t y)
{
    return Px{uint8_t(10 + x), uint8_t(20 + y), uint8_t(x * y), uint8_t(x == 0 ? 255 : 64 * x)};
}

TEST(GraphicLoadTest, DecodesThroughTheDecoderOfItsPool)
{
    // Declared before the image that is given its address, so it is destroyed after it.
    kuv::CGrpCtrl pool;
    ASSERT_TRUE(pool.Initialize(LibraryName().c_str()));
    imgtest::MessageCapture messages;

    CGraphic image;
    image.SetPool(&pool);
    image.SetPos(3, 4);
    MemoryFile file(imgtest::MakePng(4, 3, Picture), "grp\\pic.png");
    ASSERT_TRUE(image.Load(&file));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.GetAlpha(), 255);
    EXPECT_EQ(image.GetX(), 0);   // a load starts from an empty image
    EXPECT_STREQ(image.GetName(), "grp\\pic.png");
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(image, x, y), Picture(x, y)) << x << "," << y;
    EXPECT_TRUE(messages.texts.empty());
}

// lengthClaim exceeds the real data in one case alone, where the file promises ten bytes more than
// it can deliver. bindLibrary false leaves the pool without a decoder.
struct LoadFailure {
    const char* what;
    std::string bytes;
    uint32_t lengthClaim;
    bool bindLibrary;
};

TEST(GraphicLoadTest, EveryFailureNamesTheFileAndEmptiesTheImage)
{
    // A PNG signature takes 8 bytes and its IHDR chunk 25, so the case cut at 45 bytes still has a
    // readable size but breaks off 12 bytes later, before the picture is complete.
    const std::string png = imgtest::MakePng(4, 3, Picture);
    const std::vector<LoadFailure> cases = {
        {"empty file", "", 0, true},
        {"not an image", "this is no picture", 0, true},
        {"cut after the header", png.substr(0, 45), 0, true},
        {"read comes up short", png, uint32_t(png.size() + 10), true},
        {"no decoder library", png, 0, false},
    };
    for (const LoadFailure& c : cases) {
        SCOPED_TRACE(c.what);
        kuv::CGrpCtrl pool;
        if (c.bindLibrary) {
            ASSERT_TRUE(pool.Initialize(LibraryName().c_str()));
        }
        imgtest::MessageCapture messages;
        CGraphic image;
        image.SetPool(&pool);
        // The image starts with pixels, a name and an opacity of 9, so the checks below prove that
        // a failed load clears old contents instead of leaving them.
        ASSERT_TRUE(image.Create(2, 2, 9));
        image.SetName("old");
        MemoryFile file(c.bytes, "grp\\broken.png");
        file.lengthClaim = c.lengthClaim;
        EXPECT_FALSE(image.Load(&file));
        // The name as the player's system writes it, with '/'.
        EXPECT_EQ(messages.texts, std::vector<std::string>{"「grp/broken.png」は画像として読み込めませんでした。"});
        EXPECT_TRUE(messages.keys.empty());
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_STREQ(image.GetName(), "");
        EXPECT_EQ(image.GetAlpha(), 255);
    }
}

// Without a file there is no name to report, so this failure is silent, unlike those above.
TEST(GraphicLoadTest, NoFileFailsWithoutAMessage)
{
    imgtest::MessageCapture messages;
    CGraphic image;
    EXPECT_FALSE(image.Load(nullptr));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(messages.keys.empty());
}

// SetPool is not called here, so the load depends on g_GrpCtrl. The steps rely on order: the
// global pool must be without a library at the start, and one image and the same PNG bytes serve
// both loads, so the library is what makes the difference.
TEST(GraphicLoadTest, AnImageWithoutAPoolUsesTheEnginePool)
{
    imgtest::MessageCapture messages;
    const std::string png = imgtest::MakePng(2, 2, Picture);
    CGraphic image;
    MemoryFile before(png, "a.png");
    EXPECT_FALSE(image.Load(&before));   // g_GrpCtrl has no library yet
    EXPECT_EQ(messages.texts, std::vector<std::string>{"「a.png」は画像として読み込めませんでした。"});

    ASSERT_TRUE(kuv::g_GrpCtrl.Initialize(LibraryName().c_str()));
    MemoryFile after(png, "b.png");
    EXPECT_TRUE(image.Load(&after));
    // Gives the library back, so later tests find the global pool unbound again. The pixels are
    // read after this, which shows that a loaded image does not need the library any more.
    kuv::g_GrpCtrl.Release();
    EXPECT_EQ(PixelAt(image, 1, 1), Picture(1, 1));
    EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), 0);
}

}  // namespace
