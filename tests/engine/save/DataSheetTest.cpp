/*
 * Tests the logic behind the save and load sheets with no window: slot files go into a temporary
 * folder, a CDataSheet is built on them, and the test makes the calls a window would make. Row and
 * CanHighlight tell what a page shows, OnSlot and OnEditComment act on a row and ask or report
 * through the callback passed in, and a slot chosen by OnSlot can be had from GetChosenSlot only
 * after OnClosed. FakeWriter and Prompts record what reached the application and the player. A
 * page has eight rows, so the slot is page * 8 + row, with the Quick page starting at 80 and the
 * Auto page at 88.
 */
#include "engine/save/DataSheet.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/save/SaveSlotFile.h"
#include "engine/save/SaveSlots.h"
#include "platform/GameWindow.h"
#include "tests/support/TempDir.h"

namespace {

using kuv::CDataSheet;

// Buttons and icon travel in one value, and the tests compare it whole, so a right question with a
// wrong icon fails too.
constexpr int kYesNoQuestion = plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION;
constexpr int kOkWarning = plat::MB_OK_ONLY | plat::MB_ICON_WARNING;

// The day of the week is not worked out from the date: it stays 0 unless given, and the tests that
// need it or the milliseconds pass them last.
kuv::SAVE_TIME Time(int year, int month, int day, int hour, int minute, int second, int ms = 0, int dayOfWeek = 0)
{
    kuv::SAVE_TIME time;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.dayOfWeek = static_cast<uint16_t>(dayOfWeek);
    time.day = static_cast<uint16_t>(day);
    time.hour = static_cast<uint16_t>(hour);
    time.minute = static_cast<uint16_t>(minute);
    time.second = static_cast<uint16_t>(second);
    time.milliseconds = static_cast<uint16_t>(ms);
    return time;
}

// The bytes climb by 7 and wrap at 256, so seed 9 gives 9, 16, 23 and at index 36 (252 + 9 = 261)
// 5. Another seed shifts each byte, so pictures made with seeds 1 and 9 differ everywhere.
std::vector<uint8_t> ThumbnailPattern(uint8_t seed)
{
    std::vector<uint8_t> pixels(kuv::kSaveThumbnailBytes);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + seed);
    return pixels;
}

// The block flags keep the defaults of SAVE_SLOT; a test that wants a block missing clears its
// flag on the result before building the file.
kuv::SAVE_SLOT MakeSave(const kuv::SAVE_TIME& time, const std::string& title, const std::string& comment)
{
    kuv::SAVE_SLOT save;
    save.time = time;
    // Both times are the same, so a test's expected date holds whichever of the two is read.
    save.bodyTime = time;
    save.thumbnail = ThumbnailPattern(1);
    save.title = title;
    save.comment = comment;
    return save;
}

// The application's part: writes a real slot file, or fails when told to.
class FakeWriter : public kuv::ISaveWriter {
public:
    // Only a reference is kept, so the slots object has to outlive the writer.
    explicit FakeWriter(const kuv::CSaveSlots& slots) : m_slots(slots) {}
    bool SaveData(int slot) override
    {
        // Noted before the failure check, so an attempt that fails is counted as well: the failing
        // save test expects slot 5 here.
        calls.push_back(slot);
        if (fail) return false;
        // The time and title are fixed and unlike those of the older saves in the tests, so the
        // row's text alone tells whether the file was replaced.
        return m_slots.WriteFile(slot, kuv::BuildSaveSlotFile(MakeSave(Time(2030, 1, 2, 3, 4, 5), "written", "")));
    }
    bool fail = false;
    std::vector<int> calls;

private:
    const kuv::CSaveSlots& m_slots;
};

