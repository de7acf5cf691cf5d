// Saving the running game into a slot and loading it back: the restored game is the saved one,
// field by field; a damaged slot changes nothing; quick saves rotate; loads are deferred to the
// next frame pass; the automatic saves keep their comment prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/Graphic.h"
#include "engine/save/SaveSlotFile.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "engine/sound/ISound.h"
#include "tests/engine/SampleGameFiles.h"

namespace {

// What a player would notice of a game, in comparable form.
struct GameState {
    std::vector<std::string> slots;     // per image slot: file, position, rate, shown flag
    std::vector<std::string> sounds;    // per loaded sound: channel, number, file, playing
    bool choiceActive = false;
    std::vector<std::string> choice;    // labels and button captions
    bool mesWndOpen = false;
    std::string text;                   // the message window's text
    std::vector<std::string> backlog;
    int local1 = 0;
    std::string title;
    std::string frame;                  // script and label of the current frame
    bool waitClick = false;

    bool operator==(const GameState& o) const
    {
        return slots == o.slots && sounds == o.sounds && choiceActive == o.choiceActive && choice == o.choice &&
               mesWndOpen == o.mesWndOpen && text == o.text && backlog == o.backlog && local1 == o.local1 &&
               title == o.title && frame == o.frame && waitClick == o.waitClick;
    }
    bool operator!=(const GameState& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const GameState& s)
{
    out << "slots:";
    for (const auto& v : s.slots) out << " [" << v << "]";
    out << " sounds:";
    for (const auto& v : s.sounds) out << " [" << v << "]";
    out << " choice " << s.choiceActive << ":";
    for (const auto& v : s.choice) out << " [" << v << "]";
    out << " mesWnd " << s.mesWndOpen << " text [" << s.text << "] backlog " << s.backlog.size() << " @1=" << s.local1
        << " title [" << s.title << "] frame [" << s.frame << "] waitClick " << s.waitClick;
    return out;
}

class KuvAppSaveTest : public testsupport::KuvAppSampleTest {
protected:
    void SetUp() override
    {
        KuvAppSampleTest::SetUp();
        // The choice screen reaches this test's application, not the program's.
        app.GetSptCtrl()->GetSelect().SetHostForTesting(&choiceHost);
        app.GetConfig().effectSpeed = 0;
        app.GetConfig().messageSpeed = 0;
        app.GetConfig().messageNoWait = 1;
    }
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd +
               "SetInfo \"保存テスト\"\r\nEnableMenu 3, 1\r\nEnableMenu 4, 1\r\n"
               "BGM_P 0, \"BGM_SKY_A.ogg\", 0, 1\r\nSE_P 0, \"SE_CHIME.ogg\", 0, 0\r\n@1=7\r\n"
               "BG \"BG_SKY\"\r\nGrpLoad 1, 240, 80, \"CH_MIO\"\r\nGrpDraw 0, 0, 1\r\n"
               "一行目です。\r\nミオ(mio_001.ogg)：二行目です。\r\n"
               "SetSelGrp \"選択肢.png\"\r\nSetSelBtn 0, 40, 10, \"はい\"\r\nSetSelBtn 1, 40, 80, \"いいえ\"\r\n"
               "Select \"yes\", \"no\"\r\n[yes]\r\nはいを選びました。\r\nCLK 0\r\n[no]\r\nいいえを選びました。\r\nCLK 0\r\n";
    }
    void WriteGameFiles() override
    {
        KuvAppSampleTest::WriteGameFiles();
        dir.WriteHostFile("SNR/other.txt", "[other]\r\n@1=99\r\nBG \"BG_ROOM\"\r\nGrpDraw 0, 0\r\n別の場面です。\r\nCLK 0\r\n");
        dir.WriteHostFile("SNR/title.txt", "[title]\r\nタイトルです。\r\nCLK 0\r\n");
        dir.WriteHostFile("SNR/RtScean.txt", "[RtScean]\r\nおまけに戻ります。\r\nCLK 0\r\n");
    }

    kuv::CKuvAppGmHost choiceHost{app};

