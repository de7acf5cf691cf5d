// One fontconfig set-up per file and process: the glyph source and the font list take the same
// one, and text still finds the faces the project's file maps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FontConfigLoad.h"
#include "platform/FontList.h"
#include "platform/FreeTypeGlyphSource.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SharedFontConfig, GlyphSourcesAndFontListBuildTheProjectSetUpOnce)
{
    const std::string file = plat::FindFontConfigFile();
    ASSERT_FALSE(file.empty()) << "resources/fonts.conf not found";
    const plat::SharedFontConfig held = plat::AcquireFontConfig(file);
    ASSERT_NE(nullptr, held.config);
    EXPECT_TRUE(held.fromFile);
    const int builds = plat::FontConfigBuildCount();

    std::string gothic;
    {
        plat::CFreeTypeGlyphSource first(file);
        plat::CFreeTypeGlyphSource second(file);
        gothic = first.MatchFamily("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 400);   // ＭＳ ゴシック
        EXPECT_EQ(gothic, second.MatchFamily("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 400));
    }
    plat::GetFontList().Faces();
    const plat::SharedFontConfig again = plat::AcquireFontConfig(file);
    EXPECT_EQ(held.config, again.config);
    EXPECT_EQ(builds, plat::FontConfigBuildCount());

    // The shared set-up is still the project's: the Windows face maps to the IPA font. Sources
    // that went away left it usable.
    if (gothic.empty() || gothic.rfind("IPA", 0) != 0) {
        FcConfigDestroy(again.config);
        FcConfigDestroy(held.config);
        GTEST_SKIP() << "the IPA fonts are not installed";
    }
    EXPECT_EQ("IPAGothic", gothic);
    plat::CFreeTypeGlyphSource later(file);
    EXPECT_EQ("IPAGothic", later.MatchFamily("MS Gothic", 400));
    EXPECT_EQ(builds, plat::FontConfigBuildCount());
    FcConfigDestroy(again.config);
    FcConfigDestroy(held.config);
}

TEST(SharedFontConfig, ThreadsAskingAtOnceGetTheOneSetUp)
{
    // A file of its own, so that this test makes the first request for it.
    const std::string source = plat::FindFontConfigFile();
    ASSERT_FALSE(source.empty()) << "resources/fonts.conf not found";
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    testsupport::TempDir dir;
    dir.WriteHostFile("fonts.conf", text.str());
    const std::string file = dir.HostOf("fonts.conf");

    const int builds = plat::FontConfigBuildCount();
    std::vector<plat::SharedFontConfig> got(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&got, &file, i] { got[i] = plat::AcquireFontConfig(file); });
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(builds + 1, plat::FontConfigBuildCount());
    for (const plat::SharedFontConfig& shared : got) {
        EXPECT_NE(nullptr, shared.config);
        EXPECT_TRUE(shared.fromFile);
        EXPECT_EQ(got[0].config, shared.config);
    }
    for (const plat::SharedFontConfig& shared : got)
        if (shared.config != nullptr) FcConfigDestroy(shared.config);
}

}  // namespace
