/*
 * Covers the steps around a file check: finding the title lists on a disc, reading a title's
 * registry value, and turning finished jobs into the lines a user sees. The lists are real ini
 * files written to a temporary folder and read back through logical paths with backslashes. The
 * result tests hash nothing: they queue made-up paths and set the result codes straight into the
 * jobs, so the lines depend on the codes alone.
 */
#include "installer/core/FileCheckMenu.h"

#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "foundation/RegistryStore.h"
#include "installer/core/FileCheckJobs.h"
#include "tests/support/TempDir.h"

namespace {

// An empty argument still writes its key with nothing after the equals sign, which is how the
// cases with an empty level are made.
std::string ListText(const char* title, const char* brand, const char* codeName)
{
    return std::string("[system]\r\ntitle=") + title + "\r\nbrand=" + brand + "\r\ncode_name=" +
           codeName + "\r\n";
}

TEST(TitleListsTest, LoadsEveryIniOfTheFinfoFolderInNameOrder)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("disc/finfo/b.ini", ListText("Second", "Brand", "Two"));
    // Written second but expected first, so the order comes from the names and not from the time
    // of writing. The upper-case extension must count as well.
    dir.WriteHostFile("disc/finfo/A.INI", ListText("First", "Brand", "One"));
    // Three decoys: another extension, a name that starts with two dots, and a folder named like a
    // list. Taking one of them would raise the count above 2.
    dir.WriteHostFile("disc/finfo/readme.txt", ListText("Not a list", "x", "y"));
    dir.WriteHostFile("disc/finfo/..odd.ini", ListText("Skipped", "x", "y"));
    dir.WriteHostFile("disc/finfo/sub.ini/inner.ini", ListText("In a folder", "x", "y"));

    inst::CTitleLists lists;
    ASSERT_EQ(lists.Load(dir.LogicalOf("disc").c_str()), 2u);
    EXPECT_EQ(lists.GetTitle(0), "First");
    EXPECT_EQ(lists.GetTitle(1), "Second");
    // Position 2 is one past the end: a list is answered with null, a title with an empty string.
    EXPECT_EQ(lists.GetList(2), nullptr);
    EXPECT_EQ(lists.GetTitle(2), "");
    EXPECT_EQ(lists.FindByTitle("Second"), lists.GetList(1));
    EXPECT_EQ(lists.FindByTitle("second"), nullptr);   // titles compare exactly
    // A base folder given with its trailing separator finds the same lists.
    EXPECT_EQ(lists.Load((dir.LogicalOf("disc") + "\\").c_str()), 2u);
    // A load that finds nothing also drops the two lists of the load before it, so old titles
    // cannot linger.
    EXPECT_EQ(lists.Load(dir.LogicalOf("nowhere").c_str()), 0u);
    EXPECT_EQ(lists.GetCount(), 0u);
}

TEST(TitleListsTest, AListThatCannotBeReadStopsTheLoading)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("disc/finfo/a.ini", ListText("First", "Brand", "One"));
    // A FIFO in the folder must neither block the loading nor count as a list.
    ASSERT_EQ(mkfifo(dir.HostOf("disc/finfo/b.ini").c_str(), 0600), 0);
    dir.WriteHostFile("disc/finfo/c.ini", ListText("Third", "Brand", "Three"));

    inst::CTitleLists lists;
    // The list read before the failure is kept. The loading ends at b.ini, so c.ini is not reached
    // although it is readable, as the direct load further down shows.
    EXPECT_EQ(lists.Load(dir.LogicalOf("disc").c_str()), 1u);
    EXPECT_EQ(lists.GetTitle(0), "First");

    org::CIniFile list;
    EXPECT_FALSE(inst::LoadCheckList(dir.LogicalOf("disc\\finfo\\b.ini").c_str(), list));
    EXPECT_FALSE(inst::LoadCheckList(nullptr, list));
    ASSERT_TRUE(inst::LoadCheckList(dir.LogicalOf("disc\\finfo\\c.ini").c_str(), list));
    // The file says [system] and code_name; section and key are found whatever their ASCII case.
    EXPECT_EQ(org::ToStdString(list.GetString("SYSTEM", "Code_Name")), "Three");
}

