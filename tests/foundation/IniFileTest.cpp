/*
 * Checks an INI reader and writer, first on bytes in memory and then on files in a temporary
 * folder. The in-memory tests feed text through Parse or the setters and look at the result whole
 * with Dump or one key at a time with Value; they fix the syntax, the lookup rules and how the
 * setters change what was parsed. The disk tests go through Load and Save and compare the exact
 * bytes. After a failed load the object has no sections, and after a failed save the old file is
 * intact.
 */
#include "foundation/IniFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "platform/HostPath.h"
#include "tests/support/TempDir.h"

namespace {

using org::CArchive;
using org::CArchiveBuffer;
using org::CIniFile;
using org::CIniFileSection;

// The archive is gone when this returns, yet the tests go on to query ini, so what ini keeps must
// not depend on the archive.
bool Parse(CIniFile& ini, const std::string& bytes)
{
    CArchive archive(std::make_unique<CArchiveBuffer>(static_cast<const void*>(bytes.data()),
                                                      static_cast<uint32_t>(bytes.size())),
                     "ArchiveBuffer");
    return ini.Parse(&archive);
}

// "name: key=value, key=value" per section, to compare whole files at once.
std::vector<std::string> Dump(const CIniFile& ini)
{
    std::vector<std::string> out;
    for (size_t s = 0; s < ini.GetSectionCount(); ++s) {
        const CIniFileSection* section = ini.GetSection(s);
        // Built from pointer and length, so the comparison covers the whole stored name and not
        // just the part before a zero byte.
        std::string text(section->GetName().GetBuffer(), section->GetName().GetLength());
        text += ":";
        for (size_t k = 0; k < section->GetKeyCount(); ++k) {
            const org::CIniFileKey* key = section->GetKey(k);
            text += " " + std::string(key->GetName().GetBuffer(), key->GetName().GetLength()) +
                    "=" + std::string(key->GetValue().GetBuffer(), key->GetValue().GetLength());
        }
        out.push_back(text);
    }
    return out;
}

// GetString answers a missing section or key with a null string, which becomes a visible marker
// here.
std::string Value(const CIniFile& ini, const char* section, const char* key)
{
    const org::CString value = ini.GetString(section, key);
    return value.IsNull() ? "<missing>" : std::string(value.GetBuffer(), value.GetLength());
}

TEST(IniFileTest, Syntax)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> sections;
    };
    // The rules behind the cases: lines before the first section are dropped, and so are lines
    // without '='. An empty value makes no key, but an empty key name is accepted. Blanks are
    // kept, so "k = v " has the name "k " and the value " v ". A '[' line without its closing
    // bracket opens no section, which leaves a following k=v with nowhere to go. Sections of the
    // same name stay separate.
    const std::vector<Case> cases = {
        {"early=dropped\r\n\r\n[s]\r\nk=v\r\n", {"s: k=v"}},
        {"early=dropped\n\n[s]\nk=v\n", {"s: k=v"}},
        {"[s]\r\nk=\r\n", {"s:"}},
        {"[s]\r\nk = v \r\n", {"s: k = v "}},
        {"[s]\r\na=b=c\r\n=v\r\n", {"s: a=b=c =v"}},
        {"[s]\r\n; comment\r\n# k=v\r\nplain\r\n", {"s: # k=v"}},   // no comment syntax
        {"[]\r\nk=v\r\n[ spaced ]\r\n", {": k=v", " spaced :"}},
        {"[\r\n]\r\n[s\r\nk=v\r\n", {}},
        {"[a]\r\nx=1\r\n[a]\r\ny=2\r\n", {"a: x=1", "a: y=2"}},
        {"", {}},
        {"[last]", {"last:"}},
        // The closing bracket is looked at as a byte: 0x83 0x5D ends the line with 0x5D.
        {"[\x83\x5D\r\nk=v\r\n", {"\x83: k=v"}},
        {"[ソ]\r\nキー=値\r\n", {"ソ: キー=値"}},
    };
    for (const Case& c : cases) {
        CIniFile ini;
        ASSERT_TRUE(Parse(ini, c.bytes));
        EXPECT_EQ(Dump(ini), c.sections) << testing::PrintToString(c.bytes);
        EXPECT_EQ(ini.GetLineCount(), 0) << "only the sections are kept";
    }
}

