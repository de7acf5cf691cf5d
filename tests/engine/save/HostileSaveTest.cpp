// Save files made to harm the game: counts the engine never writes (a frame stack far deeper than
// the script control allows), names of files outside the game folder, and what a kill leaves of a
// quick save half-way through its rotation. Each is refused or put right before the game uses it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/save/SaveSlotFile.h"
#include "engine/save/SaveSlots.h"
#include "engine/script/SptFrame.h"
#include "tests/engine/save/FrameBlockBytes.h"
#include "tests/support/TempDir.h"

namespace kuv {
namespace {

namespace fs = std::filesystem;

using savetest::FrameBlock;
using savetest::PutU32;

// A slot that names a file of every kind a save carries, each inside the game folder.
SAVE_SLOT SceneSlot()
{
    SAVE_SLOT slot;
    slot.hasBlock[SAVE_BLOCK_THUMBNAIL] = false;
    slot.backlog = {{"line", "mio_001.ogg"}};
    slot.locals = {std::string("\x05\x00", 2)};
    SAVE_IMAGE image;
    image.slot = 0;
    image.fileName = "BG_SKY.png";
    slot.images = {image};
    slot.hasPosition = true;
    slot.position.frameBlock = FrameBlock(1);
    slot.hasChoice = true;
    slot.choiceGraphic = "選択肢.png";
    slot.choiceButtons = {{0, 10, 20, 1, "yes"}};
    SAVE_SOUND music;
    music.channel = 1;
    music.file = "BGM_SKY_A.ogg";
    SAVE_SOUND twoPart;
    twoPart.channel = 1;
    twoPart.slot = 1;
    twoPart.intro = "intro.ogg";
    twoPart.loop = "loop.ogg";
    slot.sounds = {music, twoPart};
    return slot;
}

bool Parses(const SAVE_SLOT& slot)
{
    const std::string file = BuildSaveSlotFile(slot);
    SAVE_SLOT out;
    return ParseSaveSlotFile(file.data(), file.size(), out);
}

// Where each kind of name sits in a slot.
const std::vector<std::pair<const char*, std::function<void(SAVE_SLOT&, const std::string&)>>> kNamePlaces = {
    {"script", [](SAVE_SLOT& s, const std::string& n) { s.position.frameBlock = FrameBlock(1, n); }},
    {"picture", [](SAVE_SLOT& s, const std::string& n) { s.images[0].fileName = n; }},
    {"button image", [](SAVE_SLOT& s, const std::string& n) { s.choiceGraphic = n; }},
    {"sound", [](SAVE_SLOT& s, const std::string& n) { s.sounds[0].file = n; }},
    {"intro", [](SAVE_SLOT& s, const std::string& n) { s.sounds[1].intro = n; }},
    {"loop", [](SAVE_SLOT& s, const std::string& n) { s.sounds[1].loop = n; }},
    {"voice", [](SAVE_SLOT& s, const std::string& n) { s.backlog[0].voice = n; }},
    {"voice of the shown text", [](SAVE_SLOT& s, const std::string& n) { s.position.text = "ミオ(" + n + ")：はい"; }},
};

TEST(HostileSaveTest, EveryNameASaveCarriesStaysInTheGameFolder)
{
    ASSERT_TRUE(Parses(SceneSlot()));
    const char* const outside[] = {
        "/etc/passwd",       "\\etc\\passwd", "..\\..\\..\\etc\\passwd", "../x.txt",    "SNR\\..\\..\\x",
        "SNR/../../x",       "..",            "SNR\\..",                 "C:\\x.txt",   "c:x.txt",
        "SNR\\\\..\\x",
    };
    // Names that look odd but cannot leave the folder.
    const char* const inside[] = {"SNR\\start", "a..b", "...", "..x", "x..", "GRP1/BG_SKY.png", "ソ.ogg"};
    for (const auto& [place, put] : kNamePlaces) {
        for (const char* name : outside) {
            SAVE_SLOT slot = SceneSlot();
            put(slot, name);
            EXPECT_FALSE(Parses(slot)) << place << " " << name;
        }
        for (const char* name : inside) {
            SAVE_SLOT slot = SceneSlot();
            put(slot, name);
            EXPECT_TRUE(Parses(slot)) << place << " " << name;
        }
    }
    // A script name is never empty; the other names are empty for "none".
    SAVE_SLOT noScript = SceneSlot();
    noScript.position.frameBlock = FrameBlock(1, "");
    EXPECT_FALSE(Parses(noScript));
    SAVE_SLOT noChoiceImage = SceneSlot();
    noChoiceImage.choiceGraphic.clear();
    EXPECT_TRUE(Parses(noChoiceImage));
    // The name is checked as the engine opens it, up to its first zero byte.
    SAVE_SLOT cut = SceneSlot();
    cut.images[0].fileName = std::string("..\0BG_SKY.png", 13);
    EXPECT_FALSE(Parses(cut));
}

TEST(HostileSaveTest, CountsTheEngineNeverWritesAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(SAVE_SLOT&)> change;
        bool parses;
    };
    const Case cases[] = {
        {"256 frames, the deepest stack", [](SAVE_SLOT& s) { s.position.frameBlock = FrameBlock(kMaxSptFrames); }, true},
        {"257 frames", [](SAVE_SLOT& s) { s.position.frameBlock = FrameBlock(kMaxSptFrames + 1); }, false},
        {"300000 frames of glo", [](SAVE_SLOT& s) { s.position.frameBlock = FrameBlock(300000, "glo"); }, false},
        {"no frame", [](SAVE_SLOT& s) { s.position.frameBlock = FrameBlock(0); }, false},
        {"two chunks of locals", [](SAVE_SLOT& s) { s.locals.push_back(std::string("\x01\x00", 2)); }, false},
        {"locals for every variable", [](SAVE_SLOT& s) { s.locals = {std::string(2 * 32768, '\0')}; }, true},
        {"one local more", [](SAVE_SLOT& s) { s.locals = {std::string(2 * 32768 + 2, '\0')}; }, false},
        {"an image slot twice", [](SAVE_SLOT& s) { s.images.push_back(s.images[0]); }, false},
        {"a button index twice", [](SAVE_SLOT& s) { s.choiceButtons.push_back(s.choiceButtons[0]); }, false},
        {"a sound number of a channel twice", [](SAVE_SLOT& s) { s.sounds[1].slot = s.sounds[0].slot; }, false},
        {"the same number on another channel", [](SAVE_SLOT& s) { s.sounds[1].slot = 0; s.sounds[1].channel = 2; }, true},
        {"sound channel 4", [](SAVE_SLOT& s) { s.sounds[0].channel = 4; }, false},
    };
    for (const Case& c : cases) {
        SAVE_SLOT slot = SceneSlot();
        c.change(slot);
        EXPECT_EQ(Parses(slot), c.parses) << c.what;
    }
}

// ---- what a kill leaves of a quick save ----

std::string HostSlot(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "Save/data%03d.sav", slot);
    return name;
}

