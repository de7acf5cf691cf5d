// The hit map: rectangles, the enabled bytes, the mask and its loading from BMP files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/SelIdx.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/engine/screens/MaskFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using kuv::CSelIdx;
using scrtest::MakeMaskBmp;
using scrtest::MaskBmp;

// One probe point with the expected answers of both queries. hit is the index from HitTest, -1 for
// none; onAny is HitTestRect's answer. The two can part: over a disabled button hit is -1 while
// onAny is true.
struct HitCase {
    int x, y;
    int hit;
    bool onAny;
};

// Puts both queries to each point. The checks are EXPECTs, so a wrong point is reported with its
// coordinates and the rest still run.
void ExpectHits(const CSelIdx& map, const std::vector<HitCase>& cases)
{
    for (const HitCase& c : cases) {
        EXPECT_EQ(map.HitTest(c.x, c.y), c.hit) << "at " << c.x << "," << c.y;
        EXPECT_EQ(map.HitTestRect(c.x, c.y), c.onAny) << "at " << c.x << "," << c.y;
    }
}

TEST(SelIdxTest, RectanglesAnswerInIndexOrderAndSkipDisabledEntries)
{
    CSelIdx map;
    ASSERT_TRUE(map.SetRect(0, RECT{10, 10, 20, 20}));
    ASSERT_TRUE(map.SetRect(1, RECT{15, 15, 30, 30}));
    ASSERT_TRUE(map.SetRect(2, RECT{40, 0, 50, 10}));
    ASSERT_TRUE(map.SetEnable(2, false));
    ASSERT_TRUE(map.SetEnable(5, true));   // grows the array with empty, disabled entries
    // The count is the highest index used plus one, here 5 + 1, so entries 3 and 4 exist without
    // having been set.
    EXPECT_EQ(map.GetCount(), 6);
    EXPECT_FALSE(map.IsEnable(3));
    EXPECT_TRUE(map.IsEnable(5));
    // 6 is one past the end and -1 one before the start; both read as disabled.
    EXPECT_FALSE(map.IsEnable(6));
    EXPECT_FALSE(map.IsEnable(-1));

    // Entry 0 covers 10 to 19 and entry 1 covers 15 to 29 on both axes, so they share 15 to 19. At
    // 20,20 entry 0 has ended and entry 1 answers.
    ExpectHits(map, {
                        {10, 10, 0, true},    // left and top are inside
                        {19, 19, 0, true},    // the first entry wins where two overlap
                        {20, 20, 1, true},    // right and bottom are outside
                        {29, 29, 1, true},
                        {30, 29, -1, false},
                        {45, 5, -1, true},    // a disabled entry is still "on a button"
                        {-1, 15, -1, false},
                        {15, -1, -1, false},
                    });
}

TEST(SelIdxTest, IndicesOutsideTheByteRangeAreRefused)
{
    CSelIdx map;
    // A mask pixel is one byte and 255 stands for no button there, which leaves 254 as the highest
    // index. A refused call must not grow the array either, hence the count of 0 below.
    EXPECT_FALSE(map.SetRect(-1, RECT{0, 0, 1, 1}));
    EXPECT_FALSE(map.SetRect(255, RECT{0, 0, 1, 1}));
    EXPECT_FALSE(map.SetEnable(1000000, true));
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_TRUE(map.SetRect(254, RECT{0, 0, 1, 1}));
    EXPECT_EQ(map.GetCount(), 255);
}

class SelIdxMaskTest : public ::testing::Test {
protected:
    // m_inDir is built from m_dir's path, so m_dir has to stay declared before it; destruction
    // runs the other way round. The file controller is reset before and after each test so that no
    // state passes between tests.
    SelIdxMaskTest() : m_inDir(m_dir.HostPath()) { kuv::CFileCtrl::ResetForTesting(); }
    ~SelIdxMaskTest() override { kuv::CFileCtrl::ResetForTesting(); }

    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_inDir;
    testsupport::LogCapture m_log;
};