TEST(IniFileTest, LookupsFoldAsciiCaseAndTakeTheFirstMatch)
{
    CIniFile ini;
    // k and K are the same key to a lookup, so their order decides and 1 wins. "k " with its
    // trailing blank is a different key.
    ASSERT_TRUE(Parse(ini, "[Sec]\r\nk=1\r\nK=2\r\nk =3\r\n[sec]\r\nonly=here\r\n"
                           "[\x83\x41]\r\nkana=upper\r\n"));
    EXPECT_EQ(Value(ini, "sec", "k"), "1");
    EXPECT_EQ(Value(ini, "SEC", "K"), "1");
    EXPECT_EQ(Value(ini, "sec", "k "), "3");
    EXPECT_EQ(Value(ini, "sec", "only"), "<missing>") << "the first section named sec answers";
    EXPECT_EQ(Value(ini, "nosuch", "k"), "<missing>");
    EXPECT_EQ(Value(ini, nullptr, "k"), "<missing>");
    EXPECT_EQ(Value(ini, "sec", nullptr), "<missing>");
    // Trail bytes are not letters: 0x83 0x41 and 0x83 0x61 are different characters.
    EXPECT_EQ(Value(ini, "\x83\x41", "KANA"), "upper");
    EXPECT_EQ(ini.FindSection("\x83\x61"), nullptr);
    EXPECT_EQ(ini.FindSection("SEC"), ini.GetSection(0));
}

TEST(IniFileTest, GetStringIntoABuffer)
{
    CIniFile ini;
    ASSERT_TRUE(Parse(ini, "[s]\r\nfour=abcd\r\nfive=abcde\r\n"));
    struct Case {
        const char* key;
        uint32_t size;
        bool copied;
    };
    // The size includes the terminating zero: abcd needs 4 + 1 = 5 bytes, so 5 is enough and 4 is
    // not.
    const std::vector<Case> cases = {
        {"four", 5, true}, {"four", 100, true}, {"four", 4, false}, {"five", 5, false},
        {"five", 6, true}, {"four", 0, false},  {"none", 100, false},
    };
    for (const Case& c : cases) {
        // There are 8 real bytes even where a case claims 100. The copy may therefore write the
        // value and its terminator but must not fill up the rest of the claimed size.
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(ini.GetString("s", c.key, buffer, c.size), c.copied) << c.key << " " << c.size;
        if (c.copied) {
            EXPECT_STREQ(buffer, ini.GetString("s", c.key).GetBuffer());
        } else {
            EXPECT_EQ(std::string(buffer, 8), "########") << "left untouched";
        }
    }
    EXPECT_FALSE(ini.GetString("s", "four", nullptr, 100));
}