// Records every message box and answers with one fixed button.
struct Prompts {
    struct Call {
        std::string caption, text;
        int type;
    };
    // The callback points back at this object, which must stay alive and in place while a sheet
    // may call it. The answer is read at the time of the call, so it can be set after Fn as well
    // as before.
    plat::DataSheetMessage Fn()
    {
        return [this](const char* caption, const char* text, int type) {
            // Caption and text become strings here, so the record does not depend on how long the
            // caller's pointers stay valid.
            calls.push_back({caption, text, type});
            return answer;
        };
    }
    // Given back for warnings with only an OK button too; the tests check the box's type rather
    // than the answer there.
    int answer = plat::ID_YES;
    std::vector<Call> calls;
};

class DataSheetTest : public ::testing::Test {
protected:
    // A failed ASSERT in a helper leaves only the helper: the test is marked as failed but goes on
    // with its next line.
    void WriteSave(int slot, const kuv::SAVE_SLOT& save)
    {
        ASSERT_TRUE(slots.WriteFile(slot, kuv::BuildSaveSlotFile(save)));
    }
    // For tests in which the title and comment do not matter.
    void WriteSave(int slot, const kuv::SAVE_TIME& time)
    {
        WriteSave(slot, MakeSave(time, "title", "comment"));
    }
    // Gives the real path of a slot's file, slot 5 being Save/data005.sav, for tests that damage
    // or replace it behind the back of CSaveSlots. The name has to match the one CSaveSlots uses,
    // or those tests would touch a file no sheet reads.
    std::string SlotHostPath(int slot) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "Save/data%03d.sav", slot);
        return dir.HostOf(name);
    }

    // The order of these members matters: slots takes its path from dir, and writer refers to
    // slots. They are built from the top down and destroyed in reverse.
    testsupport::TempDir dir;
    kuv::CSaveSlots slots{dir.Logical()};
    FakeWriter writer{slots};
    Prompts prompts;
};

TEST_F(DataSheetTest, WithoutSavesEveryRowReadsNoDataAndTheFirstPageIsShown)
{
    // The casts give both list entries the type int, which the loop variable and the trace message
    // use.
    for (int mode : {int(CDataSheet::MODE_SAVE), int(CDataSheet::MODE_LOAD)}) {
        SCOPED_TRACE(mode);
        CDataSheet sheet("SHEET", mode, slots, writer, true, true);
        EXPECT_EQ(sheet.FirstPage(), 0);
        for (int page = 0; page < sheet.PageCount(); ++page) {
            for (int row = 0; row < plat::kDataSheetRows; ++row) {
                const plat::DataSheetRow shown = sheet.Row(page, row);
                EXPECT_FALSE(shown.hasSave);
                EXPECT_EQ(shown.dateText, "NO DATA");
                EXPECT_EQ(shown.comment, "");
                EXPECT_FALSE(shown.editEnabled);
                EXPECT_TRUE(shown.thumbnail.empty());
                // Saving may go to any row; loading only from a row with a save.
                EXPECT_EQ(sheet.CanHighlight(page, row), mode == CDataSheet::MODE_SAVE);
            }
        }
    }
}