    GameState Capture()
    {
        GameState s;
        kuv::CSptCtrl& ctrl = *app.GetSptCtrl();
        kuv::CSptGraphics& graphics = ctrl.GetGraphics();
        for (int slot = 0; slot < graphics.GetSlotCount(); ++slot) {
            const kuv::IGraphic* image = graphics.GetGraphic(slot);
            const kuv::GRP_INFO* info = graphics.GetGrpInfo(slot);
            if (image == nullptr) continue;
            s.slots.push_back(std::to_string(slot) + " " + info->fileName.GetBuf() + " " + std::to_string(info->x) +
                              "," + std::to_string(info->y) + " rate " + std::to_string(info->rate) + " shown " +
                              std::to_string(image->GetFlag() != 0));
        }
        for (int channel = 0; channel < 4; ++channel) {
            kuv::CSndPack* pack = ctrl.GetSound().GetPack(channel);
            for (int number = 0; number < pack->GetCount(); ++number) {
                const kuv::ISound* sound = pack->Get(number);
                if (sound == nullptr || !sound->IsPlaying()) continue;
                s.sounds.push_back(std::to_string(channel) + ":" + std::to_string(number) + " " + sound->GetName() +
                                   " loop " + std::to_string(sound->IsLoop()));
            }
        }
        s.choiceActive = ctrl.IsSelecting();
        for (int i = 0; i < ctrl.GetSelect().GetSelTextCount(); ++i) s.choice.push_back(ctrl.GetSelText(i));
        for (int i = 0; i < ctrl.GetSelBtnCount(); ++i) {
            kuv::SEL_BTN button;
            if (ctrl.GetSelBtn(i, button)) {
                s.choice.push_back(std::string(button.caption.GetBuf()) + "@" + std::to_string(button.x) + "," +
                                   std::to_string(button.y));
            }
        }
        s.mesWndOpen = app.GetMainWnd()->IsMesWndOpen();
        s.text = app.GetMainWnd()->GetMesWnd()->GetText().GetBuf();
        for (int32_t i = 0; i < app.GetBackLog()->GetCount(); ++i) {
            kuv::CBackLog::tag_LOG_INFO entry;
            app.GetBackLog()->GetAt(i, &entry);
            s.backlog.push_back(entry.text + "|" + entry.voice);
        }
        s.local1 = ctrl.GetVariables().GetLocal(1);
        s.title = ctrl.GetInfo().GetBuf();
        s.frame = std::string(ctrl.GetNowFrame()->name.GetBuf()) + "/" + ctrl.GetNowFrame()->label.GetBuf();
        s.waitClick = app.GetWait(kuv::WAIT_CLICK);
        return s;
    }

    // Runs the loop until the script waits for a click (or a choice is up).
    void RunToWait()
    {
        ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait() || app.GetSptCtrl()->IsSelecting(); }));
    }
    void ClickOn()
    {
        Click();
        RunToWait();
    }
    std::string SlotPath(int slot) { return dir.HostPath() + "/Save/data" + (slot < 10 ? "00" : "0") + std::to_string(slot) + ".sav"; }
};

TEST_F(KuvAppSaveTest, ALoadedSaveIsTheSavedGameFieldByField)
{
    struct Case {
        const char* what;
        int clicks;   // from the first line
        bool choice;
        bool voice;   // the line shown has one
    };
    const Case cases[] = {
        {"the first line, music looping", 0, false, false},
        {"a spoken line with a backlog entry", 1, false, true},
        {"an open choice", 2, true, true},
    };
    std::string folder = dir.HostPath();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string voice = "3:0 " + folder + "\\VOICE1\\mio_001.ogg loop 0";
    RunToWait();
    int clicked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (clicked < c.clicks) {
            ClickOn();
            ++clicked;
        }
        ASSERT_EQ(app.GetSptCtrl()->IsSelecting(), c.choice);
        const GameState saved = Capture();
        // The effect and the voice are of the moment: they play now but are not kept.
        ASSERT_TRUE(app.SaveData(10 + clicked));
        // Elsewhere entirely: another script and scene.
        ASSERT_TRUE(app.StartScript("other", 0));
        RunToWait();
        ASSERT_NE(Capture(), saved);

        ASSERT_TRUE(app.LoadSlot(10 + clicked, 0));
        RunLoopUntil([this] { return AtClickWait() || app.GetSptCtrl()->IsSelecting(); });
        GameState loaded = Capture();
        GameState expected = saved;
        // The looping music comes back, and the shown line's voice plays again with the line;
        // the effect does not come back.
        expected.sounds.clear();
        for (const std::string& sound : saved.sounds) {
            if (sound.rfind("1:", 0) == 0) expected.sounds.push_back(sound);
        }
        ASSERT_EQ(expected.sounds.size(), 1u);
        EXPECT_NE(expected.sounds[0].find("BGM_SKY_A.ogg loop 1"), std::string::npos);
        if (c.voice) expected.sounds.push_back(voice);
        EXPECT_EQ(loaded, expected);
    }
}

