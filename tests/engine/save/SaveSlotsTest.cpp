#include "engine/save/SaveSlots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/data/FileCtrl.h"
#include "engine/data/GameFile.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace kuv {
namespace {

namespace fs = std::filesystem;

std::string HostSlot(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "Save/data%03d.sav", slot);
    return name;
}

// A slot file with a title of 9 bytes ("Chapter 1") and a comment, no thumbnail.
std::string SlotBytes(const std::string& comment = "old comment")
{
    SAVE_SLOT slot;
    slot.hasBlock[SAVE_BLOCK_THUMBNAIL] = false;
    slot.title = "Chapter 1";
    slot.comment = comment;
    slot.backlog = {{"line", ""}};
    slot.locals = {std::string("\x05\x00", 2)};
    return BuildSaveSlotFile(slot);
}

std::vector<std::string> SaveFolderNames(const testsupport::TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.HostOf("Save"))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveSlotsTest, PathsCoverSlotsZeroTo999)
{
    const CSaveSlots slots("\\games\\one");
    EXPECT_EQ("\\games\\one\\Save\\data000.sav", slots.Path(0));
    EXPECT_EQ("\\games\\one\\Save\\data087.sav", slots.Path(87));
    EXPECT_EQ("\\games\\one\\Save\\data999.sav", slots.Path(999));
    EXPECT_EQ("", slots.Path(1000));
    EXPECT_EQ("", slots.Path(-1));

    // "\games\one\Save\data007.sav" is 27 bytes: it needs 28 with the terminator.
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(slots.GetSavePath(7, buffer, 27));
    EXPECT_EQ('x', buffer[0]);
    ASSERT_TRUE(slots.GetSavePath(7, buffer, 28));
    EXPECT_STREQ("\\games\\one\\Save\\data007.sav", buffer);
    EXPECT_FALSE(slots.GetSavePath(1000, buffer, sizeof buffer));
    EXPECT_FALSE(slots.GetSavePath(-1, buffer, sizeof buffer));
}

TEST(SaveSlotsTest, WriteReadAndTheSizeCap)
{
    testsupport::TempDir dir;
    const CSaveSlots slots(dir.Logical());
    EXPECT_FALSE(slots.SaveFileExists(3));
    std::string bytes;
    EXPECT_FALSE(slots.ReadFile(3, bytes));

    ASSERT_TRUE(slots.WriteFile(3, SlotBytes()));   // makes the Save folder
    EXPECT_TRUE(slots.SaveFileExists(3));
    EXPECT_EQ(SlotBytes(), dir.ReadHostFile(HostSlot(3)));
    ASSERT_TRUE(slots.ReadFile(3, bytes));
    EXPECT_EQ(SlotBytes(), bytes);
    SAVE_SLOT loaded;
    ASSERT_TRUE(slots.Load(3, loaded));
    EXPECT_EQ("Chapter 1", loaded.title);
    EXPECT_EQ("old comment", loaded.comment);

    // A shorter file replaces a longer one at its own length.
    ASSERT_TRUE(slots.WriteFile(3, "short"));
    EXPECT_EQ("short", dir.ReadHostFile(HostSlot(3)));
    EXPECT_FALSE(slots.Load(3, loaded));

    // One byte over the cap is refused unread (the file is sparse, so this costs no disk).
    fs::resize_file(dir.HostOf(HostSlot(3)), kSaveFileMaxBytes + 1);
    EXPECT_FALSE(slots.ReadFile(3, bytes));
    EXPECT_TRUE(bytes.empty());
    fs::resize_file(dir.HostOf(HostSlot(3)), kSaveFileMaxBytes);
    ASSERT_TRUE(slots.ReadFile(3, bytes));
    EXPECT_EQ(kSaveFileMaxBytes, bytes.size());

    // A file whose content runs past the size measured before the read (as one that grows
    // meanwhile): /proc files measure 0 bytes and still hold text.
    fs::create_symlink("/proc/self/status", dir.HostOf(HostSlot(5)));
    bytes = "untouched";
    EXPECT_FALSE(slots.ReadFile(5, bytes));
    EXPECT_TRUE(bytes.empty());

    // A folder in the slot's place is there, but no slot file to read.
    fs::create_directory(dir.HostOf(HostSlot(4)));
    EXPECT_TRUE(slots.SaveFileExists(4));
    EXPECT_FALSE(slots.ReadFile(4, bytes));
    EXPECT_FALSE(slots.WriteFile(1000, "x"));
}

