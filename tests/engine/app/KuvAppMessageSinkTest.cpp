// Messages of the code below the application reach the player as the application's message
// boxes from start-up to exit.
#include <gtest/gtest.h>

#include <string>

#include "engine/Messages.h"
#include "engine/app/KuvApp.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

class KuvAppMessageSinkTest : public testsupport::KuvAppRunningTest {
protected:
    std::string StartScript() const override { return "[start]\r\nBG \"BROKEN\"\r\nCLK 0\r\n"; }
    void WriteGameFiles() override { dir.WriteHostFile("GRP1/BROKEN.png", "not a picture at all"); }
};

TEST_F(KuvAppMessageSinkTest, APictureThatCannotBeDecodedIsNamedInAMessageBox)
{
    for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
    }
    bool named = false;
    for (const auto& box : platform.window->messageBoxes) named = named || box.text.find("BROKEN.png") != std::string::npos;
    EXPECT_TRUE(named);
    app.ExitInstance();
    EXPECT_EQ(kuv::GetMessageSink(), nullptr);   // nothing left pointing at the application
}

}  // namespace
