// Save slots made to harm the running game: a frame stack far deeper than a game can grow, and
// script or picture names of files outside the game folder. The load is refused whole with the
// damaged-slot message, the game in progress goes on as it was, and no file outside the game
// folder is touched (inotify watches the folders that must stay untouched). And a start after a
// quick save that a kill cut short finds the newest save in slot 80.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/save/SaveSlotFile.h"
#include "engine/save/SaveSlots.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/save/FrameBlockBytes.h"

namespace {

// Counts every access inotify reports for the entries of one folder and the folder itself
// (opened, read or listed) from its construction on.
class AccessWatch {
public:
    explicit AccessWatch(const std::string& hostFolder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0) m_ok = inotify_add_watch(m_fd, hostFolder.c_str(), IN_OPEN | IN_ACCESS) >= 0;
    }
    ~AccessWatch()
    {
        if (m_fd >= 0) close(m_fd);
    }
    AccessWatch(const AccessWatch&) = delete;
    AccessWatch& operator=(const AccessWatch&) = delete;

    bool Ok() const { return m_ok; }
    // The names accessed since the last call ("." for the folder itself). Events are queued when
    // the access happens, so nothing is missed by reading them afterwards.
    std::vector<std::string> Accessed()
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                names.push_back(event->len > 0 ? std::string(event->name) : std::string("."));
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd;
    bool m_ok = false;
};

using savetest::FrameBlock;
using savetest::PutU32;

class KuvAppHostileSaveTest : public testsupport::KuvAppSampleTest {
protected:
    void SetUp() override
    {
        KuvAppSampleTest::SetUp();
        app.GetConfig().effectSpeed = 0;
        app.GetConfig().messageSpeed = 0;
        app.GetConfig().messageNoWait = 1;
        ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
        ASSERT_TRUE(app.SaveData(4));
        ASSERT_TRUE(app.GetSaveSlots().Load(4, good));
        ASSERT_EQ(good.images.size(), 1u);
        ASSERT_TRUE(good.hasPosition);
    }
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd +
               "BG \"BG_SKY\"\r\nGrpDraw 0, 0\r\n一行目です。\r\n二行目です。\r\nCLK 0\r\n";
    }

    std::string Shown() { return app.GetMainWnd()->GetMesWnd()->GetText().GetBuf(); }
    std::string NowFrame()
    {
        const kuv::SPT_FRAME* frame = app.GetSptCtrl()->GetNowFrame();
        return frame != nullptr ? std::string(frame->name.GetBuf()) + "@" + std::to_string(frame->resumeOffset) : "";
    }
    // Loads slot 5 holding save; what the player is told.
    std::vector<std::string> LoadRefused(const kuv::SAVE_SLOT& save)
    {
        EXPECT_TRUE(app.GetSaveSlots().WriteFile(5, kuv::BuildSaveSlotFile(save)));
        platform.window->messageBoxes.clear();
        EXPECT_FALSE(app.LoadSlot(5, 0));
        std::vector<std::string> told;
        for (const auto& box : platform.window->messageBoxes) told.push_back(box.text);
        return told;
    }

    kuv::SAVE_SLOT good;   // the game as it stands at its first line
};

const char kDamagedSlot[] = "」を読み込めませんでした。";

