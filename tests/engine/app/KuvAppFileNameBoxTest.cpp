// Every box that names a file names it as the player's system writes it: relative to the game
// folder, '/' between names. The engine's logical names carry the folder's root and '\', which
// the Japanese fonts draw as a yen sign. Each case is a game folder of its own, started on the
// fake desktop, and the boxes it showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/app/KuvApp.h"
#include "engine/screens/GmHost.h"
#include "engine/data/FileCtrl.h"
#include "platform/TextCodec.h"
#include "tests/engine/SampleGameFiles.h"

namespace {

using testsupport::ReadFile;
using testsupport::SampleGameFile;

// A game folder with the picture and sound libraries, a strings file and the given start script.
struct Game {
    explicit Game(const std::string& startScript)
    {
        kuv::CFileCtrl::ResetForTesting();
        app.SetPlatform(&platform);
        dir.WriteHostFile("Kuv.inf", "[system]\r\nTitle=テスト\r\nbrand=brand\r\ncode name=code\r\nwindow_w=800\r\n"
                                     "window_h=600\r\nGraphicDecodeDLL=System\\Graphic.dll\r\n"
                                     "SoundDLL=System\\Sound.dll\r\nStrFile=strings.txt\r\n");
        dir.WriteHostFile("strings.txt", "[String]\r\nERR_FILE_PLAY=ファイルの再生に失敗しました。\r\n");
        dir.WriteHostFile("System/Graphic.so", ReadFile(KUV_GRAPHIC_LIB_PATH));
        dir.WriteHostFile("System/Sound.so", SampleGameFile("System/Sound.so"));
        dir.WriteHostFile("SNR/start.txt", startScript);
    }
    ~Game() { kuv::CFileCtrl::ResetForTesting(); }
    // Idle passes until the loop may block.
    void RunIdle()
    {
        for (int i = 0; i < 200 && app.OnIdle(0) != 0; ++i) {
        }
    }

    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inFolder{dir.HostPath()};
    testsupport::FakeAppPlatform platform{dir};
    kuv::CKuvApp app;
};

// A box's text as the player reads it, for failure reports.
std::string Utf8(const std::string& cp932)
{
    std::string text;
    return plat::Cp932ToUtf8(cp932, text) ? text : cp932;
}

struct Case {
    const char* what;
    const char* startScript;
    std::function<void(Game&)> before;   // changes to the game folder before the start
    std::function<void(Game&)> play;     // what the player does once the game runs
    std::vector<std::string> told;       // a part of the boxes, in order of showing
    bool needsMovies = false;
};

// The quick load once the start script has enabled loading.
void QuickLoad(Game& game)
{
    game.RunIdle();
    game.app.GetConfig().dlgQuickLoad = 0;
    game.app.OnCommand(kuv::APP_CMD_QUICK_LOAD);
    for (int i = 0; i < 10 && game.app.HasDeferredCommands(); ++i) game.app.OnIdle(0);
}

const char kSaveAndLoad[] = "[start]\r\nEnableMenu 3, 1\r\nEnableMenu 4, 1\r\n一行目\r\nCLK 0\r\n";

TEST(KuvAppFileNameBoxTest, EveryBoxNamesItsFileAsThePlayersSystemWritesIt)
{
    const Case cases[] = {
        {"a start without the picture library", "[start]\r\nCLK 0\r\n",
         [](Game& game) { std::filesystem::remove(game.dir.HostOf("System/Graphic.so")); }, nullptr,
         {"System/Graphic.dllのロードに失敗しました。"}},
        {"a Kuv.inf with an empty picture library name", "[start]\r\nCLK 0\r\n",
         [](Game& game) {
             std::string inf = game.dir.ReadHostFile("Kuv.inf");
             const std::string named = "GraphicDecodeDLL=System\\Graphic.dll";
             inf.replace(inf.find(named), named.size(), "GraphicDecodeDLL=");
             game.dir.WriteHostFile("Kuv.inf", inf);
         },
         nullptr, {"のロードに失敗しました。"}},
        {"a start without Kuv.inf", "[start]\r\nCLK 0\r\n",
         [](Game& game) { std::filesystem::remove(game.dir.HostOf("Kuv.inf")); }, nullptr,
         {"システム情報のロードに失敗しました。\nKuv.inf"}},
        {"F7 on an unreadable quick save", kSaveAndLoad,
         [](Game& game) { game.dir.WriteHostFile("Save/data080.sav", "not a save"); }, QuickLoad,
         {"「Save/data080.sav」を読み込めませんでした。"}},
        {"F7 on a quick save whose script has gone", kSaveAndLoad, nullptr,
         [](Game& game) {
             game.RunIdle();
             game.app.GetConfig().dlgQuickSave = 0;
             game.app.OnCommand(kuv::APP_CMD_QUICK_SAVE);
             std::filesystem::remove(game.dir.HostOf("SNR/start.txt"));
             QuickLoad(game);
         },
         {"「Save/data080.sav」のスクリプトを読み込めませんでした。"}},
        {"progress not saved", "[start]\r\n@G2=5\r\nCLK 0\r\n",
         [](Game& game) { game.dir.WriteHostFile("Save/sys.sav", std::string("\x0a\0\0\0garbage", 11)); },
         [](Game& game) { game.RunIdle(); },
         {"「Save/sys.sav」を読み込めなかったため、進行状況を保存できません。"}},
        {"a sound the script names in a folder", "[start]\r\nSE_P 1, \"SE\\none.ogg\", 0, 0\r\nCLK 0\r\n", nullptr,
         [](Game& game) { game.RunIdle(); }, {"ファイルの再生に失敗しました。\nSE/none.ogg\n"}},
        {"a voice named in a folder", "[start]\r\nミオ(VOICE1\\none.ogg)：声のある行\r\nCLK 0\r\n", nullptr,
         [](Game& game) { game.RunIdle(); }, {"err play voice = VOICE1/none.ogg"}},
        {"a picture that does not decode", "[start]\r\nBG \"GRP1\\BROKEN\"\r\nCLK 0\r\n",
         [](Game& game) { game.dir.WriteHostFile("GRP1/BROKEN.png", "not a picture"); },
         [](Game& game) { game.RunIdle(); }, {"「GRP1/BROKEN.png」は画像として読み込めませんでした。"}},
        {"a movie without the movie library", "[start]\r\nPlayMovie 0, 0, 800, 600, \"MOV\\op.mpg\"\r\nCLK 0\r\n",
         [](Game& game) { game.dir.WriteHostFile("MOV/op.mpg", "not looked into"); },
         [](Game& game) { game.RunIdle(); },
         {"System/DirectShow.dllのロードに失敗しました。", "「MOV/op.mpg」の再生に失敗しました。"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsMovies && !IsVideoEnabled()) continue;
        std::vector<std::string> boxes;
        std::string root;
        std::string hostRoot;
        {
            Game game(c.startScript);
            root = game.dir.Logical();
            hostRoot = game.dir.HostPath();
            if (c.before) c.before(game);
            const bool started = game.app.InitInstance();
            if (c.play) {
                ASSERT_TRUE(started);
                c.play(game);
            }
            if (game.platform.window != nullptr) {
                for (const auto& box : game.platform.window->messageBoxes) boxes.push_back(box.text);
            }
            game.app.ExitInstance();
            boxes.insert(boxes.end(), game.platform.messages.begin(), game.platform.messages.end());
        }
        // The expected parts, in order.
        size_t at = 0;
        for (const std::string& part : c.told) {
            while (at < boxes.size() && boxes[at].find(part) == std::string::npos) ++at;
            EXPECT_LT(at, boxes.size()) << "no box shows: " << Utf8(part);
            ++at;
        }
        for (const std::string& box : boxes) {
            std::string shown;
            ASSERT_TRUE(plat::Cp932ToUtf8(box, shown));
            EXPECT_EQ(box.find(root), std::string::npos) << shown;
            EXPECT_EQ(shown.find(hostRoot), std::string::npos) << shown;
            EXPECT_EQ(shown.find('\\'), std::string::npos) << shown;
        }
    }
}

}  // namespace