TEST(IniFileTest, GetIntParsesLikeAtoiButSaturates)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Leading blanks and tabs are skipped, one sign is taken, and digits are read up to the first
    // other byte. So "0x10" stops at the x with 0, and "- 5" gives 0 because no digit follows the
    // sign directly.
    const std::vector<Case> cases = {
        {"12abc", 12},
        {"abc", 0},
        {"  -42", -42},
        {"\t+7x", 7},
        {"-", 0},
        {"0x10", 0},
        {"- 5", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        CIniFile ini;
        ASSERT_TRUE(ini.SetString("s", "n", c.text));
        // No case expects 12345, so a result that was not written would show. For the missing key
        // below the same number has to survive.
        int32_t out = 12345;
        // True means that the key exists, not that its text is a number: "abc" gives true and 0.
        EXPECT_TRUE(ini.GetInt("s", "n", &out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
    CIniFile ini;
    int32_t out = 12345;
    EXPECT_FALSE(ini.GetInt("s", "n", &out));
    EXPECT_EQ(out, 12345);
}

TEST(IniFileTest, SetStringReplacesAnExistingKey)
{
    CIniFile ini;
    ASSERT_TRUE(Parse(ini, "[s]\r\nk=old\r\nother=1\r\n"));
    // The setters fold case as the lookups do, so S and K reach the existing s and k instead of
    // adding a second pair.
    EXPECT_TRUE(ini.SetString("S", "K", "new"));
    EXPECT_EQ(Value(ini, "s", "k"), "new");
    EXPECT_EQ(Dump(ini), std::vector<std::string>{"s: k=new other=1"})
        << "the key keeps its place and its name";

    EXPECT_TRUE(ini.SetString("s", "added", "2"));
    EXPECT_TRUE(ini.SetString("t", "first", "3"));
    EXPECT_TRUE(ini.SetInt("t", "n", -17));
    // Replaces the -17. INT32_MIN is the edge case for number formatting, because its magnitude
    // does not fit in an int32_t.
    EXPECT_TRUE(ini.SetInt("t", "n", INT32_MIN));
    EXPECT_EQ(Dump(ini), (std::vector<std::string>{"s: k=new other=1 added=2",
                                                   "t: first=3 n=-2147483648"}));
    EXPECT_FALSE(ini.SetString(nullptr, "k", "v"));
    EXPECT_FALSE(ini.SetString("s", nullptr, "v"));
}

// An empty value cannot be stored in the file, so it removes the key instead of hiding it.
TEST(IniFileTest, SetStringWithAnEmptyValueRemovesTheKey)
{
    CIniFile ini;
    ASSERT_TRUE(Parse(ini, "[s]\r\nk=1\r\nkeep=2\r\nK=3\r\n"));
    // k and K both match, and a lookup shows the first. Removing that one alone would bring the 3
    // to light.
    EXPECT_TRUE(ini.SetString("s", "k", ""));
    EXPECT_EQ(Value(ini, "s", "k"), "<missing>") << "no older duplicate shows up either";
    EXPECT_TRUE(ini.SetString("s", "keep", nullptr));
    EXPECT_TRUE(ini.SetString("new", "k", ""));
    EXPECT_EQ(Dump(ini), (std::vector<std::string>{"s:", "new:"}))
        << "the section is made even when no key is";
}

// GoogleTest builds a new fixture object for each test, so dir is not shared and files from one
// test cannot reach another.
class IniFileDiskTest : public ::testing::Test {
protected:
    // Load and Save take logical names, while the dir helpers take names relative to the folder.
    std::string Name(const char* relative) const { return dir.LogicalOf(relative); }

    // Shows whether a save left an extra file behind.
    std::vector<std::string> Names() const { return dir.ListNames(); }

    testsupport::TempDir dir;
};

TEST_F(IniFileDiskTest, SavesTheExactLayout)
{
    CIniFile ini;
    ASSERT_TRUE(ini.SetString("A", "x", "1"));
    ASSERT_TRUE(ini.SetString("A", "y", "two words"));
    // The empty value is not stored, so B is saved as a header without keys.
    ASSERT_TRUE(ini.SetString("B", "z", ""));
    ASSERT_TRUE(ini.Save(Name("config.inf").c_str(), org::kOpenWrite));
    // Both sections end with a blank line, the last one included.
    EXPECT_EQ(dir.ReadHostFile("config.inf"), "[A]\r\nx=1\r\ny=two words\r\n\r\n[B]\r\n\r\n");

    CIniFile empty;
    // With no sections, Save still succeeds and makes a file of length zero.
    ASSERT_TRUE(empty.Save(Name("empty.inf").c_str(), org::kOpenReadWrite));
    EXPECT_EQ(dir.ReadHostFile("empty.inf"), "");
}

TEST_F(IniFileDiskTest, LoadSaveRoundTripKeepsOnlySectionsAndKeys)
{
    dir.WriteHostFile("Kuv.inf", "top=dropped\n[system]\nTitle=ゲーム\n\n; note\nwindow_w=800\n"
                                 "[game]\ntitle=x");
    // The file was written as Kuv.inf, so opening it must also work with a name in different case.
    CIniFile ini(Name("KUV.INF").c_str(), org::kOpenRead);
    EXPECT_EQ(Value(ini, "SYSTEM", "title"), "ゲーム");
    int32_t width = 0;
    EXPECT_TRUE(ini.GetInt("system", "window_w", &width));
    EXPECT_EQ(width, 800);

    ASSERT_TRUE(ini.SetString("system", "window_w", "1024"));
    ASSERT_TRUE(ini.Save(Name("Kuv.inf").c_str(), org::kOpenWrite));
    // Save writes from the sections alone: the line before the first section and the note are
    // gone, and the LF line ends have become CRLF.
    EXPECT_EQ(dir.ReadHostFile("Kuv.inf"),
              "[system]\r\nTitle=ゲーム\r\nwindow_w=1024\r\n\r\n[game]\r\ntitle=x\r\n\r\n");

    CIniFile again;
    ASSERT_TRUE(again.Load(Name("Kuv.inf").c_str(), org::kOpenRead));
    EXPECT_EQ(Dump(again), Dump(ini));
}

TEST_F(IniFileDiskTest, LoadFailuresLeaveTheIniEmpty)
{
    dir.WriteHostFile("empty.inf", "");
    CIniFile ini;
    // Gives the object some content first, to show that loading clears it. The same is done before
    // the failing load.
    ASSERT_TRUE(ini.SetString("s", "k", "v"));
    EXPECT_TRUE(ini.Load(Name("empty.inf").c_str(), org::kOpenRead));
    EXPECT_EQ(ini.GetSectionCount(), 0u);

    ASSERT_TRUE(ini.SetString("s", "k", "v"));
    EXPECT_FALSE(ini.Load(Name("missing.inf").c_str(), org::kOpenRead));
    EXPECT_EQ(ini.GetSectionCount(), 0u);
    // Opening for reading must not create the file as a side effect.
    EXPECT_FALSE(plat::FileExists(Name("missing.inf").c_str()));

    // A constructor has no return value, so the failed load shows up as an object without
    // sections.
    CIniFile constructed(Name("missing.inf").c_str(), org::kOpenRead);
    EXPECT_EQ(constructed.GetSectionCount(), 0u);
}

TEST_F(IniFileDiskTest, AFailedSaveLeavesTheOldFile)
{
    // Longer than what is saved at the end: if Save wrote over the old bytes without cutting the
    // file, the old tail would remain.
    const std::string old = "[old]\r\nkey=a value that is longer than the new file\r\n\r\n";
    dir.WriteHostFile("config.inf", old);
    dir.WriteHostFile("folder/inside.txt", "x");
    CIniFile ini;
    ASSERT_TRUE(ini.SetString("new", "k", "v"));

    struct Case {
        const char* name;
        int mode;
    };
    // In order: a read-only mode, a mode value that Save does not accept, a folder that does not
    // exist, and a name already taken by a folder.
    const std::vector<Case> failures = {
        {"config.inf", org::kOpenRead}, {"config.inf", 3},
        {"nofolder\\config.inf", org::kOpenWrite}, {"folder", org::kOpenWrite},
    };
    for (const Case& c : failures) {
        EXPECT_FALSE(ini.Save(Name(c.name).c_str(), c.mode)) << c.name << " mode " << c.mode;
    }
    EXPECT_FALSE(ini.Save(nullptr, org::kOpenWrite));
    EXPECT_EQ(dir.ReadHostFile("config.inf"), old);
    EXPECT_EQ(dir.ReadHostFile("folder/inside.txt"), "x");
    // Save does not create the missing folder.
    EXPECT_FALSE(plat::FolderExists(Name("nofolder").c_str()));

    ASSERT_TRUE(ini.Save(Name("config.inf").c_str(), org::kOpenWrite));
    EXPECT_EQ(dir.ReadHostFile("config.inf"), "[new]\r\nk=v\r\n\r\n") << "replaced completely";
    EXPECT_EQ(Names(), (std::vector<std::string>{"config.inf", "folder"}));
}

// A file-size limit makes the write fail halfway, as a full disk would.
TEST_F(IniFileDiskTest, AWriteThatFailsHalfwayLeavesTheOldFile)
{
    const std::string old = "[old]\r\nk=v\r\n\r\n";
    dir.WriteHostFile("config.inf", old);
    CIniFile ini;
    // 64 KiB is far above the limit of 1024 bytes set below, so the data cannot be written in
    // full.
    ASSERT_TRUE(ini.SetString("big", "k", std::string(64 * 1024, 'n').c_str()));

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 1024;
    // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
    // that Save can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.Save(Name("config.inf").c_str(), org::kOpenWrite);
    // Limit and handler apply to the whole process, so both are put back before the expectations
    // run. The limit goes first, so that it is not in force while the default handler is active.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(dir.ReadHostFile("config.inf"), old);
    // The partly written data must not stay behind under another name.
    EXPECT_EQ(Names(), std::vector<std::string>{"config.inf"});
}

TEST(IniFileTest, ReadingThroughTheTextFileInterfaceParses)
{
    CIniFile ini;
    // Calls Read through the base class, which must still end up in the INI parser and leave no
    // raw lines stored.
    org::CTextFile& text = ini;
    const std::string bytes = "[s]\r\nk=v\r\n";
    CArchive archive(std::make_unique<CArchiveBuffer>(static_cast<const void*>(bytes.data()),
                                                      static_cast<uint32_t>(bytes.size())),
                     "ArchiveBuffer");
    ASSERT_TRUE(text.Read(&archive));
    EXPECT_EQ(Value(ini, "s", "k"), "v");
    EXPECT_EQ(text.GetLineCount(), 0);
}

}  // namespace
