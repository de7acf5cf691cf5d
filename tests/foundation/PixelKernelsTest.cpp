#include "foundation/PixelKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using org::PixelPath;

// Every test runs once per path; a path this processor cannot run is skipped.
class PixelKernelsTest : public ::testing::TestWithParam<PixelPath> {
protected:
    void SetUp() override
    {
        if (!org::HasPixelPath(GetParam())) GTEST_SKIP() << "no " << org::PixelPathName(GetParam()) << " here";
        saved = org::GetPixelPath();
        ASSERT_TRUE(org::SetPixelPath(GetParam()));
    }
    void TearDown() override { org::SetPixelPath(saved); }

    const org::PIXEL_KERNELS& K() const { return org::PixelKernels(); }

    PixelPath saved = PixelPath::Portable;
};

// One row of pixels and two sentinel pixels after it, which no kernel may touch.
struct Row {
    explicit Row(int32_t w, uint8_t fill = 0xCD) : width(w), bytes(static_cast<size_t>(w + 2) * 4, fill) {}
    uint8_t* Px(int32_t x) { return bytes.data() + x * 4; }
    void Set(int32_t x, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
    {
        uint8_t* p = Px(x);
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
    bool TailIntact(uint8_t fill = 0xCD) const
    {
        for (size_t i = static_cast<size_t>(width) * 4; i < bytes.size(); ++i)
            if (bytes[i] != fill) return false;
        return true;
    }
    int32_t width;
    std::vector<uint8_t> bytes;
};

// c + (t - c) x w / 256, rounded toward minus infinity.
int TowardFloor(int c, int t, int w)
{
    const int product = (t - c) * w;
    return c + (product >= 0 ? product / 256 : -((-product + 255) / 256));
}

// Widths around the group sizes: one pixel, the four- and eight-pixel groups with tails.
const int32_t kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33};

// A pseudo-random byte for position i in stream k, so the sweep covers many value pairs.
uint8_t Noise(int k, int i)
{
    uint32_t v = static_cast<uint32_t>(i * 2654435761u) ^ static_cast<uint32_t>(k * 40503u);
    v ^= v >> 13;
    return static_cast<uint8_t>(v * 0x9E3779B1u >> 24);
}

void FillNoise(Row& row, int k)
{
    for (int32_t i = 0; i < row.width * 4; ++i) row.bytes[i] = Noise(k, i);
}

TEST_P(PixelKernelsTest, HandWorkedPixels)
{
    // Each case puts one pixel pair at every position of rows of many widths, so it is worked by
    // the wide groups as well as by the single-pixel tail.
    for (int32_t width : kWidths) {
        SCOPED_TRACE("width " + std::to_string(width));
        Row d(width), t(width), f(width);
        std::vector<uint8_t> w(static_cast<size_t>(width));

        // Cross-fade blend at 128: blue 200 -> 0 gives 100; green 0 -> 255 gives 127; red 255 -> 0
        // at level 128 gives 255 - 128 = 127 (floor of -127.5); alpha of d stays.
        for (int32_t x = 0; x < width; ++x) {
            d.Set(x, 1, 2, 3, 0x5A);
            t.Set(x, 0, 255, 0, 0xC3);
            f.Set(x, 200, 0, 255, 0x3C);
        }
        K().blendRow(d.Px(0), t.Px(0), f.Px(0), width, 128);
        for (int32_t x = 0; x < width; ++x) {
            EXPECT_EQ(std::vector<uint8_t>(d.Px(x), d.Px(x) + 4), (std::vector<uint8_t>{100, 127, 127, 0x5A}))
                << "blend, x " << x;
        }
        // Level 256 reaches the to picture exactly; level 0 stays on from.
        K().blendRow(d.Px(0), t.Px(0), f.Px(0), width, 256);
        EXPECT_EQ(std::vector<uint8_t>(d.Px(width - 1), d.Px(width - 1) + 4), (std::vector<uint8_t>{0, 255, 0, 0x5A}));
        EXPECT_TRUE(d.TailIntact());

        // Tint toward red 255, green 0, blue 10 by 64: blue 210 -> 210 - 50 = 160, green 100 ->
        // 75, red 0 -> 63 (255 x 64 / 256 = 63.75).
        for (int32_t x = 0; x < width; ++x) d.Set(x, 210, 100, 0, 0x81);
        uint32_t red;
        const uint8_t redBytes[4] = {10, 0, 255, 0x99};
        std::memcpy(&red, redBytes, 4);
        K().tintRow(d.Px(0), width, red, 64);
        for (int32_t x = 0; x < width; ++x)
            EXPECT_EQ(std::vector<uint8_t>(d.Px(x), d.Px(x) + 4), (std::vector<uint8_t>{160, 75, 63, 0x81})) << "tint";
        EXPECT_TRUE(d.TailIntact());

        // Colour fade of the odd pixels half-way to white: base 255 x 128 = 32640, scale 127.
        // Blue 0 gives 32640 / 255 = 128; green 255 gives 65025 / 255 = 255; red 100 gives
        // 45340 / 255 = 177. Even pixels and every alpha stay.
        for (int32_t x = 0; x < width; ++x) {
            d.Set(x, 5, 6, 7, 0x44);
            f.Set(x, 0, 255, 100, 0x99);
        }
        const uint16_t halfWhite[3] = {32640, 32640, 32640};
        K().fadeCheckerRow(d.Px(0), f.Px(0), width, 1, halfWhite, 127);
        for (int32_t x = 0; x < width; ++x) {
            const std::vector<uint8_t> want = x % 2 == 1 ? std::vector<uint8_t>{128, 255, 177, 0x44}
                                                         : std::vector<uint8_t>{5, 6, 7, 0x44};
            EXPECT_EQ(std::vector<uint8_t>(d.Px(x), d.Px(x) + 4), want) << "fade, x " << x;
        }
        EXPECT_TRUE(d.TailIntact());

        // Rule wipe, key > 128: level 200 takes to, 128 stays on from; flipped, 100 becomes 155.
        const uint8_t levels[4] = {200, 128, 100, 0};
        for (int32_t x = 0; x < width; ++x) {
            t.Set(x, 1, 1, 1, 1);
            f.Set(x, 2, 2, 2, 2);
            w[x] = levels[x % 4];
        }
        K().ruleWipeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, 0, 128);
        for (int32_t x = 0; x < width; ++x) EXPECT_EQ(d.Px(x)[3], x % 4 == 0 ? 1 : 2) << "wipe, x " << x;
        K().ruleWipeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, 0xFF, 128);
        for (int32_t x = 0; x < width; ++x) EXPECT_EQ(d.Px(x)[2], x % 4 >= 2 ? 1 : 2) << "flipped wipe, x " << x;
        EXPECT_TRUE(d.TailIntact());

