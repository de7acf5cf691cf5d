// A game installed without a data source keeps its pictures in the game folder's "GRP" folder,
// loose or packed as "GRP.dat": the start script's pictures reach the program's Qt window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/RecordedBoxes.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ArchiveWriter.h"

namespace {

TEST(GameFolderPicturesQtTest, PicturesInTheGameFoldersGrpFolderAreShown)
{
    testsupport::QtGameFolder game("GrpFolder");
    testsupport::TempDir& dir = game.dir;
    testsupport::LogCapture log;
    // Left half red, loose in GRP; right half green, packed in GRP.dat.
    dir.WriteHostFile("GRP/LEFT_HALF.png", imgtest::MakePng(400, 600, [](int32_t, int32_t) {
                          return imgtest::Px{0, 0, 200, 255};
                      }));
    testsupport::ArchiveWriter archive;
    archive.Add("RIGHT_HALF.png", imgtest::MakePng(400, 600, [](int32_t, int32_t) {
                    return imgtest::Px{0, 200, 0, 255};
                }));
    ASSERT_TRUE(archive.WriteTo(dir.HostOf("GRP.dat")));
    dir.WriteHostFile("SNR/start.txt", "[start]\r\nGrpLoad 0, 0, 0, \"LEFT_HALF\"\r\n"
                                       "GrpLoad 1, 400, 0, \"RIGHT_HALF\"\r\nGrpDraw 0, 0, 1\r\nCLK 0\r\n");

    testsupport::RecordedBoxes boxes;   // a picture that cannot be found is named in a box

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);
    for (int pass = 0; pass < 10 && app.OnIdle(0) != 0; ++pass) {
    }
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK)) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);

    auto* gameWindow = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
    ASSERT_NE(gameWindow, nullptr);
    const QImage shown = gameWindow->Surface()->Picture();
    for (const QPoint at : {QPoint(10, 10), QPoint(399, 599)}) EXPECT_EQ(shown.pixel(at), qRgb(200, 0, 0));
    for (const QPoint at : {QPoint(400, 10), QPoint(799, 599)}) EXPECT_EQ(shown.pixel(at), qRgb(0, 200, 0));

    app.ExitInstance();
    app.SetPlatform(nullptr);
    org::g_Input.ReleaseAllKeys();
}

}  // namespace