TEST_F(DataSheetTest, FirstPageHoldsTheNewestPlayerSave)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, kuv::SAVE_TIME>> saves;
        int page;
    };
    // The expected page is the winning slot divided by 8: 45 gives 5, 10 gives 1 and 70 gives 8.
    // With milliseconds and weekday left out, slots 20 and 70 tie, and the lower one gives page 2.
    // Slots 80 and 95 hold the newest dates of their case but lie past the player's 80 slots, so
    // slot 9 wins with page 1.
    const Case cases[] = {
        {"equal times: the lower slot", {{45, Time(2024, 5, 6, 7, 8, 9)}, {3, Time(2024, 5, 6, 7, 8, 9)}}, 0},
        {"a second later", {{3, Time(2024, 5, 6, 7, 8, 9)}, {45, Time(2024, 5, 6, 7, 8, 10)}}, 5},
        {"the year outranks the rest", {{60, Time(2020, 12, 31, 23, 59, 59)}, {10, Time(2021, 1, 1, 0, 0, 0)}}, 1},
        {"the day outranks the hour", {{8, Time(2024, 2, 3, 23, 0, 0)}, {70, Time(2024, 2, 4, 1, 0, 0)}}, 8},
        {"milliseconds and day of week do not count",
         {{20, Time(2024, 1, 1, 0, 0, 0, 0, 0)}, {70, Time(2024, 1, 1, 0, 0, 0, 999, 6)}},
         2},
        {"quick and automatic saves are not player pages",
         {{9, Time(2024, 1, 1, 0, 0, 0)}, {80, Time(2025, 1, 1, 0, 0, 0)}, {95, Time(2026, 1, 1, 0, 0, 0)}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, since a save left from an earlier case would join the
        // comparison.
        testsupport::TempDir folder;
        kuv::CSaveSlots caseSlots(folder.Logical());
        for (const auto& save : c.saves) {
            ASSERT_TRUE(caseSlots.WriteFile(save.first, kuv::BuildSaveSlotFile(MakeSave(save.second, "t", ""))));
        }
        // The writer belongs to the fixture's folder, not to this one; that does no harm because
        // this test never chooses a row.
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, caseSlots, writer, false, false);
        EXPECT_EQ(sheet.FirstPage(), c.page);
    }
}

TEST_F(DataSheetTest, SaveWithoutTimeDoesNotCountForTheFirstPage)
{
    WriteSave(17, Time(2020, 1, 1, 0, 0, 0));
    kuv::SAVE_SLOT timeless = MakeSave(Time(2030, 1, 1, 0, 0, 0), "t", "");
    // The fields still say 2030, later than slot 17's 2020. Were they used despite the cleared
    // flag, slot 79 would win and the page would be 9 instead of 17 / 8 = 2.
    timeless.hasBlock[kuv::SAVE_BLOCK_TIME] = false;
    WriteSave(79, timeless);
    CDataSheet sheet("SAVE", CDataSheet::MODE_SAVE, slots, writer, false, false);
    EXPECT_EQ(sheet.FirstPage(), 2);
}

