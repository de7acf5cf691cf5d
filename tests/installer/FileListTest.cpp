/*
 * Follows the setup's file information from numbered ini sections to the files marked for copying.
 * ReadFileInfo fills a file list and a type list and adds each file's size to its type. The choice
 * functions then select types and pass that selection on to the files' copy marks. A file's type
 * number is a position in the type list, and positions can be empty or out of range, which is why
 * so many cases deal with null items and unknown types. The last test covers the default settings.
 */
#include "installer/core/FileInfoIni.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallSettings.h"
#include "installer/core/TypeList.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "tests/support/TempDir.h"

namespace {

using inst::CFileItem;
using inst::CFileList;
using inst::CTypeList;

// Parses ini text the way the setup program reads its file-information ini.
struct ParsedList {
    bool ok = false;
    std::string error;
    CFileList files;
    CTypeList types;
};

// Goes through a real file, so the reading of the ini text is tested along with its meaning. When
// the list is refused, error holds the name of the section at fault.
ParsedList Parse(const std::string& text)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("info.ini", text);
    const org::CIniFile ini(dir.LogicalOf("info.ini").c_str(), org::kOpenRead);
    ParsedList parsed;
    parsed.ok = inst::ReadFileInfo(ini, parsed.files, parsed.types, parsed.error);
    return parsed;
}

// An empty path still writes its key, while an empty size leaves the key out.
std::string FileSection(int n, const std::string& path, const std::string& size)
{
    std::string text = "[file_" + std::to_string(n) + "]\r\npath=" + path + "\r\n";
    if (!size.empty()) text += "size=" + size + "\r\n";
    return text;
}