// The files of the folder "Save" by name, with their contents.
std::map<std::string, std::string> SaveFolder(const testsupport::TempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.HostOf("Save"))) {
        const std::string name = entry.path().filename();
        files[name] = dir.ReadHostFile("Save/" + name);
    }
    return files;
}

// The rotation's steps on disk, one after the other, as CSaveSlots::RotateQuickSaves takes them;
// a kill after step k leaves the folder as the first k steps made it.
std::vector<std::function<void(const testsupport::TempDir&)>> RotationSteps(const std::string& fresh)
{
    std::vector<std::function<void(const testsupport::TempDir&)>> steps;
    // The new save is written to a temporary file first, which the atomic write renames.
    steps.push_back([fresh](const testsupport::TempDir& dir) { dir.WriteHostFile("Save/.kuvtmp-AbC123", fresh.substr(0, 40)); });
    steps.push_back([fresh](const testsupport::TempDir& dir) {
        fs::remove(dir.HostOf("Save/.kuvtmp-AbC123"));
        dir.WriteHostFile("Save/data080.sav.new", fresh);
    });
    steps.push_back([](const testsupport::TempDir& dir) { fs::remove(dir.HostOf(HostSlot(87))); });
    for (int slot = 86; slot >= 80; --slot) {
        steps.push_back([slot](const testsupport::TempDir& dir) {
            if (fs::exists(dir.HostOf(HostSlot(slot)))) fs::rename(dir.HostOf(HostSlot(slot)), dir.HostOf(HostSlot(slot + 1)));
        });
    }
    steps.push_back([](const testsupport::TempDir& dir) {
        fs::rename(dir.HostOf("Save/data080.sav.new"), dir.HostOf(HostSlot(80)));
    });
    return steps;
}

