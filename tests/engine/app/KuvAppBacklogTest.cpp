// The application and the backlog screen over the sample game's pictures: the main window's wheel
// and Page Up open it through the screen stack with the application's own host, and scrolling past
// the newest line closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainWnd.h"
#include "engine/screens/GmLogB.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

class KuvAppBacklogTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.GetConfig().effectSpeed = 0;
        ASSERT_TRUE(app.OpenMesWnd());
        app.AddBacklog("ミオ：一行目");
        app.AddBacklog("二行目");
        // The program's screens talk to the global application; this one to the test's.
        app.SetGamenFactory([this](int index) -> std::unique_ptr<kuv::CGmBase> {
            if (index != kuv::GM_LOG) return nullptr;
            return std::make_unique<kuv::CGmLogB>(&host);
        });
    }
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "CLK 0\r\n";
    }
    void WriteGameFiles() override { testsupport::WriteSamplePictures(dir); }

    kuv::CKuvAppGmHost host{app};
    kuv::CGmLogB* Backlog() const { return dynamic_cast<kuv::CGmLogB*>(app.GetTopGamen()); }
};

TEST_F(KuvAppBacklogTest, WheelOpensTheBacklogAndTurningBackPastTheEndClosesIt)
{
    app.GetMainWnd()->OnMouseWheel(120, 10, 10, 0);
    ASSERT_EQ(app.GetGamenCount(), 1);
    ASSERT_NE(Backlog(), nullptr);
    EXPECT_TRUE(Backlog()->IsActive());
    EXPECT_EQ(Backlog()->GetLineCount(), 2);
    EXPECT_EQ(Backlog()->GetCursor(), 1);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_GAMEN));

    // Two short lines fit the view: the first turn towards the player closes.
    app.GetMainWnd()->OnMouseWheel(-120, 10, 10, 0);
    for (int i = 0; i < 10 && app.GetGamenCount() > 0; ++i) app.OnIdle(0);
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_GAMEN));
}

TEST_F(KuvAppBacklogTest, PageUpOpensTheBacklogAndEscapeClosesIt)
{
    app.GetMainWnd()->OnKey(0x21, true, false);
    app.GetMainWnd()->OnKey(0x21, false, false);
    ASSERT_NE(Backlog(), nullptr);
    app.GetMainWnd()->OnKey(VK_ESCAPE, true, false);
    app.GetMainWnd()->OnKey(VK_ESCAPE, false, false);
    for (int i = 0; i < 10 && app.GetGamenCount() > 0; ++i) app.OnIdle(0);
    EXPECT_EQ(app.GetGamenCount(), 0);
}

}  // namespace
