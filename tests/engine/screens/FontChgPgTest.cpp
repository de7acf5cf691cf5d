/*
 * Exercises the font page: which faces it lists, how a stored style sets its controls, and what OK
 * writes back. Tests that open the page build it from a Record and a font list, call OnInitDialog,
 * then act as the player through OnSelect, OnCheck and OnButton. Control states are read with
 * StateOf, and the resulting style with Data after OnOK. Most tests use a fake font list and glyph
 * source so that widths and failures can be chosen; the last one runs on the installed fonts and
 * is skipped when they are absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/FontChgPg.h"
#include "engine/screens/StaticEx.h"
#include "tests/engine/screens/PageGlyphSource.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

using kuv::CFontChgPg;
using kuv::FONTPG_DATA;
using plat::FontFaceInfo;
using testsupport::PageGlyphSource;
using testsupport::StateOf;
using testsupport::TestPageHost;

// Compared as a whole with the info text, so it must match the page's own wording byte for byte.
// An empty info text stands for no warning.
const char kWarning[] = "※このフォントでは表示上問題がある可能性があります。";

// The page drops the "@" face, so rows count from the second entry: 0 is ＭＳ ゴシック, 1 ＭＳ Ｐゴシック, 2
// IPAGothic and 3 ＭＳ 明朝. The flag is false for the proportional face. Changing the order here
// shifts the row numbers used in the tests below.
class FakeFontList : public plat::IFontList {
public:
    std::vector<FontFaceInfo> Faces() override { return faces; }
    std::vector<FontFaceInfo> faces = {
        {"@ＭＳ ゴシック", true}, {"ＭＳ ゴシック", true}, {"ＭＳ Ｐゴシック", false},
        {"IPAGothic", true},      {"ＭＳ 明朝", true},
    };
};

void SetFace(TEXTSTYLE& style, const char* face)
{
    // Clearing the field first leaves zeros behind a short name, and the copy stops one byte
    // early, so the field always ends in a terminator.
    std::memset(style.faceName, 0, sizeof style.faceName);
    std::strncpy(style.faceName, face, sizeof style.faceName - 1);
}

// Starts from the default font, so fields not passed in hold known values. The test height of 8 is
// the cell height that the warning test looks for in the glyph requests.
FONTPG_DATA Record(const char* face, int32_t weight, uint32_t option)
{
    FONTPG_DATA data;
    data.style = GetDefaultFont();
    SetFace(data.style, face);
    data.style.weight = weight;
    data.style.option = option;
    data.testHeight = 8;
    return data;
}

std::vector<std::string> Names(const std::vector<FontFaceInfo>& faces)
{
    std::vector<std::string> names;
    for (const FontFaceInfo& f : faces) names.push_back(f.name);
    return names;
}

// The case tables fill this by position, so the order antiAlias, bold, shadow, outline must stay.
struct Checks {
    bool antiAlias, bold, shadow, outline;
};

Checks ChecksOf(const CFontChgPg& page)
{
    return {StateOf(page, CFontChgPg::kCheckAntiAlias).checked, StateOf(page, CFontChgPg::kCheckBold).checked,
            StateOf(page, CFontChgPg::kCheckShadow).checked, StateOf(page, CFontChgPg::kCheckOutline).checked};
}

// Each test gets fresh members, so faces added or glyph widths changed in one don't reach the
// next. A page made in a test body is destroyed before them.
class FontChgPgTest : public ::testing::Test {
protected:
    PageGlyphSource glyphs;
    FakeFontList fonts;
    TestPageHost host;
};

TEST(FontChgPgList, LeavesOutVerticalUnusableAndOverlongFaces)
{
    const std::string longest(32, 'a');   // 32 bytes and the terminator fill the face field
    const std::string tooLong(33, 'b');
    // Names are matched whole, not by prefix: 創英ＳＳ発音記号 is dropped while the same name with " 2"
    // stays. The 32-byte name is also flagged proportional, which shows that such faces are listed
    // too.
    const std::vector<FontFaceInfo> faces = {
        {"@ＭＳ 明朝", true}, {"ＭＳ 明朝", true},   {"創英ＳＳ発音記号", true}, {"創英ＳＳ発音記号 2", true},
        {"ＳＨＡＲＰ 辞典", true}, {"", true},       {longest, false},          {tooLong, false},
        {"@", true},            {"IPAGothic", true},
    };
    // The faces that remain keep the order of the input.
    const std::vector<std::string> expected = {"ＭＳ 明朝", "創英ＳＳ発音記号 2", longest, "IPAGothic"};
    EXPECT_EQ(expected, Names(CFontChgPg::ListableFaces(faces)));
}

TEST_F(FontChgPgTest, OpensOnTheRecordsFaceAndOptions)
{
    // Bold follows the exact weight in these rows: 700 checks it, while 400 and 800 don't. Italic
    // has no check of its own, so it leaves no mark in the expected values. Row -1 means that no
    // face is selected, yet the checks still follow the record.
    struct Case {
        const char* face;
        int32_t weight;
        uint32_t option;
        int row;
        Checks checks;
    } cases[] = {
        {"ＭＳ ゴシック", 400, TS_ANTIALIAS | TS_OUTLINE, 0, {true, false, false, true}},
        {"IPAGothic", 700, TS_SHADOW | TS_ITALIC, 2, {false, true, true, false}},
        {"ＭＳ 明朝", 800, TS_ANTIALIAS | TS_SHADOW | TS_OUTLINE, 3, {true, false, true, true}},
        {"ＭＳ", 400, 0, -1, {false, false, false, false}},   // a prefix of a face is not that face
        {"Not Installed", 700, 0, -1, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        CFontChgPg page(Record(c.face, c.weight, c.option), fonts);
        page.OnInitDialog(host);
        const plat::PageCtlState list = StateOf(page, CFontChgPg::kListFace);
        EXPECT_EQ((std::vector<std::string>{"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "IPAGothic", "ＭＳ 明朝"}), list.items);
        EXPECT_EQ(c.row < 0 ? std::vector<int>{} : std::vector<int>{c.row}, list.selected) << c.face;
        const Checks checks = ChecksOf(page);
        EXPECT_EQ(c.checks.antiAlias, checks.antiAlias) << c.face;
        EXPECT_EQ(c.checks.bold, checks.bold) << c.face;
        EXPECT_EQ(c.checks.shadow, checks.shadow) << c.face;
        EXPECT_EQ(c.checks.outline, checks.outline) << c.face;
    }
}

TEST_F(FontChgPgTest, OKWithTheConfiguredFaceMissingKeepsTheWholeStyle)
{
    FONTPG_DATA data = Record("ＭＳ ゴシック", 400, TS_ANTIALIAS | TS_OUTLINE);
    // This name is not in the fake list, so the page opens with no row selected.
    SetFace(data.style, "消えたフォント");
    data.style.textSize = 30;
    // A copy of the style as it was, for comparing the complete face field, including the zeros
    // after the name.
    const TEXTSTYLE before = data.style;
    CFontChgPg page(data, fonts);
    page.OnInitDialog(host);
    // Both checks are moved away from the record on purpose: with no face selected, OK must drop
    // these changes too and not just keep the name.
    page.OnCheck(CFontChgPg::kCheckBold, true);
    page.OnCheck(CFontChgPg::kCheckAntiAlias, false);
    page.OnOK();

    const TEXTSTYLE& after = page.Data().style;
    EXPECT_STREQ("消えたフォント", after.faceName);
    EXPECT_EQ(0, std::memcmp(before.faceName, after.faceName, sizeof before.faceName));
    EXPECT_EQ(400, after.weight);
    EXPECT_EQ(TS_ANTIALIAS | TS_OUTLINE, after.option);
    EXPECT_EQ(30, after.textSize);
}

TEST_F(FontChgPgTest, AFaceFieldWithoutTerminatorSelectsNothingAndIsWrittenBackTerminated)
{
    FONTPG_DATA data = Record("ＭＳ ゴシック", 700, TS_SHADOW);
    // Fills the field to its last byte, leaving no terminator. Looking the name up must stop at
    // the field's end, and the 32-byte face added next must not count as a match for 33 bytes.
    std::memset(data.style.faceName, 'x', sizeof data.style.faceName);
    fonts.faces.push_back({std::string(32, 'x'), true});  // the field's first 32 bytes are a face
    CFontChgPg page(data, fonts);
    page.OnInitDialog(host);
    EXPECT_TRUE(StateOf(page, CFontChgPg::kListFace).selected.empty());
    page.OnOK();
    // Reading back 32 characters shows that the last byte of the field became the terminator.
    // Weight and option stay, since nothing was selected.
    EXPECT_EQ(std::string(32, 'x'), std::string(page.Data().style.faceName));
    EXPECT_EQ(700, page.Data().style.weight);
    EXPECT_EQ(TS_SHADOW, page.Data().style.option);
}

TEST_F(FontChgPgTest, OKWritesTheSelectedFaceWeightAndThreeOptionBits)
{
    // Italic and an unknown bit are not the page's: they stay.
    CFontChgPg page(Record("ＭＳ ゴシック", 400, TS_ITALIC | 0x100 | TS_OUTLINE), fonts);
    page.OnInitDialog(host);
    // Row 3 is ＭＳ 明朝, because the "@" face takes no row.
    page.OnSelect(CFontChgPg::kListFace, {3});
    page.OnCheck(CFontChgPg::kCheckBold, true);
    page.OnCheck(CFontChgPg::kCheckShadow, true);
    page.OnCheck(CFontChgPg::kCheckAntiAlias, true);
    page.OnCheck(CFontChgPg::kCheckOutline, false);
    page.OnOK();
    EXPECT_STREQ("ＭＳ 明朝", page.Data().style.faceName);
    EXPECT_EQ(700, page.Data().style.weight);
    // Outline was set in the record and unchecked by the player, so it is gone. Anti-alias and
    // shadow were added, and the two bits the page has no check for came through.
    EXPECT_EQ(TS_ITALIC | 0x100u | TS_ANTIALIAS | TS_SHADOW, page.Data().style.option);

    // A second OK on the same page works from its current state: taking bold off brings 700 back
    // to 400.
    page.OnCheck(CFontChgPg::kCheckBold, false);
    page.OnOK();
    EXPECT_EQ(400, page.Data().style.weight);
}

TEST_F(FontChgPgTest, DefaultButtonSelectsTheDefaultFaceWithAntiAliasAndOutline)
{
    // The record differs from the defaults in its face, its weight and its three option checks, so
    // a button that missed one of them would be caught.
    CFontChgPg page(Record("IPAGothic", 700, TS_SHADOW), fonts);
    page.OnInitDialog(host);
    page.OnButton(CFontChgPg::kButtonDefault);
    EXPECT_EQ(std::vector<int>{0}, StateOf(page, CFontChgPg::kListFace).selected);
    const Checks checks = ChecksOf(page);
    EXPECT_TRUE(checks.antiAlias);
    EXPECT_FALSE(checks.bold);
    EXPECT_FALSE(checks.shadow);
    EXPECT_TRUE(checks.outline);
    // The button is checked on the controls first; the style is read after OK has written it.
    page.OnOK();
    EXPECT_STREQ("ＭＳ ゴシック", page.Data().style.faceName);
    EXPECT_EQ(400, page.Data().style.weight);
    EXPECT_EQ(TS_ANTIALIAS | TS_OUTLINE, page.Data().style.option);
}

TEST_F(FontChgPgTest, SampleShowsTheFaceInBlueWithTheFirstOptionThatIsOn)
{
    // The sample carries one option at most, picked in the order anti-alias, shadow, outline. In
    // the first case all three are on and TS_ANTIALIAS alone is expected; in the second, shadow
    // wins over outline. Bold is separate and only moves the weight between 400 and 700.
    struct Case {
        Checks checks;
        uint32_t option;
        int32_t weight;
    } cases[] = {
        {{true, false, true, true}, TS_ANTIALIAS, 400},
        {{false, true, true, true}, TS_SHADOW, 700},
        {{false, false, false, true}, TS_OUTLINE, 400},
        {{false, false, false, false}, 0, 400},
    };
    CFontChgPg page(Record("ＭＳ ゴシック", 400, 0), fonts);
    page.OnInitDialog(host);
    for (const Case& c : cases) {
        page.OnCheck(CFontChgPg::kCheckAntiAlias, c.checks.antiAlias);
        page.OnCheck(CFontChgPg::kCheckBold, c.checks.bold);
        page.OnCheck(CFontChgPg::kCheckShadow, c.checks.shadow);
        page.OnCheck(CFontChgPg::kCheckOutline, c.checks.outline);
        // Row 2 is IPAGothic while the record names row 0, so the sample has to follow the
        // selection and not the stored face.
        page.OnSelect(CFontChgPg::kListFace, {2});
        const kuv::CStaticEx* sample = page.SampleLabel();
        ASSERT_NE(nullptr, sample);
        EXPECT_STREQ("IPAGothic", sample->GetStyle().faceName);
        EXPECT_EQ(0, sample->GetStyle().textSize);
        EXPECT_EQ(c.option, sample->GetStyle().option);
        EXPECT_EQ(c.weight, sample->GetStyle().weight);
        EXPECT_EQ(0x0000FFu, sample->GetTextColor());
        // Follows the option that was picked, not the check: in the first case shadow is checked
        // but the label has none.
        EXPECT_EQ(c.option == TS_SHADOW, sample->HasShadow());
    }
    EXPECT_EQ("Aaあぁアァ亜宇", StateOf(page, CFontChgPg::kSample).text);
}

TEST_F(FontChgPgTest, WarnsForFacesTheMessageWindowMayNotShowWell)
{
    // Together with "Exact" below this marks the limit at test height 8: a W that is 9 wide warns,
    // one that is 8 wide doesn't.
    glyphs.wideW["Wide"] = 9;
    glyphs.noLetterA.insert("NoA");
    glyphs.unmakeable.insert("Broken");
    // No "@" face in this list, so row numbers equal indexes into faces, which the loop relies on
    // to find the name.
    fonts.faces = {{"ＭＳ ゴシック", true}, {"ＭＳ Ｐゴシック", false}, {"Wide", true},
                   {"NoA", true},           {"Broken", true},          {"Exact", true}};
    glyphs.wideW["Exact"] = 8;
    struct Case {
        int row;
        bool warns;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}};

    CFontChgPg page(Record("ＭＳ ゴシック", 400, 0), fonts);
    page.OnInitDialog(host);
    for (const Case& c : cases) {
        // Drops the requests of the opening and of earlier rows, so a match found below belongs to
        // this selection.
        glyphs.requests.clear();
        page.OnSelect(CFontChgPg::kListFace, {c.row});
        const std::string face = fonts.faces[c.row].name;
        EXPECT_EQ(c.warns ? kWarning : "", StateOf(page, CFontChgPg::kInfo).text) << face;
        // The check measures at the test height, at normal weight (a proportional face needs none).
        const bool measured = std::any_of(glyphs.requests.begin(), glyphs.requests.end(),
                                          [&face](const PageGlyphSource::Request& r) {
                                              return r.face == face && r.cellHeight == 8 && r.weight == 400;
                                          });
        // Row 1 is the proportional face: it warns on its flag alone, without a request at the
        // test height.
        EXPECT_EQ(c.row != 1, measured) << face;
    }
}

TEST_F(FontChgPgTest, AFaceThatCannotBeMadeLeavesTheSampleAsItWas)
{
    // Must be set before the face is picked, as the glyph source then refuses it and the sample
    // can't be rebuilt.
    glyphs.unmakeable.insert("ＭＳ 明朝");
    CFontChgPg page(Record("IPAGothic", 700, TS_OUTLINE), fonts);
    page.OnInitDialog(host);
    // The drawn pixels are kept too, since an unchanged label style alone wouldn't show that the
    // picture was left untouched.
    const std::vector<uint8_t> before = StateOf(page, CFontChgPg::kSample).pixels;
    page.OnSelect(CFontChgPg::kListFace, {3});
    ASSERT_NE(nullptr, page.SampleLabel());
    EXPECT_STREQ("IPAGothic", page.SampleLabel()->GetStyle().faceName);
    EXPECT_EQ(700, page.SampleLabel()->GetStyle().weight);
    EXPECT_EQ(before, StateOf(page, CFontChgPg::kSample).pixels);
    EXPECT_EQ(kWarning, StateOf(page, CFontChgPg::kInfo).text);

    // The selection itself is the player's: OK still takes it.
    page.OnOK();
    EXPECT_STREQ("ＭＳ 明朝", page.Data().style.faceName);
}

TEST_F(FontChgPgTest, DestroyGivesTheLabelsImagesBack)
{
    {
        CFontChgPg page(Record("ＭＳ ゴシック", 400, 0), fonts);
        // Counted after the page is constructed, so the difference covers what OnInitDialog
        // creates.
        const int32_t before = kuv::g_GrpCtrl.GetCount();
        page.OnInitDialog(host);
        EXPECT_EQ(before + 4, kuv::g_GrpCtrl.GetCount());  // canvas and layer of both labels
        page.OnDestroy();
        EXPECT_EQ(before, kuv::g_GrpCtrl.GetCount());
        // The label is gone as well as its images, and the state list below has no sample entry at
        // all, rather than an empty one.
        EXPECT_EQ(nullptr, page.SampleLabel());
        const std::vector<plat::PageCtlState> states = page.State();
        EXPECT_TRUE(std::none_of(states.begin(), states.end(),
                                 [](const plat::PageCtlState& s) { return s.id == CFontChgPg::kSample; }));
    }
}

}  // namespace

namespace {

// Runs without the fixture, on the platform's font list and with no fake glyph source, so the
// measuring and drawing use the installed fonts.
TEST(FontChgPgInstalledFonts, TheDefaultFaceChecksCleanAndAProportionalOneWarns)
{
    plat::IFontList& fonts = plat::GetFontList();
    const std::vector<FontFaceInfo> faces = fonts.Faces();
    // Searches the listable faces and not the raw list, because OnSelect takes a row of what the
    // page shows. Gives -1 when the face is absent, which leads to the skip below.
    const auto row = [&faces](const char* name) {
        const std::vector<FontFaceInfo> listable = CFontChgPg::ListableFaces(faces);
        for (size_t i = 0; i < listable.size(); ++i)
            if (listable[i].name == name) return static_cast<int>(i);
        return -1;
    };
    if (row("ＭＳ ゴシック") < 0 || row("ＭＳ Ｐゴシック") < 0) GTEST_SKIP() << "the IPA fonts are not installed";

    CFontChgPg page(Record("ＭＳ ゴシック", 400, TS_ANTIALIAS | TS_OUTLINE), fonts);
    TestPageHost host;
    page.OnInitDialog(host);
    EXPECT_EQ(std::vector<int>{row("ＭＳ ゴシック")}, StateOf(page, CFontChgPg::kListFace).selected);
    EXPECT_EQ("", StateOf(page, CFontChgPg::kInfo).text);
    page.OnSelect(CFontChgPg::kListFace, {row("ＭＳ Ｐゴシック")});
    EXPECT_EQ(kWarning, StateOf(page, CFontChgPg::kInfo).text);

    // The sample really shows text: blue pixels on the face colour.
    const plat::PageCtlState sample = StateOf(page, CFontChgPg::kSample);
    // Four bytes make a pixel, with blue first. A pure (255, 0, 0) counts; white or a pale blend
    // such as (255, 128, 128) doesn't, so the background can't pass for text.
    size_t blue = 0;
    for (size_t i = 0; i + 3 < sample.pixels.size(); i += 4)
        if (sample.pixels[i] > 200 && sample.pixels[i + 1] < 60 && sample.pixels[i + 2] < 60) ++blue;
    EXPECT_GT(blue, 50u);
}

}  // namespace