TEST(HostileSaveTest, AStartAfterAKillAtAnyStepOfTheQuickSaveRotationLosesNoSave)
{
    SAVE_SLOT newest;
    newest.hasBlock[SAVE_BLOCK_THUMBNAIL] = false;
    newest.title = "newest";
    const std::string fresh = BuildSaveSlotFile(newest);
    const auto steps = RotationSteps(fresh);

    struct Start {
        const char* what;
        std::vector<int> slots;                   // the quick slots before the quick save
        std::map<std::string, std::string> after;  // the folder once the rotation is complete
    };
    const Start starts[] = {
        {"all eight quick slots taken", {80, 81, 82, 83, 84, 85, 86, 87},
         {{"data080.sav", fresh}, {"data081.sav", "q80"}, {"data082.sav", "q81"}, {"data083.sav", "q82"},
          {"data084.sav", "q83"}, {"data085.sav", "q84"}, {"data086.sav", "q85"}, {"data087.sav", "q86"},
          {"data001.sav", "player"}}},
        {"the first quick save", {}, {{"data080.sav", fresh}, {"data001.sav", "player"}}},
    };
    for (const Start& start : starts) {
        for (size_t killedAfter = 0; killedAfter <= steps.size(); ++killedAfter) {
            SCOPED_TRACE(std::string(start.what) + ", killed after step " + std::to_string(killedAfter));
            testsupport::TempDir dir;
            dir.WriteHostFile(HostSlot(1), "player");
            for (int slot : start.slots) dir.WriteHostFile(HostSlot(slot), "q" + std::to_string(slot));
            for (size_t step = 0; step < killedAfter; ++step) steps[step](dir);

            EXPECT_TRUE(CSaveSlots(dir.Logical()).RecoverInterruptedWrites());
            // Killed before the new save was complete, the quick slots are as they were;
            // from then on the rotation is finished.
            std::map<std::string, std::string> expected;
            if (killedAfter <= 1) {
                expected["data001.sav"] = "player";
                for (int slot : start.slots) expected[HostSlot(slot).substr(5)] = "q" + std::to_string(slot);
            } else {
                expected = start.after;
            }
            EXPECT_EQ(SaveFolder(dir), expected);
        }
    }
}

TEST(HostileSaveTest, ALeftOverNewSaveIsPlacedBelowTheFirstFreeQuickSlotOnly)
{
    SAVE_SLOT newest;
    newest.hasBlock[SAVE_BLOCK_THUMBNAIL] = false;
    const std::string fresh = BuildSaveSlotFile(newest);
    testsupport::TempDir dir;
    // Slot 83 free: only 80-82 move up; 84-87 stay.
    for (int slot : {80, 81, 82, 84, 85, 86, 87}) dir.WriteHostFile(HostSlot(slot), "q" + std::to_string(slot));
    dir.WriteHostFile("Save/data080.sav.new", fresh);
    ASSERT_TRUE(CSaveSlots(dir.Logical()).RecoverInterruptedWrites());
    const std::map<std::string, std::string> expected = {
        {"data080.sav", fresh}, {"data081.sav", "q80"}, {"data082.sav", "q81"}, {"data083.sav", "q82"},
        {"data084.sav", "q84"}, {"data085.sav", "q85"}, {"data086.sav", "q86"}, {"data087.sav", "q87"}};
    EXPECT_EQ(SaveFolder(dir), expected);
}

TEST(HostileSaveTest, ALeftOverFileThatIsNoSaveMovesNothing)
{
    testsupport::TempDir dir;
    for (int slot = 80; slot <= 87; ++slot) dir.WriteHostFile(HostSlot(slot), "q" + std::to_string(slot));
    dir.WriteHostFile("Save/data080.sav.new", "not a save");
    // A folder that happens to carry the temporary prefix is nothing a write left.
    dir.WriteHostFile("Save/.kuvtmp-folder/keep", "kept");
    CSaveSlots(dir.Logical()).RecoverInterruptedWrites();
    std::map<std::string, std::string> expected;
    for (int slot = 80; slot <= 87; ++slot) expected[HostSlot(slot).substr(5)] = "q" + std::to_string(slot);
    expected[".kuvtmp-folder"] = "";
    EXPECT_EQ(SaveFolder(dir), expected);
    EXPECT_EQ(dir.ReadHostFile("Save/.kuvtmp-folder/keep"), "kept");
}

}  // namespace
}  // namespace kuv