        // Rule fade, t = 200 and f = 40 in every byte. Level 100 - 20 = 80: (200 x 80 + 40 x 175)
        // >> 8 = 23000 >> 8 = 89. Level 250 + 100 held to 255: 200 x 255 >> 8 = 199 (the fade
        // stops one short). Reversed, 256 - 100 - 20 = 136: (27200 + 4760) >> 8 = 124.
        for (int32_t x = 0; x < width; ++x) {
            t.Set(x, 200, 200, 200, 200);
            f.Set(x, 40, 40, 40, 40);
            w[x] = 100;
        }
        K().ruleFadeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, false, -20);
        for (int32_t x = 0; x < width; ++x) EXPECT_EQ(std::vector<uint8_t>(d.Px(x), d.Px(x) + 4), std::vector<uint8_t>(4, 89));
        K().ruleFadeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, true, -20);
        for (int32_t x = 0; x < width; ++x) EXPECT_EQ(d.Px(x)[1], 124);
        for (int32_t x = 0; x < width; ++x) w[x] = 250;
        K().ruleFadeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, false, 100);
        for (int32_t x = 0; x < width; ++x) EXPECT_EQ(d.Px(x)[3], 199);
        // Level 10 - 50 held to 0: 40 x 255 >> 8 = 39.
        for (int32_t x = 0; x < width; ++x) w[x] = 10;
        K().ruleFadeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, false, -50);
        for (int32_t x = 0; x < width; ++x) EXPECT_EQ(d.Px(x)[0], 39);
        EXPECT_TRUE(d.TailIntact());

        // Rule mix by table: 0/256 is from exactly, 256/0 to exactly, 100/155 gives (200 x 100 +
        // 40 x 155) >> 8 = 26200 >> 8 = 102; alpha always 0.
        uint32_t weights[256] = {};
        weights[1] = 0u | 256u << 16;
        weights[2] = 256u;
        weights[3] = 100u | 155u << 16;
        for (int32_t x = 0; x < width; ++x) w[x] = static_cast<uint8_t>(1 + x % 3);
        K().ruleMixRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, weights);
        const uint8_t mixed[3] = {40, 200, 102};
        for (int32_t x = 0; x < width; ++x) {
            EXPECT_EQ(std::vector<uint8_t>(d.Px(x), d.Px(x) + 4),
                      (std::vector<uint8_t>{mixed[x % 3], mixed[x % 3], mixed[x % 3], 0}))
                << "mix, x " << x;
        }
        EXPECT_TRUE(d.TailIntact());
    }
}