TEST(FileInfoIniTest, ReadsEveryFieldWithItsDefaultsAndSumsTypeSizes)
{
    const ParsedList parsed = Parse(
        "[system]\r\ntitle=T\r\n"
        "[file_0]\r\npath=data\\a.arc\r\nsize=4294967296\r\nid=0123456789abcdef0123456789abcdef\r\n"
        "type=1\r\ndiscno=2\r\nver=7\r\n"
        "[file_1]\r\npath=Kuv\r\nsize=10\r\ntype=1\r\n"
        "[file_2]\r\npath=readme.txt\r\n"
        "[file_3]\r\npath=x.bin\r\nsize=5\r\ntype=9\r\n"
        "[type_0]\r\nname=最小\r\ncomment=必要なファイル\r\ninsttype=0\r\n"
        "[type_1]\r\nname=音声\r\ninsttype=2\r\n"
        "[type_2]\r\nname=動画\r\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.files.GetSize(), 4);

    const CFileItem* big = parsed.files.GetAt(0);
    ASSERT_NE(big, nullptr);
    EXPECT_STREQ(big->path.GetBuf(), "data\\a.arc");
    EXPECT_EQ(big->size, 4294967296ull);   // past 32 bits, read exactly
    EXPECT_STREQ(big->GetDigest(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(big->type, 1);
    EXPECT_EQ(big->discNo, 2);
    EXPECT_EQ(big->version, 7);
    // Reading marks nothing for copying; the marks come later from the choice of types.
    EXPECT_FALSE(big->copy);

    const CFileItem* plain = parsed.files.GetAt(2);
    ASSERT_NE(plain, nullptr);
    // Only the path is given for this file. A missing size reads as 0, a missing type and disc
    // number as -1, and the version as 0. With type -1 the file adds to no type's size.
    EXPECT_EQ(plain->size, 0u);
    EXPECT_STREQ(plain->GetDigest(), "");
    EXPECT_EQ(plain->type, -1);
    EXPECT_EQ(plain->discNo, -1);
    EXPECT_EQ(plain->version, 0);

    ASSERT_EQ(parsed.types.GetSize(), 3);
    // Type 0 has no file (size 0); type 1 holds 4294967296 + 10; file_3 names no type.
    EXPECT_EQ(parsed.types.GetAt(0)->size, 0u);
    EXPECT_EQ(parsed.types.GetAt(1)->size, 4294967306ull);
    EXPECT_EQ(parsed.types.GetAt(2)->size, 0u);
    EXPECT_TRUE(parsed.types.GetAt(0)->selected);
    EXPECT_FALSE(parsed.types.GetAt(1)->selected);   // insttype 2: not preselected
    EXPECT_TRUE(parsed.types.GetAt(2)->selected);    // default -1: preselected
    EXPECT_EQ(parsed.types.GetAt(2)->insttype, -1);
    EXPECT_STREQ(parsed.types.GetAt(0)->comment.GetBuf(), "必要なファイル");
    EXPECT_EQ(parsed.types.GetAt(3), nullptr);
}

TEST(FileInfoIniTest, ReadsPastNinetyNineAndStopsAtTheFirstGap)
{
    std::string text;
    // Sections file_0 to file_149, so the numbers grow from one digit to three.
    for (int n = 0; n < 150; ++n) text += FileSection(n, "f" + std::to_string(n), "1");
    // Number 150 is missing, and reading ends there: file_151 must not be taken although it is
    // well formed.
    text += FileSection(151, "after_gap", "1");
    const ParsedList parsed = Parse(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.files.GetSize(), 150);
    ASSERT_NE(parsed.files.GetAt(149), nullptr);
    EXPECT_STREQ(parsed.files.GetAt(149)->path.GetBuf(), "f149");
    EXPECT_EQ(inst::SumFileSizes(parsed.files), 150u);
}

TEST(FileInfoIniTest, SectionNamesIgnoreCaseAndTheFirstOfTwinsCounts)
{
    // The first two sections have the same name but for case. The first gives the path, and the
    // second is neither merged into it nor added as a file of its own, so two files remain.
    const ParsedList parsed = Parse(
        "[FILE_0]\r\npath=first.bin\r\n[file_0]\r\npath=second.bin\r\n[File_1]\r\npath=b.bin\r\n"
        "[TYPE_0]\r\nname=t\r\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.files.GetSize(), 2);
    EXPECT_STREQ(parsed.files.GetAt(0)->path.GetBuf(), "first.bin");
    EXPECT_STREQ(parsed.files.GetAt(1)->path.GetBuf(), "b.bin");
    EXPECT_EQ(parsed.types.GetSize(), 1);
}

TEST(FileInfoIniTest, RefusesTheWholeListForAnUnsafePathOrABadSize)
{
    struct Case {
        const char* path;
        const char* size;
    };
    // A ".." part is refused wherever it leads: data/../x would stay inside the folder and is
    // refused all the same. The size 18446744073709551616 is one more than 64 bits can hold.
    const Case refused[] = {
        {"\\etc\\passwd", "1"},   // absolute
        {"/etc/passwd", "1"},
        {"C:\\x.bin", "1"},       // drive
        {"a:b", "1"},
        {"..\\x.bin", "1"},       // climbs out
        {"data\\..\\..\\x", "1"},
        {"data/../x", "1"},
        {".\\x.bin", "1"},        // "." part
        {"data\\\\x.bin", "1"},   // empty part
        {"data\\", "1"},
        {"", "1"},                // no path
        {"ok.bin", "-1"},         // sizes: signed, not a number, over 64 bits, partly a number
        {"ok.bin", "x"},
        {"ok.bin", "18446744073709551616"},
        {"ok.bin", "12abc"},
        {"ok.bin", "+5"},
    };
    for (const Case& c : refused) {
        // The bad section follows a good one, so the refusal must also take back good.bin, which
        // was read before the fault was found.
        const std::string text = FileSection(0, "good.bin", "1") + FileSection(1, c.path, c.size) +
                                 "[type_0]\r\nname=t\r\n";
        const ParsedList parsed = Parse(text);
        EXPECT_FALSE(parsed.ok) << "path '" << c.path << "' size '" << c.size << "'";
        EXPECT_EQ(parsed.error, "file_1") << c.path << " " << c.size;
        EXPECT_EQ(parsed.files.GetSize(), 0) << "nothing of a refused list may be acted on";
    }

    // The first size is the largest 64-bit number, one below the refused one. Leading spaces are
    // allowed, while a sign or trailing letters are not.
    const Case accepted[] = {
        {"ok.bin", "18446744073709551615"},
        {"ok.bin", "  42"},
        {"a\\b.c\\..x", "0"},      // "..x" is a name, not a climb
        {"表\\ソフト.bin", "1"},     // trail bytes 0x5C are no separators
    };
    for (const Case& c : accepted) {
        const ParsedList parsed = Parse(FileSection(0, c.path, c.size));
        EXPECT_TRUE(parsed.ok) << c.path << " " << c.size;
    }
}

TEST(FileInfoIniTest, ParseFileSizeReadsUnsignedSixtyFourBit)
{
    uint64_t size = 7;
    EXPECT_TRUE(inst::ParseFileSize("2147483648", size));
    EXPECT_EQ(size, 2147483648ull);
    EXPECT_TRUE(inst::ParseFileSize("4294967296", size));
    EXPECT_EQ(size, 4294967296ull);
    EXPECT_TRUE(inst::ParseFileSize("18446744073709551615", size));
    EXPECT_EQ(size, UINT64_MAX);
    // Set back to 7 to show that a failed parse leaves the caller's value unchanged.
    size = 7;
    EXPECT_FALSE(inst::ParseFileSize("-1", size));
    EXPECT_FALSE(inst::ParseFileSize("", size));
    EXPECT_EQ(size, 7u);
}

TEST(FileListTest, CopiesAreDeepAndKeepPositions)
{
    CFileList list;
    list.SetName("\\home\\me\\Game");
    list.SetAt(0, "a.bin", 3, "abc", 0, 1, 2, true);
    // The size counts positions up to the highest one used, so two items at 0 and 2 give 3.
    list.SetAt(2, "c.bin", 5, nullptr, 1, -1, 0, false);   // position 1 stays empty

    CFileList copy;
    // Makes the target longer than the source. Assignment must drop this item and shrink the list
    // from 6 positions to 3, not just overwrite the front.
    copy.SetAt(5, "stale", 1, nullptr, 0, 0, 0, false);
    copy = list;
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy.GetAt(1), nullptr);
    EXPECT_EQ(copy.GetAt(5), nullptr);
    EXPECT_STREQ(copy.GetName().GetBuf(), "\\home\\me\\Game");
    ASSERT_NE(copy.GetAt(0), nullptr);
    // Different pointers mean that each list has its own items; the changes below must not reach
    // the source.
    EXPECT_NE(copy.GetAt(0), list.GetAt(0));
    copy.GetAt(0)->copy = false;
    copy.GetAt(0)->path.SetString("changed");
    EXPECT_TRUE(list.GetAt(0)->copy);
    EXPECT_STREQ(list.GetAt(0)->path.GetBuf(), "a.bin");
    EXPECT_STREQ(copy.GetAt(0)->GetDigest(), "abc");

    // SetAt replaces the item at its position.
    list.SetAt(0, "new.bin", 9, nullptr, 0, 0, 0, false);
    EXPECT_STREQ(list.GetAt(0)->path.GetBuf(), "new.bin");
    EXPECT_EQ(list.GetSize(), 3);
    // A negative position is refused with null and not taken as an index.
    EXPECT_EQ(list.SetAt(-1, "x", 0, nullptr, 0, 0, 0, false), nullptr);
}

TEST(FileListTest, DigestKeepsAtMostThirtyTwoCharacters)
{
    CFileItem item;
    // 37 characters: the last five are cut off, and the call does not fail.
    item.SetDigest("0123456789abcdef0123456789abcdefEXTRA");
    EXPECT_STREQ(item.GetDigest(), "0123456789abcdef0123456789abcdef");
}

TEST(FileListTest, SizesSaturateInsteadOfWrapping)
{
    CFileList list;
    list.SetAt(0, "a", UINT64_MAX - 1, nullptr, 0, -1, 0, true);
    list.SetAt(1, "b", 5, nullptr, 0, -1, 0, true);
    // The true sum is 3 past the range and would wrap to 3, making a huge install look tiny. It
    // stays at the maximum instead.
    EXPECT_EQ(inst::SumFileSizes(list), UINT64_MAX);
    // The second argument limits the sum to one type. Both files are of type 0, so type 1 comes to
    // 0.
    EXPECT_EQ(inst::SumFileSizes(list, 1), 0u);
}

TEST(InstallChoiceTest, MarksFilesByTheirTypesAndLeavesTypelessFilesAlone)
{
    CTypeList types;
    types.SetAt(0, "base", "", 0, 0);    // minimal
    types.SetAt(1, "voice", "", 0, -1);
    types.SetAt(2, "movie", "", 0, 2);   // not preselected
    CFileList files;
    files.SetAt(0, "base.arc", 1, nullptr, 0, -1, 0, false);
    files.SetAt(1, "voice.arc", 1, nullptr, 1, -1, 0, false);
    files.SetAt(2, "movie.arc", 1, nullptr, 2, -1, 0, false);
    // Type -1 belongs to no choice, so its mark must stay as it was set, here true. The next
    // file's type 7 is past the list and keeps its false in the same way.
    files.SetAt(3, "info.ini", 0, nullptr, -1, -1, 0, true);    // the file-information item
    files.SetAt(4, "stray.bin", 0, nullptr, 7, -1, 0, false);   // names no type

    struct Case {
        int32_t choice;
        bool expected[5];
    };
    // A minimal install selects the type with insttype 0 alone. A full install selects all three,
    // even the movie type that is not preselected.
    const Case cases[] = {
        {inst::kMinimalInstall, {true, false, false, true, false}},
        {inst::kFullInstall, {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        // The choice changes both lists, so each case works on copies and starts from the same
        // state.
        CTypeList runTypes = types;
        CFileList runFiles = files;
        inst::ApplySimpleChoice(c.choice, runTypes, runFiles);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(runFiles.GetAt(i)->copy, c.expected[i]) << "choice " << c.choice << " file " << i;
        }
        EXPECT_EQ(runTypes.GetAt(1)->selected, c.choice == inst::kFullInstall);
    }

    // The custom dialog's check states drive the files the same way.
    CTypeList custom = types;
    custom.GetAt(0)->selected = true;
    custom.GetAt(1)->selected = false;
    custom.GetAt(2)->selected = true;
    CFileList runFiles = files;
    // voice.arc starts out marked, so the call has to clear a mark as well as set some.
    runFiles.GetAt(1)->copy = true;
    inst::ApplyTypeSelection(custom, runFiles);
    EXPECT_TRUE(runFiles.GetAt(0)->copy);
    EXPECT_FALSE(runFiles.GetAt(1)->copy);
    EXPECT_TRUE(runFiles.GetAt(2)->copy);
    EXPECT_TRUE(runFiles.GetAt(3)->copy);
    // The other marked files, base.arc and info.ini, have 8 characters.
    EXPECT_EQ(inst::LongestCopiedPath(runFiles), 9);   // "movie.arc"
}

TEST(InstallSettingsTest, DefaultsAskForEveryShortcutButTheDesktopUninstall)
{
    const inst::InstallSettings settings;
    EXPECT_EQ(settings.typeChoice, inst::kFullInstall);
    // One flag for each shortcut; the 0 at the end is the uninstall shortcut on the desktop.
    const uint8_t expected[] = {1, 1, 1, 1, 1, 0};
    for (int i = 0; i < inst::kShortcutFlagCount; ++i) EXPECT_EQ(settings.shortcuts[i], expected[i]) << i;
    EXPECT_EQ(settings.fileCheck, 1);

    inst::InstallSettings none;
    for (uint8_t& flag : none.shortcuts) flag = 0;
    EXPECT_FALSE(none.AnyStartMenu());
    EXPECT_FALSE(none.AnyDesktop());
    // A single desktop flag is enough for its group and must not count for the start menu.
    none.shortcuts[inst::kDesktopUninstall] = 1;
    EXPECT_FALSE(none.AnyStartMenu());
    EXPECT_TRUE(none.AnyDesktop());
}

}  // namespace
