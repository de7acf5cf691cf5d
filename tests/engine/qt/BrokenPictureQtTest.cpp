// A picture file that does not decode is named to the player in a message box of the program's Qt
// window, not only in the log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QMessageBox>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/data/FileCtrl.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

TEST(BrokenPictureQtTest, APictureThatDoesNotDecodeIsNamedInAMessageBoxOfTheWindow)
{
    testsupport::QtGameFolder game("BrokenPicture");
    testsupport::TempDir& dir = game.dir;
    testsupport::LogCapture log;
    dir.WriteHostFile("GRP1/BROKEN.png", "this is no picture at all, only some words");
    dir.WriteHostFile("SNR/start.txt", "[start]\r\nBG \"BROKEN\"\r\nCLK 0\r\n");
    std::vector<std::string> boxes;
    plat::SetMessageBoxHookForTesting([&boxes](QMessageBox& box) {
        boxes.push_back(box.text().toStdString());
        return QMessageBox::Ok;
    });

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);
    for (int pass = 0; pass < 10 && app.OnIdle(0) != 0; ++pass) {
    }

    ASSERT_FALSE(boxes.empty()) << "no message box; log: " << ::testing::PrintToString(log.lines);
    bool named = false;
    for (const std::string& text : boxes) named = named || text.find("BROKEN.png") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(boxes);

    app.ExitInstance();
    app.SetPlatform(nullptr);
    plat::SetMessageBoxHookForTesting(nullptr);
    org::g_Input.ReleaseAllKeys();
}

}  // namespace