TEST(TitleValueTest, ReadsTheInstallationOfTheListsTitle)
{
    testsupport::TempDir dir;
    org::CRegistryStore registry(dir.LogicalOf("config").c_str());
    // The key is built from the list: Software, then its brand, then its code name. Brand "Brand"
    // and code name "Game" lead here.
    ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\Brand\\Game", "INST_DIR",
                                  "\\home\\me\\game\\"));
    // A key one level up must not be found through a list with an empty level.
    ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\Game", "INST_DIR", "\\wrong\\"));

    struct Case {
        std::string list;
        bool found;
    };
    const Case cases[] = {
        {ListText("T", "Brand", "Game"), true},
        {ListText("T", "BRAND", "game"), true},   // key names ignore ASCII case
        {ListText("T", "Brand", "Other"), false},
        {ListText("T", "", "Game"), false},
        {ListText("T", "Brand", ""), false},
        {"[system]\r\ntitle=T\r\n", false},
    };
    for (const Case& c : cases) {
        dir.WriteHostFile("list.ini", c.list);
        org::CIniFile list;
        ASSERT_TRUE(inst::LoadCheckList(dir.LogicalOf("list.ini").c_str(), list));
        // Preset so that a failed read can be seen to leave the caller's string alone.
        std::string value = "untouched";
        EXPECT_EQ(inst::ReadTitleValue(list, registry, "INST_DIR", value), c.found) << c.list;
        EXPECT_EQ(value, c.found ? "\\home\\me\\game\\" : "untouched") << c.list;
    }
}

TEST(CheckResultLinesTest, LinesFollowTheKindOfCheck)
{
    const int32_t results[] = {inst::kCheckCorrect, inst::kCheckCannotOpen, inst::kCheckSizeDiffers,
                               inst::kCheckDigestDiffers, inst::kCheckOldVersion, inst::kCheckNotListed,
                               inst::kCheckNotChecked};
    inst::CFileCheckJobs check;
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) {
        ASSERT_TRUE(check.Queue(("\\game\\data\\f" + std::to_string(i) + ".bin").c_str()));
        // File number i gets the i-th code, so f0 is correct, f4 is an old version and f6 was not
        // checked. The expected lines can be read by these numbers.
        check.GetJobs().back().result = results[i];
    }
    // An install check names the failures and nothing else: f0 and f4 are missing because an old
    // version counts as correct. A file that cannot be opened, f1, is a failure here.
    const std::vector<std::string> install = {"f1.bin：エラー", "f2.bin：エラー", "f3.bin：エラー",
                                              "f5.bin：エラー", "f6.bin：エラー"};
    EXPECT_EQ(inst::MakeCheckResultLines(check, true), install);
    // A folder check leaves out files it could not open (they need not be there at all).
    const std::vector<std::string> folder = {"f0.bin：正常", "f2.bin：エラー", "f3.bin：エラー",
                                             "f4.bin：正常", "f5.bin：エラー", "f6.bin：エラー"};
    EXPECT_EQ(inst::MakeCheckResultLines(check, false), folder);
    // The seven results stay in the jobs, yet a cancelled check gives one line in both kinds:
    // partial results are not shown.
    check.Cancel();
    const std::vector<std::string> cancelled = {"キャンセルされました。"};
    EXPECT_EQ(inst::MakeCheckResultLines(check, true), cancelled);
    EXPECT_EQ(inst::MakeCheckResultLines(check, false), cancelled);
}

TEST(CheckResultLinesTest, AnInstallCheckIsCorrectOnlyWhenItCheckedSomething)
{
    inst::CFileCheckJobs check;
    // Nothing checked: no line, so the result dialog says that no file was found.
    EXPECT_TRUE(inst::MakeCheckResultLines(check, true).empty());
    ASSERT_TRUE(check.Queue("\\game\\a.bin"));
    ASSERT_TRUE(check.Queue("\\game\\b.bin"));
    check.GetJobs()[0].result = inst::kCheckCorrect;
    check.GetJobs()[1].result = inst::kCheckOldVersion;
    // With no failure to name, the list of errors would be empty and look like a check that found
    // no files. One line of success keeps the two apart.
    const std::vector<std::string> correct = {"正常にインストールされています。"};
    EXPECT_EQ(inst::MakeCheckResultLines(check, true), correct);
    // The check after an install judges the same files alike.
    EXPECT_EQ(inst::CheckOutcome::kAllCorrect, check.GetOutcome());
}

}  // namespace