TEST_F(DataSheetTest, PageTextsAndCounts)
{
    // The number is padded to two places, so "Page  1" and "Page 10" are equally long.
    const std::vector<std::string> player = {"Page  1", "Page  2", "Page  3", "Page  4", "Page  5",
                                             "Page  6", "Page  7", "Page  8", "Page  9", "Page 10"};
    CDataSheet save("SAVE", CDataSheet::MODE_SAVE, slots, writer, false, false);
    CDataSheet load("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
    // Any mode other than load is save mode.
    CDataSheet other("SAVE", 0, slots, writer, false, false);
    EXPECT_EQ(save.PageCount(), 10);
    EXPECT_EQ(other.PageCount(), 10);
    EXPECT_FALSE(other.IsLoadMode());
    EXPECT_EQ(load.PageCount(), 12);
    for (int page = 0; page < 10; ++page) {
        EXPECT_EQ(save.PageText(page), player[page]);
        EXPECT_EQ(load.PageText(page), player[page]);
    }
    EXPECT_EQ(load.PageText(10), "Quick");
    EXPECT_EQ(load.PageText(11), "Auto");
    // Save mode ends at page 9; an index past its end gives an empty text and not the name of the
    // Quick page.
    EXPECT_EQ(save.PageText(10), "");
    EXPECT_EQ(save.Caption(), "SAVE");
    EXPECT_EQ(load.CloseText(), "\x95\xc2\x82\xb6\x82\xe9");   // "閉じる" in CP932
}

TEST_F(DataSheetTest, RowShowsTheSlotsTimeTitleCommentAndThumbnail)
{
    const std::string title = "\x91\xe6\x93\xf1\x8f\xcd";   // "第二章" in CP932
    // The 500 milliseconds and weekday 4 must not turn up in the row's text, while month, day and
    // the time's single digits are filled up with zeros.
    kuv::SAVE_SLOT save = MakeSave(Time(2024, 3, 7, 9, 5, 2, 500, 4), title, "a comment");
    // Not the seed MakeSave uses, so the picture compared below can only be the one set here.
    save.thumbnail = ThumbnailPattern(9);
    WriteSave(13, save);   // page 1, row 5

    CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
    const plat::DataSheetRow shown = sheet.Row(1, 5);
    EXPECT_TRUE(shown.hasSave);
    EXPECT_EQ(shown.dateText, "2024/03/07 09:05:02 " + title);
    EXPECT_EQ(shown.comment, "a comment");
    EXPECT_TRUE(shown.editEnabled);
    EXPECT_EQ(shown.thumbnail, ThumbnailPattern(9));
    EXPECT_TRUE(sheet.CanHighlight(1, 5));
    // The row above has no save, which shows that highlighting goes by the row's own slot and not
    // by the page.
    EXPECT_FALSE(sheet.CanHighlight(1, 4));
    EXPECT_EQ(sheet.Row(1, 4).dateText, "NO DATA");
    EXPECT_EQ(sheet.FirstPage(), 1);
}

TEST_F(DataSheetTest, RowShowsTheCommentsLineBreakMarkupAsLineFeedsAndKeepsTheStoredComment)
{
    struct Case {
        std::string stored;
        std::string shown;
    };
    // The markup is two characters, a backslash and then n or N. In the "ソ" case the bytes are 83
    // 5C 6E: 5C is also the code of a backslash but here the second half of a character, so a
    // search byte by byte would wrongly find a line break. A backslash before any other letter
    // stays as it is.
    const Case cases[] = {
        {"first\\nsecond", "first\nsecond"},
        {"first\\Nsecond\\n", "first\nsecond\n"},
        {"auto\nfirst\\nsecond", "auto\nfirst\nsecond"},   // a real line feed stays one
        {"\x83\x5cn", "\x83\x5cn"},                         // "ソ" then n: its trail byte is no backslash
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteSave(3, MakeSave(Time(2024, 3, 7, 9, 5, 2), "t", c.stored));
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
        const plat::DataSheetRow shown = sheet.Row(0, 3);
        EXPECT_EQ(shown.shownComment, c.shown);
        // The stored text comes back with its markup untouched; only shownComment is converted.
        EXPECT_EQ(shown.comment, c.stored);
    }
}

TEST_F(DataSheetTest, RowWithMissingBlocksShowsWhatCanBeRead)
{
    kuv::SAVE_SLOT noTime = MakeSave(Time(2024, 1, 1, 0, 0, 0), "only the title", "kept");
    noTime.hasBlock[kuv::SAVE_BLOCK_TIME] = false;
    WriteSave(0, noTime);
    kuv::SAVE_SLOT noPicture = MakeSave(Time(2001, 2, 3, 4, 5, 6), "T", "");
    noPicture.hasBlock[kuv::SAVE_BLOCK_THUMBNAIL] = false;
    noPicture.thumbnail.clear();
    WriteSave(1, noPicture);
    // Exists but is refused unread: larger than any save.
    WriteSave(2, Time(2024, 1, 1, 0, 0, 0));
    // Growing the file keeps its valid contents at the front, so it is the size alone, one byte
    // over the limit, that gets it refused.
    std::filesystem::resize_file(SlotHostPath(2), kuv::kSaveFileMaxBytes + 1);

    CDataSheet sheet("SAVE", CDataSheet::MODE_SAVE, slots, writer, false, false);
    const plat::DataSheetRow timeless = sheet.Row(0, 0);
    EXPECT_TRUE(timeless.hasSave);
    // Without a time the title stands alone, with no date and no space before it.
    EXPECT_EQ(timeless.dateText, "only the title");
    EXPECT_EQ(timeless.comment, "kept");
    EXPECT_EQ(timeless.thumbnail.size(), kuv::kSaveThumbnailBytes);

    const plat::DataSheetRow pictureless = sheet.Row(0, 1);
    EXPECT_EQ(pictureless.dateText, "2001/02/03 04:05:06 T");
    EXPECT_TRUE(pictureless.thumbnail.empty());

    const plat::DataSheetRow unreadable = sheet.Row(0, 2);
    // The file's presence decides hasSave. The empty text sets this row apart from a free slot,
    // which would read "NO DATA".
    EXPECT_TRUE(unreadable.hasSave);
    EXPECT_EQ(unreadable.dateText, "");
    EXPECT_EQ(unreadable.comment, "");
    EXPECT_TRUE(unreadable.thumbnail.empty());
}

// A FIFO (without a writer), a folder or a link to a device in a slot's place shows as a save
// that cannot be read, not as an empty row, and the load sheet lets the player choose it (the
// load then names the file it cannot read). Nothing waits on it.
TEST_F(DataSheetTest, WhatIsNoFileAtASlotShowsAsAnUnreadableSave)
{
    // Each maker returns true only if it created its object, so the ASSERT below stops the test
    // before a sheet looks at an empty slot.
    const struct {
        const char* name;
        bool (*make)(const std::string& host);
    } kinds[] = {
        {"FIFO", [](const std::string& host) { return mkfifo(host.c_str(), 0600) == 0; }},
        {"folder", [](const std::string& host) { return std::filesystem::create_directory(host); }},
        {"link to /dev/zero", [](const std::string& host) { return symlink("/dev/zero", host.c_str()) == 0; }},
    };
    // No save has been written yet that would have made the folder, and none of the makers creates
    // a missing parent.
    std::filesystem::create_directories(dir.HostOf("Save"));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(kind.make(SlotHostPath(5)));
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
        const plat::DataSheetRow row = sheet.Row(0, 5);
        EXPECT_TRUE(row.hasSave);
        EXPECT_EQ(row.dateText, "");
        EXPECT_TRUE(row.thumbnail.empty());
        EXPECT_TRUE(sheet.CanHighlight(0, 5));
        EXPECT_TRUE(sheet.OnSlot(0, 5, prompts.Fn()));
        sheet.OnClosed(0);
        EXPECT_EQ(sheet.GetChosenSlot(), 5);
        // Frees the slot's path for the next kind. For the link this removes the link itself and
        // not the device it points to.
        std::filesystem::remove(SlotHostPath(5));
    }
}

