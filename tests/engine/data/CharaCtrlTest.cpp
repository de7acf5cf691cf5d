/*
 * Checks how the character table is filled from numbered sections of a profile text and how a
 * speaker or a voice file is matched to an entry. Most tests pass text through LoadText, which
 * parses it into a CProFile and hands that to the table; the last two let Load find the file in a
 * game folder or an archive. Each load replaces the whole table. An entry exists twice, as current
 * values the engine may change and as the values from the file, and ExpectChara can compare either
 * with a row of expected values.
 */
#include "engine/data/CharaCtrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

namespace {

using kuv::CCharaCtrl;
using kuv::CProFile;
using kuv::tag_CHARA_INFO;

std::string Text(const org::CString& text)
{
    // A null CString becomes an empty string, so the comparisons do not tell null from empty.
    return text.IsNull() ? std::string() : std::string(text.GetBuffer(), text.GetLength());
}

bool LoadText(CCharaCtrl& table, const std::string& text)
{
    CProFile profile;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The profile ends
    // with this call, so whatever the tests read from the table later must not depend on it.
    EXPECT_TRUE(profile.SetText(text.data(), uint32_t(text.size())));
    return table.LoadFrom(profile);
}

struct Expected {
    const char* name;
    const char* voice;
    int red, green, blue;
    int option[3][3];  // value, flag A, flag B
};

void ExpectChara(const tag_CHARA_INFO* info, const Expected& e)
{
    // Leaves the helper on a null entry, before the lines below would read through it.
    ASSERT_NE(info, nullptr);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Text(info->name), e.name);
    EXPECT_EQ(Text(info->voice), e.voice);
    EXPECT_EQ(info->color.red, e.red);
    EXPECT_EQ(info->color.green, e.green);
    EXPECT_EQ(info->color.blue, e.blue);
    EXPECT_EQ(info->voiceOff, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(info->option[i].value, e.option[i][0]) << "option " << i;
        EXPECT_EQ(info->option[i].flagA, e.option[i][1] != 0) << "option " << i;
        EXPECT_EQ(info->option[i].flagB, e.option[i][2] != 0) << "option " << i;
    }
}

// Each OPTION number packs a value and two flags. The expected rows fit number = 4 * value + flag
// A + 2 * flag B: 7 is value 1 with both flags, -4 is value -1 with none, 9 is value 2 with flag
// A, and 3 is value 0 with both.
const std::string kCharaFile =
    "; characters\r\n"
    "[CHARA_01]\r\n"
    "VOCFNAME = hero_\r\n"
    "TEXT_COLOR = 300, -5, 0\r\n"
    "OPTION = 7, -4, 9 ; value 2 with flag A\r\n"
    "[CHARA_02]\r\n"
    "NAME = その他のキャラ\r\n"
    "TEXT_COLOR = 10\r\n"
    "OPTION = 3\r\n"
    "[CHARA_04]\r\n"
    "NAME = not read: the gap at 03 ends the table\r\n";