TEST_F(SelIdxMaskTest, TheMaskNamesEnabledButtonsElseTheRectanglesDecide)
{
    // Columns 0-1 say button 0, 2-3 button 2 (disabled), 4-5 button 7 (no such entry), 6-7
    // button 1; the last column row 1 says 255.
    MaskBmp layout;
    layout.width = 8;
    layout.height = 2;
    const uint8_t columns[8] = {0, 0, 2, 2, 7, 7, 1, 1};
    m_dir.WriteHostFile("mask.bmp", MakeMaskBmp(layout, [&](int32_t x, int32_t y) {
                            return uint8_t(x == 7 && y == 1 ? 255 : columns[x]);
                        }));
    CSelIdx map;
    ASSERT_TRUE(map.LoadMask("mask.bmp"));
    // Rectangles 0 and 2 lie far outside the 8 x 2 mask, so a 0 inside it can only come from the
    // mask bytes. With three entries in the map, byte 7 names none.
    map.SetRect(0, RECT{100, 100, 101, 101});
    map.SetRect(1, RECT{2, 0, 6, 1});   // reaches into the columns of buttons 2 and 7, row 0 only
    map.SetRect(2, RECT{200, 200, 201, 201});
    map.SetEnable(2, false);

    // At 6,1 only the mask can give 1, because rectangle 1 ends before column 6 and row 1. At 2,1
    // and 4,1 no rectangle helps: byte 2 still names an existing entry, so onAny is true, while
    // byte 7 does not.
    ExpectHits(map, {
                        {0, 0, 0, true},
                        {1, 1, 0, true},
                        {2, 0, 1, true},    // disabled in the mask: the rectangle of 1 answers
                        {2, 1, -1, true},   // no rectangle, but the mask names a button there
                        {4, 0, 1, true},    // 7 is no entry: the rectangles decide
                        {4, 1, -1, false},
                        {6, 1, 1, true},
                        {7, 1, -1, false},
                        {8, 0, -1, false},  // right of the mask
                        {100, 100, 0, true},
                    });
}

// logReason is the text expected between the braces of the log line; what labels the case in a
// failure message.
struct MaskFileCase {
    const char* what;
    std::string bytes;
    const char* logReason;   // null: loads
};