TEST_P(PixelKernelsTest, AlphaBlendCases)
{
    struct Case {
        const char* name;
        uint8_t sourceAlpha;
        uint32_t opacity;
        uint8_t expected[4];   // d starts as 200, 0, 100, 0x40; s has colour 0, 255, 100
    };
    const Case cases[] = {
        {"transparent leaves d", 0, 255, {200, 0, 100, 0x40}},
        {"half: 200 - 100, 0 + 127, 100 stays", 128, 255, {100, 127, 100, 0x40}},
        {"253 still blends: 200 - 198, 0 + 252", 253, 255, {2, 252, 100, 0x40}},
        {"254 copies and makes d opaque", 254, 255, {0, 255, 100, 255}},
        {"opacity 128 halves 255 to 127: 200 - 100, 0 + 126", 255, 128, {100, 126, 100, 0x40}},
        {"opacity scales 1 down to nothing", 1, 254, {200, 0, 100, 0x40}},
    };
    for (int32_t width : kWidths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
            Row d(width), s(width);
            for (int32_t x = 0; x < width; ++x) {
                d.Set(x, 200, 0, 100, 0x40);
                s.Set(x, 0, 255, 100, c.sourceAlpha);
            }
            K().alphaBlendRow(d.Px(0), s.Px(0), width, c.opacity);
            for (int32_t x = 0; x < width; ++x)
                ASSERT_EQ(std::vector<uint8_t>(d.Px(x), d.Px(x) + 4), std::vector<uint8_t>(c.expected, c.expected + 4))
                    << "x " << x;
            EXPECT_TRUE(d.TailIntact());
        }
    }
}