// A FIFO (without a writer), a folder or a link to a device in a slot's place: something is there
// (so that it is told as an unreadable slot, not passed over as an empty one), it is no save, and
// no call waits on it (a FIFO used to hold the reading open for good).
TEST(SaveSlotsTest, WhatIsNoRegularFileAtASlotPathIsThereButNoSave)
{
    struct Kind {
        const char* name;
        bool (*make)(const std::string& host);
    };
    const Kind kinds[] = {
        {"FIFO", [](const std::string& host) { return mkfifo(host.c_str(), 0600) == 0; }},
        {"folder", [](const std::string& host) { return fs::create_directory(host); }},
        {"link to /dev/zero", [](const std::string& host) { return symlink("/dev/zero", host.c_str()) == 0; }},
    };
    for (const Kind& kind : kinds) {
        for (const int slot : {static_cast<int>(SAVE_SLOT_QUICK_FIRST), 0}) {
            SCOPED_TRACE(std::string(kind.name) + " at slot " + std::to_string(slot));
            testsupport::TempDir dir;
            fs::create_directory(dir.HostOf("Save"));
            ASSERT_TRUE(kind.make(dir.HostOf(HostSlot(slot))));
            const CSaveSlots slots(dir.Logical());
            EXPECT_TRUE(slots.SaveFileExists(slot));
            std::string bytes;
            EXPECT_FALSE(slots.ReadFile(slot, bytes));
            SAVE_SLOT loaded;
            EXPECT_FALSE(slots.Load(slot, loaded));
            org::CBuffer block;
            EXPECT_FALSE(slots.ReadSaveBlock(slot, SAVE_BLOCK_THUMBNAIL, block));
            for (const bool create : {false, true}) {
                IFile* file = slots.OpenSaveFile(slot, create);
                EXPECT_EQ(file, nullptr) << "create " << create;
                if (file != nullptr) CFileCtrl::Close(file);
            }
        }
    }
}

TEST(SaveSlotsTest, ReadSaveBlockCopiesOnlyTheBlock)
{
    testsupport::TempDir dir;
    const CSaveSlots slots(dir.Logical());
    ASSERT_TRUE(slots.WriteFile(10, SlotBytes()));

    org::CBuffer title;
    ASSERT_TRUE(slots.ReadSaveBlock(10, SAVE_BLOCK_TITLE, title));
    EXPECT_TRUE(title.IsEqual("Chapter 1", 9));
    EXPECT_FALSE(slots.ReadSaveBlock(10, SAVE_BLOCK_THUMBNAIL, title));
    EXPECT_FALSE(slots.ReadSaveBlock(11, SAVE_BLOCK_TITLE, title));

    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(slots.ReadSaveBlockTo(10, SAVE_BLOCK_TITLE, buffer, 8));
    EXPECT_EQ(std::string(16, '#'), std::string(buffer, 16));
    ASSERT_TRUE(slots.ReadSaveBlockTo(10, SAVE_BLOCK_TITLE, buffer, 9));
    EXPECT_EQ("Chapter 1" + std::string(7, '#'), std::string(buffer, 16));
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(slots.ReadSaveBlockTo(10, SAVE_BLOCK_TITLE, buffer, sizeof buffer));
    EXPECT_EQ("Chapter 1" + std::string(7, '#'), std::string(buffer, 16));

    // Without the "DATAFILE" name the directory means nothing.
    std::string renamed = SlotBytes();
    renamed[0] = 'X';
    ASSERT_TRUE(slots.WriteFile(12, renamed));
    EXPECT_FALSE(slots.ReadSaveBlockTo(12, SAVE_BLOCK_TITLE, buffer, sizeof buffer));
}

TEST(SaveSlotsTest, SetSaveCommentRewritesOnlyTheComment)
{
    testsupport::TempDir dir;
    const CSaveSlots slots(dir.Logical());
    EXPECT_FALSE(slots.SetSaveComment(20, "nothing there"));
    EXPECT_FALSE(fs::exists(dir.HostOf(HostSlot(20))));

    const std::string before = SlotBytes();
    ASSERT_TRUE(slots.WriteFile(20, before));
    ASSERT_TRUE(slots.SetSaveComment(20, "new"));
    const std::string after = dir.ReadHostFile(HostSlot(20));
    ASSERT_EQ(before.size(), after.size());
    // Header 80, time 16, title 9: the comment block is [105, 361).
    EXPECT_EQ(before.substr(0, 105), after.substr(0, 105));
    EXPECT_EQ("new" + std::string(253, '\0'), after.substr(105, 256));
    EXPECT_EQ(before.substr(361), after.substr(361));
    EXPECT_EQ(SlotBytes("new"), after);
}