TEST_F(SelIdxMaskTest, LoadsCheckedBitmapsAndRefusesDamagedOnesWithALogLine)
{
    // Gives each pixel of a 5 x 3 mask its own value, from 0 to 4 + 20 = 24, so swapped rows or a
    // wrong row stride show up as wrong hits.
    auto pattern = [](int32_t x, int32_t y) { return uint8_t(x + 10 * y); };
    MaskBmp plain;
    MaskBmp padded;
    padded.width = 5;
    padded.height = 3;
    MaskBmp topDown = padded;
    topDown.topDown = true;
    MaskBmp smallPalette = padded;
    smallPalette.paletteEntries = 2;   // the pixels start where the header says, not at 1078
    MaskBmp badSignature;
    badSignature.signature[1] = 'X';
    MaskBmp deep;
    deep.bitCount = 24;
    MaskBmp noWidth;
    noWidth.width = 0;
    // Rows of 5 pixels are padded to 8 bytes, 24 in total. Cutting 4 bytes off the end therefore
    // takes one real pixel besides the padding.
    const std::string whole = MakeMaskBmp(padded, pattern);

    const std::vector<MaskFileCase> cases = {
        {"width a multiple of 4", MakeMaskBmp(plain, pattern), nullptr},
        {"padded rows", whole, nullptr},
        {"top-down rows", MakeMaskBmp(topDown, pattern), nullptr},
        {"short palette", MakeMaskBmp(smallPalette, pattern), nullptr},
        {"last row cut short", whole.substr(0, whole.size() - 4), "truncated pixel rows"},   // 3 bytes were padding
        {"rows without padding", [&] {
             // Without padding the three rows hold 15 bytes instead of 24, so the data ends too
             // early for a reader that steps by padded rows.
             MaskBmp unpadded = padded;
             unpadded.padRows = false;
             return MakeMaskBmp(unpadded, pattern);
         }(), "truncated pixel rows"},
        {"bad signature", MakeMaskBmp(badSignature, pattern), "bad signature"},
        {"24 bits per pixel", MakeMaskBmp(deep, pattern), "not an uncompressed 8-bit bitmap"},
        {"zero width", MakeMaskBmp(noWidth, pattern), "bad size"},
        {"headers cut short", whole.substr(0, 30), "short header"},
        {"empty file", "", "short header"},
    };
    for (const MaskFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture lives for the whole test, so lines of the previous case must go before this
        // one is judged.
        m_log.lines.clear();
        m_dir.WriteHostFile("m.bmp", c.bytes);
        CSelIdx map;
        // A mask byte counts only if it names an enabled entry. Forty entries cover the 5 x 3
        // pattern's highest value, 24, and having no rectangles they leave the mask as the only
        // source of hits.
        for (int i = 0; i < 40; ++i) map.SetEnable(i, true);
        const bool loaded = map.LoadMask("m.bmp");
        if (c.logReason != nullptr) {
            EXPECT_FALSE(loaded);
            EXPECT_FALSE(map.IsMaskLoaded());
            EXPECT_EQ(map.HitTest(0, 0), -1);
            // Comparing the whole list also demands that the refusal logs exactly one line.
            EXPECT_EQ(m_log.lines, std::vector<std::string>{std::string("CSelIdx::LoadMask( m.bmp ){ ") + c.logReason +
                                                            " }\n"});
            continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(m_log.lines.empty());
        for (int32_t y = 0; y < map.GetMaskHeight(); ++y) {
            for (int32_t x = 0; x < map.GetMaskWidth(); ++x) EXPECT_EQ(map.HitTest(x, y), pattern(x, y)) << x << "," << y;
        }
    }
}

TEST_F(SelIdxMaskTest, AFailedLoadKeepsTheMaskAndAMissingFileIsQuiet)
{
    m_dir.WriteHostFile("good.bmp", MakeMaskBmp(MaskBmp{}, [](int32_t, int32_t) { return uint8_t{1}; }));
    // The signature is right, but 13 bytes are fewer than a bitmap's file header needs.
    m_dir.WriteHostFile("bad.bmp", "BM not really");
    CSelIdx map;
    map.SetEnable(1, true);
    ASSERT_TRUE(map.LoadMask("good.bmp"));
    EXPECT_FALSE(map.LoadMask("missing.bmp"));
    EXPECT_TRUE(m_log.lines.empty());
    EXPECT_FALSE(map.LoadMask("bad.bmp"));
    EXPECT_EQ(m_log.lines.size(), 1u);
    EXPECT_TRUE(map.IsMaskLoaded());
    // Entry 1 has no rectangle, so this hit proves that the first mask survived both failed loads.
    EXPECT_EQ(map.HitTest(3, 1), 1);
}

TEST_F(SelIdxMaskTest, TheScreenLooksInGrp1First)
{
    scrtest::FakeGmHost host;
    kuv::CGmBase screen(&host);
    // Both buttons are enabled because the hit index, 0 or 1, is what tells which of the two files
    // was loaded.
    screen.EnableBtn(0, true, false);
    screen.EnableBtn(1, true, false);
    // Makes a painter that fills a mask with one value; v is captured by copy because the inner
    // lambda outlives the call.
    auto all = [](uint8_t v) { return [v](int32_t, int32_t) { return v; }; };
    m_dir.WriteHostFile("sel.bmp", MakeMaskBmp(MaskBmp{}, all(0)));
    ASSERT_TRUE(screen.LoadSelMask("sel.bmp"));
    EXPECT_EQ(screen.GetSelIdx().HitTest(0, 0), 0);

    // The same name now exists in both places. The answer changes from 0 to 1, so GRP1 is
    // preferred and the new mask replaces the old; the first load showed the fallback to the game
    // folder.
    m_dir.WriteHostFile("GRP1/sel.bmp", MakeMaskBmp(MaskBmp{}, all(1)));
    ASSERT_TRUE(screen.LoadSelMask("sel.bmp"));
    EXPECT_EQ(screen.GetSelIdx().HitTest(0, 0), 1);

    // Found in neither place, the file gives a plain false and no log line.
    EXPECT_FALSE(screen.LoadSelMask("none.bmp"));
    EXPECT_TRUE(m_log.lines.empty());
}

}  // namespace