TEST(CharaCtrlTest, ReadsSectionsUpToTheFirstGapWithPerSectionDefaults)
{
    CCharaCtrl table;
    ASSERT_TRUE(LoadText(table, kCharaFile));
    // Sections 01 and 02 count; 03 is absent, so 04 is never reached although it is in the text.
    ASSERT_EQ(table.GetCharaCount(), 2);
    // CHARA_01 has no NAME: its own default, not CHARA_02's NAME.
    const Expected expected[] = {
        {"CHARA_01", "hero_", 255, 0, 0, {{1, 1, 1}, {-1, 0, 0}, {2, 1, 0}}},
        {"その他のキャラ", "02", 10, 255, 255, {{0, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (int i = 0; i < 2; ++i) {
        ExpectChara(table.GetCharaInfo(i), expected[i]);
        // Right after a load the current values and the values from the file are equal.
        ExpectChara(table.GetCharaFileInfo(i), expected[i]);
    }
    EXPECT_EQ(table.GetCharaInfo(2), nullptr);
    EXPECT_EQ(table.GetCharaInfo(-1), nullptr);
    EXPECT_EQ(table.GetCharaFileInfo(2), nullptr);

    // The engine changes the current values; the values from the file stay.
    table.GetCharaInfo(0)->color.Set(1, 2, 3);
    table.GetCharaInfo(0)->voiceOff = 1;
    EXPECT_EQ(table.GetCharaFileInfo(0)->color.red, 255);
    EXPECT_EQ(table.GetCharaFileInfo(0)->voiceOff, 0);
}

TEST(CharaCtrlTest, MissingKeysGiveDefaultsAndReloadingReplacesTheTable)
{
    CCharaCtrl table;
    // Filled first with other names, voices and colours, so a value left over from this load would
    // show in the checks after the next one.
    ASSERT_TRUE(LoadText(table, kCharaFile));
    std::string text;
    // One section more than the two-digit numbers allow: %02d gives CHARA_05 for 5 but CHARA_100
    // for 100. The count must stop at kMaxChara without the load failing.
    for (int n = 1; n <= 100; ++n) {
        char section[24];
        std::snprintf(section, sizeof section, "[CHARA_%02d]\r\n", n);
        text += section;
    }
    ASSERT_TRUE(LoadText(table, text));
    ASSERT_EQ(table.GetCharaCount(), CCharaCtrl::kMaxChara);
    ExpectChara(table.GetCharaInfo(4), {"CHARA_05", "05", 255, 255, 255, {}});
    ExpectChara(table.GetCharaInfo(98), {"CHARA_99", "99", 255, 255, 255, {}});

    // An empty text is a successful load of no characters, not an error that keeps the old table.
    ASSERT_TRUE(LoadText(table, ""));
    EXPECT_EQ(table.GetCharaCount(), 0);
}

TEST(CharaCtrlTest, LookupsFallBackToTheOtherCharacter)
{
    const std::string withOther =
        "[CHARA_01]\r\nNAME = 太郎\r\nVOCFNAME = TARO\r\n"
        "[CHARA_02]\r\nNAME = 花子\r\nVOCFNAME = HANA\r\n"
        "[CHARA_03]\r\nNAME = その他のキャラ\r\nVOCFNAME = ZZZ\r\n"
        "[CHARA_04]\r\nNAME = 太郎\r\nVOCFNAME = TA\r\n";
    CCharaCtrl table;
    // Entry 2 has the name that serves as the fallback. Entries 0 and 3 share a name but differ in
    // voice prefix, TARO and TA.
    ASSERT_TRUE(LoadText(table, withOther));
    struct Case {
        bool byVoice;
        const char* query;
        int expectedIndex;  // -1: none
    } cases[] = {
        {false, "太郎", 0},          // the first of two entries with the name
        {false, "花子", 1},
        {false, "次郎", 2},          // unknown speaker
        {false, "", 2},
        {false, nullptr, -1},
        {true, "TARO0001.ogg", 0},
        {true, "TAXI.ogg", 3},
        {true, "HANA_01", 1},
        {true, "hana_01", 2},        // prefixes are case-sensitive
        {true, "HAN", 2},            // the prefix must be whole
        {true, "ZZZ1", 2},
        {true, nullptr, -1},
    };
    for (const Case& c : cases) {
        const tag_CHARA_INFO* found = c.byVoice ? table.FindByVoice(c.query) : table.FindByName(c.query);
        // Pointers are compared, not contents, because entries 0 and 3 have the same name.
        // "TARO0001.ogg" starts with both TARO and TA and must give entry 0; "TAXI.ogg" starts
        // only with TA and gives entry 3.
        const tag_CHARA_INFO* expected = c.expectedIndex < 0 ? nullptr : table.GetCharaInfo(c.expectedIndex);
        EXPECT_EQ(found, expected) << (c.query ? c.query : "(null)") << (c.byVoice ? " voice" : " name");
    }

    // Without the other character an unknown name or voice finds nothing; an empty voice prefix
    // matches every file name.
    ASSERT_TRUE(LoadText(table,
                         "[CHARA_01]\r\nNAME = 太郎\r\nVOCFNAME = TARO\r\n"
                         "[CHARA_02]\r\nNAME = 語り\r\nVOCFNAME =\r\n"));
    EXPECT_EQ(table.FindByName("次郎"), nullptr);
    // The empty prefix of entry 1 matches this name too, yet entry 0 with its real prefix is
    // found.
    EXPECT_EQ(table.FindByVoice("TARO1.ogg"), table.GetCharaInfo(0));
    // VOCFNAME is present with an empty value here. That is not the same as a missing key, which
    // would give the default "02" and match neither of the next two names.
    EXPECT_EQ(table.FindByVoice("anything.ogg"), table.GetCharaInfo(1));
    EXPECT_EQ(table.FindByVoice(""), table.GetCharaInfo(1));
    CCharaCtrl empty;
    EXPECT_EQ(empty.FindByName("太郎"), nullptr);
    EXPECT_EQ(empty.FindByVoice("TARO1.ogg"), nullptr);
}

TEST(CharaCtrlTest, ReadColorUsesTheDefaultPerElementAndClamps)
{
    const std::string text =
        "[C]\r\nfull = 1, 2, 3\r\npartial = 400\r\nnegative = -1, 256, 128\r\n";
    CProFile profile;
    ASSERT_TRUE(profile.SetText(text.data(), uint32_t(text.size())));
    COLOR3 fallback;
    fallback.Set(7, 8, 9);
    struct Case {
        const char* key;
        int red, green, blue;
    } cases[] = {
        {"full", 1, 2, 3},
        {"partial", 255, 8, 9},
        {"negative", 0, 255, 128},
        {"missing", 7, 8, 9},
    };
    // A short list takes only the elements it lacks from the default: "partial" has one number,
    // 400, which is clamped to 255, and gets green 8 and blue 9 from the default.
    for (const Case& c : cases) {
        COLOR3 color;
        ASSERT_TRUE(CCharaCtrl::ReadColor(&color, &profile, "C", c.key, fallback)) << c.key;
        EXPECT_EQ(color.red, c.red) << c.key;
        EXPECT_EQ(color.green, c.green) << c.key;
        EXPECT_EQ(color.blue, c.blue) << c.key;
    }
    // A fresh COLOR3 starts at 0, so red would be 1 if one of the failing calls had still stored
    // the colour.
    COLOR3 untouched;
    EXPECT_FALSE(CCharaCtrl::ReadColor(nullptr, &profile, "C", "full", fallback));
    EXPECT_FALSE(CCharaCtrl::ReadColor(&untouched, nullptr, "C", "full", fallback));
    EXPECT_FALSE(CCharaCtrl::ReadColor(&untouched, &profile, nullptr, "full", fallback));
    EXPECT_EQ(untouched.red, 0);
}

// The current folder as the game folder for one test.
class GameFolder {
public:
    // dir is declared before m_inDir, so the folder exists before it becomes current and is
    // removed only after the old current folder is back. CFileCtrl is reset at both ends because
    // its state is shared by all tests in the process.
    GameFolder() : m_inDir(dir.HostPath()) { kuv::CFileCtrl::ResetForTesting(); }
    ~GameFolder() { kuv::CFileCtrl::ResetForTesting(); }
    testsupport::TempDir dir;

private:
    testsupport::ScopedCurrentDir m_inDir;
};

TEST(CharaCtrlTest, LoadReadsTheCharacterFileOfTheGameFolder)
{
    GameFolder game;
    CCharaCtrl table;
    // Filled beforehand, so the count of 0 below shows that a missing file empties the table.
    ASSERT_TRUE(LoadText(table, kCharaFile));
    {
        // Missing: an empty table, one log line, and start-up goes on.
        testsupport::LogCapture log;
        EXPECT_TRUE(table.Load());
        EXPECT_EQ(table.GetCharaCount(), 0);
        EXPECT_TRUE(log.Has("CCharaCtrl::Load(){"));
    }
    game.dir.WriteHostFile(u8"data/キャラ.txt", kCharaFile);
    // The first capture ended with its block, so the last check is about the second Load alone.
    testsupport::LogCapture log;
    EXPECT_TRUE(table.Load());
    ASSERT_EQ(table.GetCharaCount(), 2);
    EXPECT_EQ(Text(table.GetCharaInfo(1)->name), "その他のキャラ");
    EXPECT_FALSE(log.Has("CCharaCtrl::"));
}

TEST(CharaCtrlTest, LoadReadsTheCharacterFileFromTheDataArchive)
{
    GameFolder game;
    testsupport::ArchiveWriter archive;
    // The entry name has no data/ part, unlike the loose file in the test above; data.dat itself
    // lies directly in the game folder.
    archive.Add("キャラ.txt", "[CHARA_01]\r\nNAME = 太郎\r\nTEXT_COLOR = 1, 2, 3\r\n");
    ASSERT_TRUE(archive.WriteTo(game.dir.HostOf("data.dat")));
    CCharaCtrl table;
    EXPECT_TRUE(table.Load());
    ASSERT_EQ(table.GetCharaCount(), 1);
    ExpectChara(table.GetCharaInfo(0), {"太郎", "01", 1, 2, 3, {}});
}

}  // namespace