TEST(SaveSlotsTest, MoveSaveKeepsAnExistingDestinationOnlyWhenAsked)
{
    struct Case {
        bool destinationExists;
        bool keep;
        bool ok;
        std::string from, to;   // contents after; "" for no file
    };
    const Case cases[] = {
        {false, true, true, "", "A"},
        {false, false, true, "", "A"},
        {true, true, false, "A", "B"},
        {true, false, true, "", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.destinationExists) + " keep " + std::to_string(c.keep));
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        ASSERT_TRUE(slots.WriteFile(1, "A"));
        if (c.destinationExists) {
            ASSERT_TRUE(slots.WriteFile(2, "B"));
        }
        EXPECT_EQ(c.ok, slots.MoveSave(1, 2, c.keep));
        EXPECT_EQ(!c.from.empty(), fs::exists(dir.HostOf(HostSlot(1))));
        EXPECT_EQ(c.from, dir.ReadHostFile(HostSlot(1)));
        EXPECT_EQ(c.to, dir.ReadHostFile(HostSlot(2)));
    }

    testsupport::TempDir dir;
    const CSaveSlots slots(dir.Logical());
    EXPECT_FALSE(slots.MoveSave(1, 2, false));   // no source
    ASSERT_TRUE(slots.WriteFile(1, "A"));
    EXPECT_FALSE(slots.MoveSave(1, 1000, false));
    EXPECT_TRUE(slots.DeleteSave(1));
    EXPECT_FALSE(slots.SaveFileExists(1));
    EXPECT_FALSE(slots.DeleteSave(1));
}

TEST(SaveSlotsTest, OpenSaveFileMakesAnEmptyFileOnlyWithCreate)
{
    testsupport::TempDir dir;
    const CSaveSlots slots(dir.Logical());
    EXPECT_EQ(nullptr, slots.OpenSaveFile(5, false));
    EXPECT_EQ(nullptr, slots.OpenSaveFile(1000, true));
    EXPECT_FALSE(fs::exists(dir.HostOf(HostSlot(5))));

    IFile* file = slots.OpenSaveFile(5, true);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(0u, file->GetLength());
    EXPECT_EQ(4u, file->Write("data", 4));
    CFileCtrl::Close(file);
    EXPECT_EQ("data", dir.ReadHostFile(HostSlot(5)));

    // An existing file is opened as it is, for reading and writing.
    file = slots.OpenSaveFile(5, false);
    ASSERT_NE(nullptr, file);
    char read[4] = {};
    EXPECT_EQ(4u, file->Read(read, 4));
    EXPECT_EQ("data", std::string(read, 4));
    CFileCtrl::Close(file);
}

// Slots 80-87 by content; "" for a missing file.
using QuickSlots = std::map<int, std::string>;

void WriteQuickSlots(const testsupport::TempDir& dir, const QuickSlots& present)
{
    for (const auto& [slot, content] : present) dir.WriteHostFile(HostSlot(slot), content);
}

QuickSlots ReadQuickSlots(const testsupport::TempDir& dir)
{
    QuickSlots found;
    for (int slot = 80; slot <= 87; ++slot) {
        if (fs::is_regular_file(dir.HostOf(HostSlot(slot)))) found[slot] = dir.ReadHostFile(HostSlot(slot));
    }
    return found;
}