TEST_F(DataSheetTest, SavingAsksTheRightQuestionAndWritesOnlyOnYes)
{
    const std::string saveQuestion = "\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";   // セーブしますか？
    const std::string overwriteQuestion =
        "\x8f\xe3\x8f\x91\x82\xab\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";   // 上書きしますか？
    // One way of saving: whether slot 22 is taken, whether the sheet asks first, what the player
    // answers, and what must come of it.
    struct Case {
        const char* name;
        bool full;
        bool confirm;
        int answer;
        const std::string* question;   // null: none asked
        bool written;
    };
    // The cases without confirmation are set to answer No and still expect a write: no question is
    // put, so the answer must have no effect.
    const Case cases[] = {
        {"empty, confirmed", false, true, plat::ID_YES, &saveQuestion, true},
        {"full, confirmed", true, true, plat::ID_YES, &overwriteQuestion, true},
        {"empty, no confirmation", false, false, plat::ID_NO, nullptr, true},
        {"full, no confirmation", true, false, plat::ID_NO, nullptr, true},
        {"empty, answered No", false, true, plat::ID_NO, &saveQuestion, false},
        {"full, answered No", true, true, plat::ID_NO, &overwriteQuestion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir folder;
        kuv::CSaveSlots caseSlots(folder.Logical());
        FakeWriter caseWriter(caseSlots);
        if (c.full) {
            ASSERT_TRUE(caseSlots.WriteFile(
                    22, kuv::BuildSaveSlotFile(MakeSave(Time(2019, 9, 9, 9, 9, 9), "old", "old comment"))));
        }
        Prompts asked;
        asked.answer = c.answer;
        // The first flag asks before saving, the second before loading. The second stays on
        // throughout, so the unconfirmed cases also show that it brings no question in save mode.
        CDataSheet sheet("SAVE", CDataSheet::MODE_SAVE, caseSlots, caseWriter, c.confirm, true);
        // Saving never closes the sheet.
        EXPECT_FALSE(sheet.OnSlot(2, 6, asked.Fn()));   // slot 22
        if (c.question) {
            ASSERT_EQ(asked.calls.size(), 1u);
            EXPECT_EQ(asked.calls[0].caption, "\x8a\x6d\x94\x46");   // 確認
            EXPECT_EQ(asked.calls[0].text, *c.question);
            EXPECT_EQ(asked.calls[0].type, kYesNoQuestion);
        } else {
            EXPECT_TRUE(asked.calls.empty());
        }
        // Both branches name the vector type because the conditional operator needs one common
        // type, which bare braces do not have.
        EXPECT_EQ(caseWriter.calls, c.written ? std::vector<int>{22} : std::vector<int>{});
        // Three outcomes: the writer's new save, the old save left alone after a No, or a slot
        // that is still empty.
        const std::string expectedDate =
                c.written ? "2030/01/02 03:04:05 written" : (c.full ? "2019/09/09 09:09:09 old" : "NO DATA");
        EXPECT_EQ(sheet.Row(2, 6).dateText, expectedDate);
        sheet.OnClosed(2);
        // Closing on the very page of the slot just saved still chooses nothing, so a caller
        // cannot take a save for a load.
        EXPECT_EQ(sheet.GetChosenSlot(), -1);
    }
}

TEST_F(DataSheetTest, FailedSaveTellsThePlayerAndKeepsTheOldSave)
{
    WriteSave(5, MakeSave(Time(2019, 9, 9, 9, 9, 9), "old", "old comment"));
    writer.fail = true;
    CDataSheet sheet("SAVE", CDataSheet::MODE_SAVE, slots, writer, false, false);
    EXPECT_FALSE(sheet.OnSlot(0, 5, prompts.Fn()));
    EXPECT_EQ(writer.calls, std::vector<int>{5});
    // Confirmation is off, so the single box is the report of the failure. Its caption is the
    // sheet's own and not the one the questions carry.
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "SAVE");
    EXPECT_EQ(prompts.calls[0].text,
              "\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42");
    EXPECT_EQ(prompts.calls[0].type, kOkWarning);
    EXPECT_EQ(sheet.Row(0, 5).dateText, "2019/09/09 09:09:09 old");
}

