#include "platform/TextCodec.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Pair {
    std::string cp932;
    std::string utf8;
};

// Explicit bytes on both sides, so a wrong code page in the build cannot hide a wrong mapping.
const std::vector<Pair>& RoundTripPairs()
{
    static const std::vector<Pair> pairs = {
        {"", ""},
        {"data\\bg01.png~", "data\\bg01.png~"},          // 0x5C and 0x7E stay ASCII
        {"\x83\x5C", "\xE3\x82\xBD"},                      // "ソ", trail byte 0x5C
        {"\x95\x5C\x8E\xA6", "\xE8\xA1\xA8\xE7\xA4\xBA"},  // "表示"
        {"\x81\x60", "\xEF\xBD\x9E"},                      // "～" is U+FF5E in CP932
        {"\x81\x7C", "\xEF\xBC\x8D"},                      // "－" is U+FF0D in CP932
        {"\x87\x40", "\xE2\x91\xA0"},                      // "①", an NEC extension
        {"\xB1\xDF", "\xEF\xBD\xB1\xEF\xBE\x9F"},          // half-width "ｱﾟ"
    };
    return pairs;
}

TEST(TextCodecTest, ConvertsBothWays)
{
    for (const Pair& pair : RoundTripPairs()) {
        std::string utf8;
        std::string cp932;
        ASSERT_TRUE(plat::Cp932ToUtf8(pair.cp932, utf8)) << pair.utf8;
        EXPECT_EQ(utf8, pair.utf8);
        ASSERT_TRUE(plat::Utf8ToCp932(pair.utf8, cp932)) << pair.utf8;
        EXPECT_EQ(cp932, pair.cp932);
    }
}

TEST(TextCodecTest, SourceLiteralsMatchTheConverter)
{
    std::string utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8("その他のキャラ～－\\", utf8));
    EXPECT_EQ(utf8, u8"その他のキャラ～－\\");
}

TEST(TextCodecTest, RefusesInputWithoutMapping)
{
    const std::vector<std::string> badCp932 = {
        "\x81",          // lead byte cut off at the end
        "ab\x81 ",       // space is no trail byte
        "\x80", "\xA0", "\xFD", "\xFF",
    };
    for (const std::string& bad : badCp932) {
        std::string out = "stale";
        EXPECT_FALSE(plat::Cp932ToUtf8(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
    const std::vector<std::string> badUtf8 = {
        "\xC3",              // truncated sequence
        "a\xFF",             // never valid in UTF-8
        "\xED\xA0\x80",      // encoded surrogate
        "\xE2\x82\xAC",      // "€" has no CP932 form
        "\xC3\xA9",          // nor has "é"
    };
    for (const std::string& bad : badUtf8) {
        std::string out = "stale";
        EXPECT_FALSE(plat::Utf8ToCp932(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

TEST(TextCodecTest, ConvertsLongTextAndRecoversAfterAFailure)
{
    std::string cp932;
    for (int i = 0; i < 5000; ++i) cp932 += "\xB1\x83\x5C" "a";   // "ｱソa"
    std::string utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8(cp932, utf8));
    EXPECT_EQ(utf8.size(), 5000u * 7);

    std::string ignored;
    ASSERT_FALSE(plat::Cp932ToUtf8("\x81", ignored));   // leaves no state behind
    std::string back;
    ASSERT_TRUE(plat::Utf8ToCp932(utf8, back));
    EXPECT_EQ(back, cp932);
    ASSERT_TRUE(plat::Cp932ToUtf8("\x83\x5C", utf8));
    EXPECT_EQ(utf8, "\xE3\x82\xBD");
}

TEST(TextCodecTest, ThreadsConvertIndependently)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            const Pair& pair = RoundTripPairs()[1 + t];
            for (int i = 0; i < 2000; ++i) {
                std::string utf8;
                std::string cp932;
                if (!plat::Cp932ToUtf8(pair.cp932, utf8) || utf8 != pair.utf8 ||
                    !plat::Utf8ToCp932(pair.utf8, cp932) || cp932 != pair.cp932) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
