// A picture the script asks for and cannot have is named to the player in one message box of the
// program's Qt window - as a game-relative name with '/', never the engine's internal "\..." form -
// followed only by the script's error. The same for the message window's mask.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>


#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/data/FileCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/RecordedBoxes.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

struct PictureCase {
    const char* name;
    const char* script;
    const char* firstBox;      // UTF-8
    bool messageWindowParts;   // the sample game's message-window pictures, without the mask
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kSetMesWnd = "[start]\r\nSetMesWnd 0, 420, \"メッセウィンドウ\", \"メッセスキップ\"\r\nCLK 0\r\n";

// Without a strings file a key is shown as itself.
const PictureCase kCases[] = {
    {"DoesNotDecode", "[start]\r\nBG \"BROKEN\"\r\nCLK 0\r\n", u8"「GRP1/BROKEN.png」は画像として読み込めませんでした。",
     false},
    {"Missing", "[start]\r\nBG \"NOWHERE\"\r\nCLK 0\r\n", u8"「NOWHERE」が見つかりません。", false},
    {"MessageWindowPicture", kSetMesWnd, u8"「メッセウィンドウ.png」が見つかりません。", false},
    {"MessageWindowMask", kSetMesWnd, u8"「メッセマスク.bmp」を読み込めませんでした。", true},
};

void CopyMessageWindowParts(const testsupport::TempDir& dir)
{
    namespace fs = std::filesystem;
    const std::string prefix = u8"メッセ";
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KUV_SAMPLE_GAME_DIR) / "GRP1")) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || name == u8"メッセマスク.bmp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        dir.WriteHostFile("GRP1/" + name, bytes.str());
    }
}

class BrokenPictureQtTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BrokenPictureQtTest, OneBoxNamesThePictureThenTheScriptError)
{
    testsupport::QtGameFolder game("BrokenPicture");
    testsupport::TempDir& dir = game.dir;
    testsupport::LogCapture log;
    dir.WriteHostFile("GRP1/BROKEN.png", "this is no picture at all, only some words");
    dir.WriteHostFile("SNR/start.txt", GetParam().script);
    if (GetParam().messageWindowParts) CopyMessageWindowParts(dir);
    testsupport::RecordedBoxes boxes;

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);
    for (int pass = 0; pass < 10 && app.OnIdle(0) != 0; ++pass) {
    }

    const std::vector<std::string> expected = {GetParam().firstBox, "ERR_RUN_SPT_CMD"};
    EXPECT_EQ(boxes.texts, expected) << "log: " << ::testing::PrintToString(log.lines);

    app.ExitInstance();
    app.SetPlatform(nullptr);
    org::g_Input.ReleaseAllKeys();
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPictureQtTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