TEST_F(KuvAppHostileSaveTest, ASaveNamingFilesOutsideTheGameIsRefusedAndNothingThereIsOpened)
{
    // A script and a picture outside the game folder, in a folder beside it.
    testsupport::TempDir outside;
    outside.WriteHostFile("secret.txt", "[start]\r\n秘密の行です。\r\nCLK 0\r\n");
    outside.WriteHostFile("secret.png", testsupport::ReadFile(dir.HostOf("GRP1/BG_SKY.png").c_str()));
    const std::string besideName = outside.HostPath().substr(outside.HostPath().rfind('/') + 1);
    const std::vector<std::string> names = {
        outside.Logical() + "\\secret",                      // absolute, logical
        outside.HostPath() + "/secret.txt",                  // absolute, host
        outside.HostPath() + "/secret.png",
        "..\\" + besideName + "\\secret",                    // up from the game folder
        "..\\..\\" + besideName + "\\secret",                // up from a search folder
        "SNR\\..\\..\\" + besideName + "\\secret",
        "../../" + besideName + "/secret.png",
        "/etc/passwd",
        "..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd",
        "C:\\secret",
    };
    const std::vector<std::pair<const char*, std::function<void(kuv::SAVE_SLOT&, const std::string&)>>> places = {
        {"script", [](kuv::SAVE_SLOT& s, const std::string& n) { s.position.frameBlock = FrameBlock(1, n); }},
        {"picture", [](kuv::SAVE_SLOT& s, const std::string& n) { s.images[0].fileName = n; }},
    };
    AccessWatch watch(outside.HostPath());
    ASSERT_TRUE(watch.Ok());
    const std::string shown = Shown();
    const std::string frame = NowFrame();
    const int32_t backlog = app.GetBackLog()->GetCount();
    for (const auto& [place, put] : places) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(place) + " " + name);
            kuv::SAVE_SLOT save = good;
            put(save, name);
            const std::vector<std::string> told = LoadRefused(save);
            EXPECT_EQ(watch.Accessed(), std::vector<std::string>());
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(kDamagedSlot), std::string::npos) << told[0];
            EXPECT_EQ(Shown(), shown);
            EXPECT_EQ(NowFrame(), frame);
            EXPECT_EQ(app.GetBackLog()->GetCount(), backlog);
        }
    }
    // The same slot with the names it was saved with still loads.
    EXPECT_TRUE(app.LoadSlot(4, 0));
}

TEST_F(KuvAppHostileSaveTest, AFrameStackDeeperThanAGameCanGrowIsRefusedAtOnceAndTheGameGoesOn)
{
    AccessWatch scripts(dir.HostOf("SNR"));
    ASSERT_TRUE(scripts.Ok());
    for (uint32_t frames : {static_cast<uint32_t>(kuv::CSptCtrl::kMaxFrames) + 1, 300000u}) {
        SCOPED_TRACE(frames);
        kuv::SAVE_SLOT save = good;
        save.position.frameBlock = FrameBlock(frames, "glo");
        const auto started = std::chrono::steady_clock::now();
        const std::vector<std::string> told = LoadRefused(save);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        RecordProperty("refused_" + std::to_string(frames) + "_frames_ms", static_cast<int>(took.count()));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(kDamagedSlot), std::string::npos) << told[0];
        // Refused on the count: not one script was read for it.
        EXPECT_EQ(scripts.Accessed(), std::vector<std::string>());
        EXPECT_EQ(app.GetSptCtrl()->GetFrameCount(), 1);
    }
    // The game goes on from where it stood.
    EXPECT_EQ(Shown(), "一行目です。");
    Click();
    ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait() && Shown() == "二行目です。"; }));
}

// A kill between dropping slot 87 and renaming the new file left the newest quick save only
// under its temporary name, beside a temporary file of an atomic write.
class KuvAppInterruptedQuickSaveTest : public testsupport::KuvAppSampleTest {
protected:
    void WriteGameFiles() override
    {
        KuvAppSampleTest::WriteGameFiles();
        kuv::SAVE_SLOT newest;
        newest.hasBlock[kuv::SAVE_BLOCK_THUMBNAIL] = false;
        newest.title = "newest";
        fresh = kuv::BuildSaveSlotFile(newest);
        dir.WriteHostFile("Save/data080.sav.new", fresh);
        for (int slot = 81; slot <= 86; ++slot) dir.WriteHostFile("Save/data0" + std::to_string(slot) + ".sav", "q" + std::to_string(slot - 1));
        dir.WriteHostFile("Save/.kuvtmp-x1Y2z3", "half a save");
    }
    std::string fresh;
};

TEST_F(KuvAppInterruptedQuickSaveTest, AStartFinishesTheRotation)
{
    EXPECT_TRUE(dir.ReadHostFile("Save/data080.sav") == fresh) << "slot 80 is not the newest save";
    for (int slot = 81; slot <= 86; ++slot) {
        EXPECT_EQ(dir.ReadHostFile("Save/data0" + std::to_string(slot) + ".sav"), "q" + std::to_string(slot - 1));
    }
    for (const char* left : {"Save/data080.sav.new", "Save/.kuvtmp-x1Y2z3"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.HostOf(left))) << left;
    }
}

}  // namespace
