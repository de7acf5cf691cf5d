/*
 * Checks the reading of aliases from fontconfig XML, the merging of aliases with installed
 * families into one list of faces, and the list that plat::GetFontList gives on this machine. The
 * first two work on made-up input and do not depend on installed fonts; the last skips itself when
 * IPAGothic is missing. Pairs and Names flatten the structs into standard types, so that a single
 * comparison covers a whole list and its order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/FontList.h"

namespace {

using plat::FontAlias;
using plat::FontFaceInfo;
using plat::FontFamilyInfo;

std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<FontAlias>& aliases)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const FontAlias& a : aliases) out.emplace_back(a.name, a.target);
    return out;
}

std::string Names(const std::vector<FontFaceInfo>& faces)
{
    // Pitch goes into the text as well: a fixed-pitch face X becomes "X(fixed);" and a
    // proportional one "X;".
    std::string out;
    for (const FontFaceInfo& f : faces) out += f.name + (f.fixedPitch ? "(fixed)" : "") + ";";
    return out;
}

TEST(FontAliases, ReadsEachAliasNameAndItsPreferredFamily)
{
    // Only two of these entries count. The others are dropped for being commented out, having no
    // prefer block, being a match rule or never being closed. Of several preferred families the
    // first is taken, and "&amp;" is decoded to "&".
    const std::string xml = u8R"(<fontconfig>
  <!-- <alias><family>Commented</family><prefer><family>IPAGothic</family></prefer></alias> -->
  <alias binding="same"><family>ＭＳ ゴシック</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias><family>A &amp; B</family>
    <prefer><family>IPAPMincho</family><family>Second</family></prefer></alias>
  <alias><family>NoPrefer</family><default><family>IPAGothic</family></default></alias>
  <match target="pattern"><edit name="family"><string>IPAGothic</string></edit></match>
  <alias><family>Unclosed</family><prefer><family>IPAGothic</family></prefer>
</fontconfig>)";
    const std::vector<std::pair<std::string, std::string>> expected = {{u8"ＭＳ ゴシック", "IPAGothic"},
                                                                       {"A & B", "IPAPMincho"}};
    EXPECT_EQ(expected, Pairs(plat::ParseFontAliases(xml)));
    // Input that breaks off inside an alias gives an empty list.
    EXPECT_TRUE(plat::ParseFontAliases("<alias><family>x").empty());
}

TEST(FontFaces, AliasesOfInstalledFamiliesComeFirstInCp932WithTheTargetsPitch)
{
    // IPAGothic is listed twice on purpose; the merged list must hold it once.
    const std::vector<FontFamilyInfo> families = {
        {"IPAGothic", true}, {u8"IPAゴシック", true}, {"IPAPGothic", false}, {"IPAGothic", true}};
    const std::vector<FontAlias> aliases = {
        {u8"ＭＳ ゴシック", "IPAGothic"},
        {u8"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u8"ＭＳ 明朝", "IPAMincho"},      // not installed: not offered
        {"monospace", "IPAGothic"},       // a generic name is no face
        {u8"\u00e9\u20ac\U0001F600", "IPAGothic"},  // no CP932 form
        {"IPAGothic", "IPAPGothic"},       // already a family: listed once, first come
    };
    const std::vector<FontFaceInfo> faces = plat::MergeFontFaces(families, aliases);
    // IPAGothic appears without "(fixed)" although the family is fixed: the alias of that name
    // comes first and takes the pitch of its target IPAPGothic, and the later family entries are
    // then duplicates. The names here are plain literals, unlike the u8 input, because the merged
    // list is in CP932.
    EXPECT_EQ("ＭＳ ゴシック(fixed);ＭＳ Ｐゴシック;IPAGothic;IPAゴシック(fixed);IPAPGothic;", Names(faces));
}

TEST(FontFaces, InstalledListOffersTheDefaultFaceWhenTheJapaneseFontsAreThere)
{
    const std::vector<FontFaceInfo> faces = plat::GetFontList().Faces();
    const auto has = [&faces](const char* name) {
        return std::find_if(faces.begin(), faces.end(), [name](const FontFaceInfo& f) { return f.name == name; }) !=
               faces.end();
    };
    // IPAGothic is the target of the alias looked up next, and an alias is offered only when its
    // target is installed.
    if (!has("IPAGothic")) GTEST_SKIP() << "the IPA Gothic font is not installed";
    const auto gothic = std::find_if(faces.begin(), faces.end(),
                                     [](const FontFaceInfo& f) { return f.name == "ＭＳ ゴシック"; });
    // Must stay an ASSERT_, since the next line dereferences the iterator.
    ASSERT_NE(faces.end(), gothic);
    EXPECT_TRUE(gothic->fixedPitch);
    if (has("IPAPGothic")) {
        // No check against end() is needed here, as has() just found this name in the same list.
        const auto proportional = std::find_if(faces.begin(), faces.end(),
                                               [](const FontFaceInfo& f) { return f.name == "IPAPGothic"; });
        EXPECT_FALSE(proportional->fixedPitch);
    }
    // Read once: a second call gives the same list.
    EXPECT_EQ(Names(faces), Names(plat::GetFontList().Faces()));
}

}  // namespace