TEST_F(DataSheetTest, LoadingChoosesASavedSlotOnTheClosingPage)
{
    const std::string loadQuestion = "\x83\x8d\x81\x5b\x83\x68\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";   // ロードしますか？
    WriteSave(27, Time(2024, 1, 1, 0, 0, 0));   // page 3, row 3
    WriteSave(84, Time(2024, 1, 1, 0, 0, 0));   // Quick page, row 4
    WriteSave(24, Time(2024, 1, 1, 0, 0, 0));   // page 3, row 0

    {
        SCOPED_TRACE("an empty row does nothing");
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, true, true);
        EXPECT_FALSE(sheet.OnSlot(3, 2, prompts.Fn()));
        EXPECT_TRUE(prompts.calls.empty());
        sheet.OnClosed(3);
        EXPECT_EQ(sheet.GetChosenSlot(), -1);
    }
    {
        SCOPED_TRACE("answered No");
        // A recorder of its own starts with no calls and leaves the fixture's one empty for the
        // check further down.
        Prompts no;
        no.answer = plat::ID_NO;
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, true, true);
        EXPECT_FALSE(sheet.OnSlot(3, 3, no.Fn()));
        ASSERT_EQ(no.calls.size(), 1u);
        EXPECT_EQ(no.calls[0].text, loadQuestion);
        EXPECT_EQ(no.calls[0].type, kYesNoQuestion);
        sheet.OnClosed(3);
        EXPECT_EQ(sheet.GetChosenSlot(), -1);
    }
    {
        SCOPED_TRACE("answered Yes");
        Prompts yes;
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, true, true);
        EXPECT_TRUE(sheet.OnSlot(3, 3, yes.Fn()));
        ASSERT_EQ(yes.calls.size(), 1u);
        EXPECT_EQ(yes.calls[0].text, loadQuestion);
        EXPECT_EQ(sheet.GetChosenSlot(), -1);   // fixed only when the sheet has closed
        sheet.OnClosed(3);
        EXPECT_EQ(sheet.GetChosenSlot(), 27);
    }
    // Closed on another page: the pages just before and after the chosen slot's own.
    const struct {
        int row, closedOn;
    } elsewhere[] = {{3, 4}, {3, 2}, {0, 2}, {0, 4}};
    // Slot 24 is the first of page 3: page 2 ends at 23 and page 4 starts at 32, so a range one
    // too wide would accept it on page 2. Slot 27 lies in the middle of the page.
    for (const auto& c : elsewhere) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " of page 3, closed on page " << c.closedOn);
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
        EXPECT_TRUE(sheet.OnSlot(3, c.row, prompts.Fn()));
        sheet.OnClosed(c.closedOn);
        EXPECT_EQ(sheet.GetChosenSlot(), -1);
    }
    {
        SCOPED_TRACE("without load confirmation, on the Quick page");
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, true, false);
        EXPECT_TRUE(sheet.OnSlot(10, 4, prompts.Fn()));
        // The scopes above share this recorder wherever they expect no question, so this covers
        // the choices on page 3 as well.
        EXPECT_TRUE(prompts.calls.empty());
        sheet.OnClosed(10);
        // The special pages count on from the player's: 10 * 8 + 4 = 84.
        EXPECT_EQ(sheet.GetChosenSlot(), 84);
    }
    {
        SCOPED_TRACE("closed without a choice");
        CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
        sheet.OnClosed(3);
        EXPECT_EQ(sheet.GetChosenSlot(), -1);
    }
    EXPECT_TRUE(writer.calls.empty());
}

