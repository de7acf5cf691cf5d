// The real Graphic.so, loaded as the engine loads it, against libpng's own reader and against
// pictures made in code.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoders/graphic/GrpDec.h"
#include "platform/DynLib.h"
#include "platform/HostPath.h"
#include "tests/decoders/BmpTestFiles.h"
#include "tests/decoders/DecodeRun.h"
#include "tests/decoders/PngTestFiles.h"

namespace {

using grpdectest::DecodeRun;
using grpdectest::RunDecoder;

// Loads the library once for the whole suite and shares it through static members; the tests just
// call the factory found in it.
class GraphicLibraryTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves this function early with s_getGrpDec still null, which is what SetUp
    // checks before a test body runs.
    static void SetUpTestSuite()
    {
        s_library = new plat::CDynLib;
        std::string logical;
        ASSERT_TRUE(plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, logical));
        ASSERT_TRUE(s_library->Load(logical.c_str())) << s_library->Error();
        s_getGrpDec = reinterpret_cast<GetGrpDecProc>(s_library->Symbol(kGetGrpDecName));
    }

    static void TearDownTestSuite()
    {
        // The function pointer came from the library object, so it is dropped before that object
        // is deleted.
        s_getGrpDec = nullptr;
        delete s_library;
        s_library = nullptr;
    }

    void SetUp() override { ASSERT_NE(s_getGrpDec, nullptr) << "GetGrpDec not exported"; }

    static plat::CDynLib* s_library;
    static GetGrpDecProc s_getGrpDec;
};

plat::CDynLib* GraphicLibraryTest::s_library = nullptr;
GetGrpDecProc GraphicLibraryTest::s_getGrpDec = nullptr;

TEST_F(GraphicLibraryTest, ExportsOnlyTheFactory)
{
    // The decoders' own functions stay inside the library.
    EXPECT_EQ(s_library->Symbol("_ZN6grpdec10PngDecoderEv"), nullptr);
    // The mangled name of grpdec::ReadBmpLayout(const void*, unsigned int, BMP_LAYOUT&). A changed
    // name or signature changes this string too, so keep them in step or the lookup tests nothing.
    EXPECT_EQ(s_library->Symbol("_ZN6grpdec13ReadBmpLayoutEPKvjRNS_10BMP_LAYOUTE"), nullptr);
}

TEST_F(GraphicLibraryTest, DecodesEveryConformanceImageLikeLibpng)
{
    std::string folder;
    ASSERT_TRUE(plat::ToLogicalPath(KUV_PNGSUITE_DIR, folder));
    std::vector<plat::FolderEntry> entries;
    ASSERT_TRUE(plat::ListFolder(folder.c_str(), entries));

    size_t checked = 0;
    for (const plat::FolderEntry& entry : entries) {
        // The length check comes first because size() - 4 would wrap for a shorter name. The match
        // is case-sensitive.
        if (entry.isFolder || entry.name.size() < 4 || entry.name.compare(entry.name.size() - 4, 4, ".png") != 0) {
            continue;
        }
        // Listing the folder takes the logical path, while ReadHostFile opens the host path.
        const std::string bytes = grpdectest::ReadHostFile(std::string(KUV_PNGSUITE_DIR) + "/" + entry.name);
        ASSERT_FALSE(bytes.empty()) << entry.name;

        uint32_t width = 0, height = 0;
        std::vector<uint8_t> reference;
        ASSERT_TRUE(grpdectest::ReadPngReference(bytes, width, height, reference)) << entry.name;

        const DecodeRun run = RunDecoder(s_getGrpDec, bytes);
        ASSERT_TRUE(run.Ok()) << entry.name;
        ASSERT_EQ(run.width, static_cast<int32_t>(width)) << entry.name;
        ASSERT_EQ(run.height, static_cast<int32_t>(height)) << entry.name;
        // Equal sizes keep the index in range for both buffers in the loop below.
        ASSERT_EQ(run.pixels.size(), reference.size()) << entry.name;
        for (size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(run.pixels[i], reference[i]) << entry.name << " byte " << i << " (pixel " << i / 4
                                                  << ", channel " << i % 4 << ")";
        }
        ++checked;
    }
    // The shipped suite: 15 basic images, 15 transparent ones, and each again interlaced.
    EXPECT_EQ(checked, 60u);
}

TEST_F(GraphicLibraryTest, DecodesABmpMadeInCode)
{
    grpdectest::BmpRecipe recipe;
    recipe.width = 3;
    recipe.height = 2;
    recipe.bitCount = 24;
    // Red grows with x and green with y, so swapped axes, channels or row order change the result.
    // Pixel (2, 1) is 0x102030 + 0x020000 + 0x000100 = 0x122130.
    recipe.pixel = [](int32_t x, int32_t y) { return static_cast<uint32_t>(0x102030 + x * 0x010000 + y * 0x000100); };
    const DecodeRun run = RunDecoder(s_getGrpDec, grpdectest::MakeBmp(recipe));
    ASSERT_TRUE(run.Ok());
    ASSERT_EQ(run.width, 3);
    ASSERT_EQ(run.height, 2);
    EXPECT_EQ(grpdectest::PixelAt(run.pixels, 3, 0, 0), 0xFF102030u);
    // The file stores no alpha, so the decoder must supply 0xFF. Row 1 is stored first in this
    // bottom-up file, and its 9 bytes are followed by 3 of padding.
    EXPECT_EQ(grpdectest::PixelAt(run.pixels, 3, 2, 1), 0xFF122130u);
}

TEST_F(GraphicLibraryTest, RefusesWhatItCannotDecode)
{
    const std::string text = "just some text, no picture";
    EXPECT_EQ(s_getGrpDec(text.data(), static_cast<uint32_t>(text.size())), nullptr);
    // The non-zero length makes sure that the null pointer itself is refused.
    EXPECT_EQ(s_getGrpDec(nullptr, 100), nullptr);
}

}  // namespace