TEST(SaveSlotsTest, QuickSaveRotation)
{
    struct Case {
        const char* name;
        QuickSlots before;
        QuickSlots after;
    };
    const Case cases[] = {
        {"all eight",
         {{80, "q0"}, {81, "q1"}, {82, "q2"}, {83, "q3"}, {84, "q4"}, {85, "q5"}, {86, "q6"}, {87, "q7"}},
         {{80, "new"}, {81, "q0"}, {82, "q1"}, {83, "q2"}, {84, "q3"}, {85, "q4"}, {86, "q5"}, {87, "q6"}}},
        {"only 80 and 83", {{80, "q0"}, {83, "q3"}}, {{80, "new"}, {81, "q0"}, {84, "q3"}}},
        {"none", {}, {{80, "new"}}},
        {"only 87", {{87, "q7"}}, {{80, "new"}}},
        {"86 and 87", {{86, "q6"}, {87, "q7"}}, {{80, "new"}, {87, "q6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        WriteQuickSlots(dir, c.before);
        ASSERT_TRUE(slots.RotateQuickSaves("new"));
        EXPECT_EQ(c.after, ReadQuickSlots(dir));
        std::vector<std::string> expectedNames;
        for (const auto& entry : c.after) expectedNames.push_back(HostSlot(entry.first).substr(5));
        EXPECT_EQ(expectedNames, SaveFolderNames(dir));   // no temporary left
    }
}

// A new quick save a kill left is finished into slot 80 only when it is a file of the Save folder
// itself; a link in its place (here to a save outside the game) is removed, and what it names
// stays as it was.
TEST(SaveSlotsTest, AStartFinishesOnlyANewQuickSaveThatIsAFileOfTheFolder)
{
    const std::string save = SlotBytes("elsewhere");
    const struct {
        const char* name;
        bool link;
        QuickSlots after;
    } cases[] = {
        {"a file of the folder", false, {{80, save}, {81, "q0"}, {82, "q1"}}},
        {"a link to a save elsewhere", true, {{80, "q0"}, {81, "q1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        WriteQuickSlots(dir, {{80, "q0"}, {81, "q1"}});
        dir.WriteHostFile("elsewhere.sav", save);
        const std::string fresh = dir.HostOf("Save/data080.sav.new");
        if (c.link) {
            fs::create_symlink(dir.HostOf("elsewhere.sav"), fresh);
        } else {
            dir.WriteHostFile("Save/data080.sav.new", save);
        }
        EXPECT_TRUE(slots.RecoverInterruptedWrites());
        EXPECT_EQ(c.after, ReadQuickSlots(dir));
        EXPECT_FALSE(fs::exists(fs::symlink_status(fresh)));
        EXPECT_EQ(save, dir.ReadHostFile("elsewhere.sav"));
    }
}

TEST(SaveSlotsTest, FailedQuickSaveLeavesAllEightSlotsUntouched)
{
    const QuickSlots all = {{80, "q0"}, {81, "q1"}, {82, "q2"}, {83, "q3"},
                            {84, "q4"}, {85, "q5"}, {86, "q6"}, {87, "q7"}};
    const std::string bigSave(64 * 1024, 's');
    {
        SCOPED_TRACE("the temporary's name taken by a folder");
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        WriteQuickSlots(dir, all);
        fs::create_directory(dir.HostOf("Save/data080.sav.new"));
        const std::vector<std::string> names = SaveFolderNames(dir);
        EXPECT_FALSE(slots.RotateQuickSaves("new"));
        EXPECT_EQ(all, ReadQuickSlots(dir));
        EXPECT_EQ(names, SaveFolderNames(dir));
    }
    {
        SCOPED_TRACE("a folder in slot 87's place, so nothing can move up");
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        QuickSlots seven = all;
        seven.erase(87);
        WriteQuickSlots(dir, seven);
        fs::create_directory(dir.HostOf(HostSlot(87)));
        const std::vector<std::string> names = SaveFolderNames(dir);
        EXPECT_FALSE(slots.RotateQuickSaves("new"));
        EXPECT_EQ(seven, ReadQuickSlots(dir));
        EXPECT_EQ(names, SaveFolderNames(dir));   // the written temporary is gone again
    }
    {
        SCOPED_TRACE("a move that fails half way keeps every older save");
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        WriteQuickSlots(dir, {{80, "q0"}, {81, "q1"}, {83, "q3"}});
        fs::create_directory(dir.HostOf(HostSlot(82)));
        EXPECT_FALSE(slots.RotateQuickSaves("new"));
        // 83 moved up before 81 could not: nothing older was lost, and slot 80 still holds the
        // previous newest save, so the new one is given up.
        EXPECT_EQ((QuickSlots{{80, "q0"}, {81, "q1"}, {84, "q3"}}), ReadQuickSlots(dir));
        EXPECT_FALSE(fs::exists(dir.HostOf("Save/data080.sav.new")));
    }
    {
        SCOPED_TRACE("the disk refusing the bytes");
        testsupport::TempDir dir;
        const CSaveSlots slots(dir.Logical());
        WriteQuickSlots(dir, all);
        const std::vector<std::string> names = SaveFolderNames(dir);
        bool rotated = true;
        {
            testsupport::ScopedFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Ok());
            rotated = slots.RotateQuickSaves(bigSave);
        }
        EXPECT_FALSE(rotated);
        EXPECT_EQ(all, ReadQuickSlots(dir));
        EXPECT_EQ(names, SaveFolderNames(dir));
        // The same bytes go through once the disk takes them.
        ASSERT_TRUE(slots.RotateQuickSaves(bigSave));
        EXPECT_EQ(bigSave, dir.ReadHostFile(HostSlot(80)));
        EXPECT_EQ("q6", dir.ReadHostFile(HostSlot(87)));
    }
}

}  // namespace
}  // namespace kuv