TEST_F(DataSheetTest, RightButtonClosesAfterUpDownUp)
{
    struct Case {
        const char* name;
        std::vector<bool> down;   // the button's state at each tick
        int closesAt;             // the tick that closes, -1 never
    };
    // The sheet must first see the button up, then down, then up again. In the second case ticks 0
    // and 1 are the press from before the sheet opened, tick 2 is the first up, tick 3 the press,
    // and tick 4 closes. Letting go of that earlier press alone does not close, as the last case
    // shows.
    const Case cases[] = {
        {"a click", {false, true, false}, 2},
        {"held when the sheet opened", {true, true, false, true, false}, 4},
        {"held, let go, pressed and held", {true, false, false, true, true, true, false}, 6},
        {"never pressed", {false, false, false, false}, -1},
        {"held throughout", {true, true, true}, -1},
        {"let go but not pressed again", {true, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress of the gesture is kept in the sheet, so each case needs a fresh one.
        CDataSheet sheet("SAVE", CDataSheet::MODE_SAVE, slots, writer, false, false);
        int closedAt = -1;
        // Stops at the first tick that closes, so closedAt is the earliest one.
        for (size_t tick = 0; tick < c.down.size() && closedAt < 0; ++tick) {
            if (sheet.OnGestureTick(c.down[tick])) closedAt = static_cast<int>(tick);
        }
        EXPECT_EQ(closedAt, c.closesAt);
    }
}

TEST_F(DataSheetTest, EditedCommentIsStoredCutAtACharacterBoundary)
{
    WriteSave(40, MakeSave(Time(2024, 1, 1, 0, 0, 0), "t", "before"));   // page 5, row 0
    CDataSheet sheet("SAVE", CDataSheet::MODE_SAVE, slots, writer, false, false);

    const std::string plain = "\x90\x56\x82\xb5\x82\xa2 note";   // "新しい note"
    EXPECT_TRUE(sheet.OnEditComment(5, 0, plain, prompts.Fn()));
    EXPECT_EQ(sheet.Row(5, 0).comment, plain);

    // 255 single bytes, then a double-byte character across the block's 256-byte end.
    const std::string singles(255, 'a');
    // The text is 255 + 2 + 1 = 258 bytes, and a plain cut at 256 would keep only the first half
    // of the double-byte character. The whole character goes, and the "b" after it does not move
    // up. The "b" is a literal of its own because a hex escape would take it as a further digit.
    EXPECT_TRUE(sheet.OnEditComment(5, 0, singles + "\x82\xa0" + "b", prompts.Fn()));
    EXPECT_EQ(sheet.Row(5, 0).comment, singles);
    // Neither storing a comment nor shortening it brings up a box.
    EXPECT_TRUE(prompts.calls.empty());
}

// Makes every file write of the process past a few bytes fail for the scope.
class ScopedFileSizeLimit {
public:
    ScopedFileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error that the code under test can report, so this has to
        // come before the limit is set.
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_old;
        // Only the soft limit goes down. The hard limit stays, which lets the destructor raise the
        // soft one again without special rights.
        tight.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~ScopedFileSizeLimit()
    {
        // The limit is lifted before the handler returns; the other way round, a write in between
        // could end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(DataSheetTest, CommentThatCannotBeStoredIsReportedAndTheRowKeepsTheOldOne)
{
    const std::string failure =
            "\x83\x52\x83\x81\x83\x93\x83\x67\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
            "\x82\xc5\x82\xb5\x82\xbd\x81\x42";   // コメントを保存できませんでした。
    WriteSave(9, MakeSave(Time(2024, 1, 1, 0, 0, 0), "t", "old comment"));
    WriteSave(10, MakeSave(Time(2024, 1, 1, 0, 0, 0), "t", "gone"));
    CDataSheet sheet("LOAD", CDataSheet::MODE_LOAD, slots, writer, false, false);
    // Starts as the opposite of the expected result, so the false checked below must come from the
    // call.
    bool stored = true;
    {
        // Nothing else may write a file inside this scope (test output included), so only the call.
        ScopedFileSizeLimit noWrites;
        stored = sheet.OnEditComment(1, 1, "new comment", prompts.Fn());
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(sheet.Row(1, 1).comment, "old comment");
    {
        SCOPED_TRACE("the save was removed after the row was read");
        // The row is read before the file is deleted, so the edit starts from a save the sheet has
        // already shown.
        EXPECT_EQ(sheet.Row(1, 2).comment, "gone");
        ASSERT_TRUE(slots.DeleteSave(10));
        EXPECT_FALSE(sheet.OnEditComment(1, 2, "new comment", prompts.Fn()));
        // After the failed edit the row no longer claims a save, so the vanished slot shows as
        // free.
        EXPECT_FALSE(sheet.Row(1, 2).hasSave);
    }
    // One box for each failed edit, the full write and the missing file alike; the player gets the
    // same message for both.
    ASSERT_EQ(prompts.calls.size(), 2u);
    for (const Prompts::Call& call : prompts.calls) {
        EXPECT_EQ(call.caption, "LOAD");
        EXPECT_EQ(call.text, failure);
        EXPECT_EQ(call.type, kOkWarning);
    }
}

}  // namespace