// Every kernel against its contract written out per byte, on noise, for every width: the groups
// and the single-pixel tail must agree with the same formula wherever a pixel falls.
TEST_P(PixelKernelsTest, NoiseMatchesThePerByteRules)
{
    for (int32_t width : kWidths) {
        SCOPED_TRACE("width " + std::to_string(width));
        Row t(width), f(width), start(width);
        FillNoise(t, 1);
        FillNoise(f, 2);
        FillNoise(start, 3);
        std::vector<uint8_t> w(static_cast<size_t>(width));
        for (int32_t x = 0; x < width; ++x) w[x] = Noise(4, x);
        auto check = [&](const char* kernel, const Row& got, auto expectedByte) {
            int mismatches = 0;
            for (int32_t x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) mismatches += got.bytes[x * 4 + c] != expectedByte(x, c);
            EXPECT_EQ(mismatches, 0) << kernel;
            EXPECT_TRUE(got.TailIntact()) << kernel;
        };
        auto T = [&](int32_t x, int c) -> int { return t.bytes[x * 4 + c]; };
        auto F = [&](int32_t x, int c) -> int { return f.bytes[x * 4 + c]; };
        auto S = [&](int32_t x, int c) -> int { return start.bytes[x * 4 + c]; };

        for (uint32_t level : {1u, 77u, 128u, 254u}) {
            Row d = start;
            K().blendRow(d.Px(0), t.Px(0), f.Px(0), width, level);
            check("blendRow", d, [&](int32_t x, int c) {
                return c == 3 ? S(x, c) : TowardFloor(F(x, c), T(x, c), static_cast<int>(level));
            });
            d = start;
            K().tintRow(d.Px(0), width, 0x80FF0010u, level);
            const int target[3] = {0x10, 0x00, 0xFF};
            check("tintRow", d, [&](int32_t x, int c) {
                return c == 3 ? S(x, c) : TowardFloor(S(x, c), target[c], static_cast<int>(level));
            });
        }
        for (uint32_t opacity : {255u, 200u, 3u}) {
            Row d = start;
            K().alphaBlendRow(d.Px(0), t.Px(0), width, opacity);
            check("alphaBlendRow", d, [&](int32_t x, int c) {
                int a = T(x, 3);
                if (opacity < 255) a = a * static_cast<int>(opacity) / 256;
                if (a == 0) return S(x, c);
                if (a >= 254) return c == 3 ? 255 : T(x, c);
                return c == 3 ? S(x, c) : TowardFloor(S(x, c), T(x, c), a);
            });
        }
        {
            Row d = start;
            K().mergeRow(d.Px(0), t.Px(0), width, 0xFF00FF00u);
            // Bytes 1 and 3 (the mask's set bytes on a little-endian host) stay; the others come
            // from the source.
            check("mergeRow", d, [&](int32_t x, int c) { return c % 2 == 1 ? S(x, c) : T(x, c); });
        }
        for (int32_t first : {0, 1}) {
            // Toward blue 30, green 200, red 255 at progress 90 (out) and the full range of scales.
            const uint16_t base[3] = {30 * 90, 200 * 90, 255 * 90};
            for (uint32_t scale : {0u, 1u, 165u}) {
                Row d = start;
                K().fadeCheckerRow(d.Px(0), t.Px(0), width, first, base, scale);
                check("fadeCheckerRow", d, [&](int32_t x, int c) {
                    if (x % 2 != first || c == 3) return S(x, c);
                    return static_cast<int>((base[c] + T(x, c) * scale) / 255);
                });
            }
        }
        for (int32_t threshold : {0, 99, 254, 255}) {
            for (uint32_t flip : {0u, 0xFFu}) {
                Row d = start;
                K().ruleWipeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, flip, threshold);
                check("ruleWipeRow", d, [&](int32_t x, int c) {
                    return static_cast<int32_t>(w[x] ^ flip) > threshold ? T(x, c) : F(x, c);
                });
            }
        }
        for (int32_t shift : {-256, -100, 0, 37, 255}) {
            for (bool reverse : {false, true}) {
                Row d = start;
                K().ruleFadeRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, reverse, shift);
                check("ruleFadeRow", d, [&](int32_t x, int c) {
                    int level = (reverse ? 256 - w[x] : w[x]) + shift;
                    level = level < 0 ? 0 : level > 255 ? 255 : level;
                    return (T(x, c) * level + F(x, c) * (255 - level)) / 256;
                });
            }
        }
        {
            uint32_t weights[256];
            for (uint32_t i = 0; i < 256; ++i) weights[i] = i == 0 ? 256u << 16 : i == 255 ? 256u : i | (255 - i) << 16;
            Row d = start;
            K().ruleMixRow(d.Px(0), t.Px(0), f.Px(0), w.data(), width, weights);
            check("ruleMixRow", d, [&](int32_t x, int c) {
                if (c == 3) return 0;
                if (w[x] == 0) return F(x, c);
                if (w[x] == 255) return T(x, c);
                return (T(x, c) * w[x] + F(x, c) * (255 - w[x])) / 256;
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PixelKernelsTest, ::testing::Values(PixelPath::Portable, PixelPath::Avx2),
                         [](const ::testing::TestParamInfo<PixelPath>& info) {
                             return std::string(org::PixelPathName(info.param));
                         });

TEST(PixelPathTest, ThePortablePathIsAlwaysThereAndSwitchingIsRemembered)
{
    const PixelPath saved = org::GetPixelPath();
    ASSERT_TRUE(org::HasPixelPath(PixelPath::Portable));
    ASSERT_TRUE(org::SetPixelPath(PixelPath::Portable));
    EXPECT_EQ(org::GetPixelPath(), PixelPath::Portable);
    // Asking for AVX2 succeeds exactly where it can run.
    EXPECT_EQ(org::SetPixelPath(PixelPath::Avx2), org::HasPixelPath(PixelPath::Avx2));
    EXPECT_EQ(org::GetPixelPath(), org::HasPixelPath(PixelPath::Avx2) ? PixelPath::Avx2 : PixelPath::Portable);
    org::SetPixelPath(saved);
}

}  // namespace