TEST_F(KuvAppSaveTest, TheSavedFileHoldsTheSceneAndTheComment)
{
    RunToWait();
    ClickOn();
    ASSERT_TRUE(app.SaveData(3));
    kuv::SAVE_SLOT save;
    ASSERT_TRUE(app.GetSaveSlots().Load(3, save));
    EXPECT_EQ(save.title, "保存テスト");
    EXPECT_EQ(save.comment, "ミオ：二行目です。");
    ASSERT_EQ(save.backlog.size(), 1u);
    EXPECT_EQ(save.backlog[0].text, "一行目です。");
    ASSERT_EQ(save.images.size(), 2u);
    EXPECT_EQ(save.images[1].fileName, "CH_MIO");
    EXPECT_EQ(save.images[1].x, 240);
    EXPECT_EQ(save.images[1].drawn, 1);
    EXPECT_EQ(save.thumbnail.size(), kuv::kSaveThumbnailBytes);
    for (size_t i = 3; i < save.thumbnail.size(); i += 4) ASSERT_EQ(save.thumbnail[i], 255) << i;
    EXPECT_EQ(save.waiting, 1);
}

TEST_F(KuvAppSaveTest, ADamagedSlotIsToldAndChangesNothing)
{
    RunToWait();
    ClickOn();
    ASSERT_TRUE(app.SaveData(4));
    const std::string good = testsupport::ReadFile(SlotPath(4).c_str());
    const GameState before = Capture();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string missingScript = good;
    const size_t at = missingScript.find("start");
    ASSERT_NE(at, std::string::npos);
    missingScript.replace(at, 5, "stxrt");
    const Case cases[] = {
        {"empty", ""},
        {"cut in the body", good.substr(0, good.size() - 9)},
        {"a script that is not there", missingScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteHostFile("Save/data004.sav", c.bytes);
        platform.window->messageBoxes.clear();
        EXPECT_FALSE(app.LoadSlot(4, 0));
        EXPECT_EQ(platform.window->messageBoxes.size(), 1u);
        EXPECT_EQ(Capture(), before);
    }
}

TEST_F(KuvAppSaveTest, QuickSavesRotateAndAQuickLoadRunsOnTheNextPass)
{
    RunToWait();
    // Seven older quick saves with a gap at 83: each moves up one, 87 falls out only when it is there.
    for (int slot : {80, 81, 82, 84, 85, 86, 87}) dir.WriteHostFile("Save/data0" + std::to_string(slot) + ".sav", "q" + std::to_string(slot));
    app.OnCommand(kuv::APP_CMD_QUICK_SAVE);
    const std::pair<int, std::string> expected[] = {{81, "q80"}, {82, "q81"}, {83, "q82"}, {84, ""},
                                                     {85, "q84"}, {86, "q85"}, {87, "q86"}};
    for (const auto& [slot, content] : expected) {
        SCOPED_TRACE(slot);
        if (content.empty()) {
            EXPECT_FALSE(app.GetSaveSlots().SaveFileExists(slot));
        } else {
            EXPECT_EQ(testsupport::ReadFile(SlotPath(slot).c_str()), content);
        }
    }
    kuv::SAVE_SLOT newest;
    ASSERT_TRUE(app.GetSaveSlots().Load(80, newest));
    EXPECT_EQ(newest.comment, "一行目です。");

    ClickOn();
    const std::string further = app.GetMainWnd()->GetMesWnd()->GetText().GetBuf();
    EXPECT_EQ(further, "ミオ(mio_001.ogg)：二行目です。");
    app.OnCommand(kuv::APP_CMD_QUICK_LOAD);
    // The state before the load is kept in slot 93, its comment marked.
    kuv::SAVE_SLOT before;
    ASSERT_TRUE(app.GetSaveSlots().Load(kuv::SAVE_SLOT_QUICK_LOAD, before));
    EXPECT_EQ(before.comment, "－クイックロード時のデータ－\nミオ：二行目です。");
    // Nothing is loaded inside the command; the next pass does it.
    EXPECT_EQ(std::string(app.GetMainWnd()->GetMesWnd()->GetText().GetBuf()), further);
    EXPECT_TRUE(app.HasDeferredCommands());
    RunToWait();
    EXPECT_FALSE(app.HasDeferredCommands());
    EXPECT_EQ(std::string(app.GetMainWnd()->GetMesWnd()->GetText().GetBuf()), "一行目です。");
}

TEST_F(KuvAppSaveTest, AQuickSaveThatCannotBeWrittenKeepsEveryQuickSlot)
{
    RunToWait();
    for (int slot = 80; slot <= 87; ++slot) dir.WriteHostFile("Save/data0" + std::to_string(slot) + ".sav", "q" + std::to_string(slot));
    // The temporary file the new save goes to first cannot be made.
    dir.WriteHostFile("Save/data080.sav.new/blocker", "");
    app.OnCommand(kuv::APP_CMD_QUICK_SAVE);
    for (int slot = 80; slot <= 87; ++slot) {
        EXPECT_EQ(testsupport::ReadFile(SlotPath(slot).c_str()), "q" + std::to_string(slot)) << slot;
    }
    EXPECT_EQ(platform.window->messageBoxes.size(), 1u);   // the player asked, so is told
}

TEST_F(KuvAppSaveTest, QuickLoadWithoutAQuickSaveSaysSoAndAsksNothing)
{
    RunToWait();
    app.GetConfig().dlgQuickLoad = 1;
    app.OnCommand(kuv::APP_CMD_QUICK_LOAD);
    // Only the note that there is nothing to load; not the question.
    ASSERT_EQ(platform.window->messageBoxes.size(), 1u);
    EXPECT_EQ(platform.window->messageBoxes[0].text, "クイックセーブデータがありません。");
    EXPECT_FALSE(app.HasDeferredCommands());
    EXPECT_FALSE(app.GetSaveSlots().SaveFileExists(kuv::SAVE_SLOT_QUICK_LOAD));
}

// A FIFO (without a writer), a folder or a link to a device at the quick-load slot: F7 tells the
// player that file cannot be read, as it tells a damaged one, and changes nothing; nothing waits
// on it (a FIFO used to hold the program for good).
TEST_F(KuvAppSaveTest, QuickLoadOverWhatIsNoFileIsToldAsUnreadableAndWaitsOnNothing)
{
    RunToWait();
    app.GetConfig().dlgQuickLoad = 0;   // straight to the load
    const GameState before = Capture();
    const std::string host = SlotPath(kuv::SAVE_SLOT_QUICK_FIRST);
    const std::string told = "「Save/data080.sav」を読み込めませんでした。";
    std::filesystem::create_directories(dir.HostOf("Save"));
    struct Kind {
        const char* name;
        std::function<bool()> make;
    };
    const Kind kinds[] = {
        {"FIFO", [&] { return mkfifo(host.c_str(), 0600) == 0; }},
        {"folder", [&] { return mkdir(host.c_str(), 0700) == 0; }},
        {"link to /dev/zero", [&] { return symlink("/dev/zero", host.c_str()) == 0; }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(kind.make());
        platform.window->messageBoxes.clear();
        app.OnCommand(kuv::APP_CMD_QUICK_LOAD);
        for (int i = 0; i < 10 && app.HasDeferredCommands(); ++i) app.OnIdle(0);
        EXPECT_FALSE(app.HasDeferredCommands());
        ASSERT_EQ(platform.window->messageBoxes.size(), 1u);
        EXPECT_EQ(platform.window->messageBoxes[0].text, told);
        EXPECT_EQ(Capture(), before);
        std::error_code error;
        std::filesystem::remove(host, error);
    }
}

TEST_F(KuvAppSaveTest, OfTwoLoadsQueuedBeforeAPassTheOlderRuns)
{
    RunToWait();
    ASSERT_TRUE(app.SaveData(1));   // the first line
    ClickOn();
    ASSERT_TRUE(app.SaveData(2));   // the second
    kuv::CKuvApp::LOAD_REQUEST first;
    first.slot = 1;
    kuv::CKuvApp::LOAD_REQUEST second;
    second.slot = 2;
    app.PostLoad(first);
    app.PostLoad(second);
    app.RunCommands();
    EXPECT_FALSE(app.HasDeferredCommands());
    EXPECT_EQ(std::string(app.GetMainWnd()->GetMesWnd()->GetText().GetBuf()), "一行目です。");
}

TEST_F(KuvAppSaveTest, AJumpRunsOnTheNextPassAndAMissingScriptChangesNothing)
{
    RunToWait();
    const GameState before = Capture();
    ASSERT_TRUE(app.PostJumpScript("nothere"));
    app.RunCommands();
    EXPECT_FALSE(app.HasDeferredCommands());   // dropped, not asked again every pass
    EXPECT_EQ(Capture(), before);

    ASSERT_TRUE(app.PostJumpScript("other"));
    RunToWait();
    EXPECT_FALSE(app.HasDeferredCommands());
    EXPECT_EQ(app.GetSptCtrl()->GetVariables().GetLocal(1), 99);
    EXPECT_EQ(std::string(app.GetMainWnd()->GetMesWnd()->GetText().GetBuf()), "別の場面です。");

    EXPECT_FALSE(app.PostJumpScript(nullptr));
}

TEST_F(KuvAppSaveTest, TheLoadSheetsChoiceIsLoadedOnTheNextPass)
{
    RunToWait();
    ASSERT_TRUE(app.SaveData(9));   // page 1, row 1
    ClickOn();
    app.GetConfig().dlgLoad = 0;
    platform.window->dataSheetPlayer = [](plat::IDataSheet& sheet) {
        EXPECT_EQ(sheet.Caption(), "LOAD");
        EXPECT_EQ(sheet.FirstPage(), 1);
        EXPECT_TRUE(sheet.OnSlot(1, 1, [](const char*, const char*, int) { return plat::ID_YES; }));
        sheet.OnClosed(1);
    };
    app.OnCommand(kuv::APP_CMD_LOAD);
    EXPECT_EQ(platform.window->dataSheetRuns, 1);
    ASSERT_TRUE(app.HasDeferredCommands());
    RunToWait();
    EXPECT_EQ(std::string(app.GetMainWnd()->GetMesWnd()->GetText().GetBuf()), "一行目です。");
}

TEST_F(KuvAppSaveTest, TheSaveSheetWritesTheClickedSlot)
{
    RunToWait();
    app.GetConfig().dlgSave = 1;
    platform.window->dataSheetPlayer = [](plat::IDataSheet& sheet) {
        EXPECT_EQ(sheet.Caption(), "SAVE");
        EXPECT_FALSE(sheet.OnSlot(2, 5, [](const char*, const char*, int) { return plat::ID_YES; }));
        sheet.OnClosed(2);
    };
    app.OnCommand(kuv::APP_CMD_SAVE);
    EXPECT_TRUE(app.GetSaveSlots().SaveFileExists(21));
    EXPECT_FALSE(app.HasDeferredCommands());
}

TEST_F(KuvAppSaveTest, AQuickLoadKeepsTheGameItLeavesAlsoWhileSavingIsOff)
{
    RunToWait();
    ASSERT_TRUE(app.SaveData(kuv::SAVE_SLOT_QUICK_FIRST));
    ClickOn();
    app.EnableMenu(kuv::CMD_SAVE, kuv::CKuvApp::kMenuGrayed);   // as a script may have it
    app.OnCommand(kuv::APP_CMD_QUICK_LOAD);
    kuv::SAVE_SLOT before;
    ASSERT_TRUE(app.GetSaveSlots().Load(kuv::SAVE_SLOT_QUICK_LOAD, before));
    EXPECT_EQ(before.comment, "－クイックロード時のデータ－\nミオ：二行目です。");
    EXPECT_TRUE(app.HasDeferredCommands());
}

TEST_F(KuvAppSaveTest, AutomaticSavesCarryTheirPrefixAndFailQuietly)
{
    RunToWait();
    ClickOn();
    ClickOn();   // the choice: slot 94 keeps the game at it
    ASSERT_TRUE(app.GetSptCtrl()->IsSelecting());
    kuv::SAVE_SLOT atChoice;
    ASSERT_TRUE(app.GetSaveSlots().Load(kuv::SAVE_SLOT_PREV_CHOICE, atChoice));
    EXPECT_EQ(atChoice.comment, "－１つ前の選択肢のデータ－\nミオ：二行目です。");
    EXPECT_EQ(atChoice.choiceActive, 1);

    // Loading a save at a choice puts the choice back up without keeping it again: slot 94
    // still holds the game before the load.
    ASSERT_TRUE(app.SaveData(12));
    dir.WriteHostFile("Save/data094.sav", "before the load");
    ASSERT_TRUE(app.LoadSlot(12, 0));
    EXPECT_TRUE(app.GetSptCtrl()->IsSelecting());
    EXPECT_TRUE(testsupport::ReadFile(SlotPath(kuv::SAVE_SLOT_PREV_CHOICE).c_str()) == "before the load")
        << "slot 94 was written again by the load";

    // A return to the title keeps the game in slot 92 first.
    app.GetMainWnd()->SetConfirmReturn(false);
    app.GetMainWnd()->OnReturnTitle();
    kuv::SAVE_SLOT beforeTitle;
    ASSERT_TRUE(app.GetSaveSlots().Load(kuv::SAVE_SLOT_RETURN_TITLE, beforeTitle));
    EXPECT_EQ(beforeTitle.comment.rfind("－タイトルに戻る前のデータ－\n", 0), 0u);

    // An automatic save that cannot be written is only logged.
    dir.WriteHostFile("Save/data095.sav/blocker", "");
    app.EnableMenu(kuv::CMD_SAVE, 0);
    platform.window->messageBoxes.clear();
    app.AutoSave(kuv::SAVE_SLOT_EXIT, "x");
    EXPECT_TRUE(platform.window->messageBoxes.empty());

    // While saving is disabled, nothing is written.
    app.EnableMenu(kuv::CMD_SAVE, kuv::CKuvApp::kMenuGrayed);
    app.AutoSave(7, "x");
    EXPECT_FALSE(app.GetSaveSlots().SaveFileExists(7));
}

TEST_F(KuvAppSaveTest, ExitKeepsTheGameInSlot95WithTheMessage)
{
    RunToWait();
    ClickOn();
    app.ExitInstance();
    kuv::SAVE_SLOT atExit;
    ASSERT_TRUE(app.GetSaveSlots().Load(kuv::SAVE_SLOT_EXIT, atExit));
    EXPECT_EQ(atExit.comment, "－前回終了時のデータ－\nミオ：二行目です。");
}

TEST_F(KuvAppSaveTest, OnlySoundsThatLoopedOnOutsideTheVoiceChannelComeBack)
{
    RunToWait();
    kuv::SAVE_SLOT save;
    ASSERT_TRUE(app.MakeSaveData(nullptr, save));
    struct Case {
        uint8_t channel, slot, looping, playing;
        bool back;
    };
    const Case cases[] = {
        {1, 0, 1, 1, true},    // music playing in a loop
        {2, 1, 1, 1, true},    // a looping effect too
        {2, 2, 0, 1, false},   // a one-shot effect
        {3, 0, 1, 1, false},   // a voice, even a looping one
        {1, 3, 1, 0, false},   // music that had stopped
    };
    save.sounds.clear();
    for (const Case& c : cases) save.sounds.push_back({c.slot, c.looping, c.playing, c.channel, "SE_CHIME.ogg", "", ""});
    dir.WriteHostFile("Save/data006.sav", kuv::BuildSaveSlotFile(save));
    ASSERT_TRUE(app.LoadSlot(6, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + ":" + std::to_string(c.slot));
        const kuv::ISound* sound = app.GetSptCtrl()->GetSound().GetPack(c.channel)->Get(c.slot);
        EXPECT_EQ(sound != nullptr && sound->IsPlaying(), c.back);
    }
}

TEST_F(KuvAppSaveTest, ReturnsToTheTitleAndToTheExtrasStartTheirScriptOnAnEmptyScene)
{
    struct Case {
        int command;
        const char* message;
    };
    const Case cases[] = {
        {kuv::APP_CMD_RETURN_TITLE, "タイトルです。"},
        {kuv::APP_CMD_RETURN_EXTRAS, "おまけに戻ります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(app.StartScript("start", 0));
        RunToWait();
        ClickOn();
        ASSERT_GT(app.GetBackLog()->GetCount(), 0);
        app.SetMode(0, true);
        app.OnCommand(c.command);
        EXPECT_FALSE(app.GetMode(0));
        EXPECT_EQ(app.GetBackLog()->GetCount(), 0);
        EXPECT_EQ(app.GetSptCtrl()->GetGraphics().GetGraphic(1), nullptr);   // the scene was let go
        RunToWait();
        EXPECT_EQ(std::string(app.GetMainWnd()->GetMesWnd()->GetText().GetBuf()), c.message);
    }
}

}  // namespace
