// The application and the extras screen over the sample game's pictures and scripts: the screen
// opens over the game on the gallery with the cells the game unlocked and closes by its back
// button; a scene chosen on the scene tab replays through the script "scean", which first asks for
// the protagonist and says whose eyes the scene is seen through, and the title brings the extras
// back on the scene tab afterwards: the replay's last picture fades into them with no title
// between, and they close onto the title beneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/screens/GmOmake.h"
#include "engine/screens/GmPlayerSel.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

// Places on the sample's extras screen (sample/art/OmakeArt.cpp).
constexpr int32_t kSceneTabX = 296, kSceneTabY = 62;
constexpr int32_t kFirstCellX = 150, kFirstCellY = 130;
constexpr int32_t kBackX = 647, kBackY = 522;
// The title's start button (sample/art/TitleArt.cpp) and the top of the message window
// (kSampleSetMesWnd).
constexpr int32_t kStartX = 400, kStartY = 320;
constexpr int32_t kMessageTop = 420;
// Places on the protagonist selection (sample/art/PlayerSelArt.cpp): inside Ken's half on the
// left (24-382), inside Mio's on the right (421-779), and the gap between them.
constexpr int32_t kKenX = 200, kMioX = 600, kGapX = 400, kHalvesY = 300;
// The line the replay shows for each choice (sample/SNR/scean.txt).
constexpr char kKenLine[] = "ケンの目で振り返ります。";
constexpr char kMioLine[] = "ミオの目で振り返ります。";
constexpr char kReplayLastLine[] = "回想はここまでです。";

// What the window shows at every third pixel of every third row (both row parities, as the
// cross-fade blends odd and even rows in turn): enough to tell the pictures apart.
constexpr int32_t kSampleStep = 3;
constexpr int32_t kSampleColumns = (800 + kSampleStep - 1) / kSampleStep;
std::vector<uint32_t> ShownSample(const testsupport::FakeGameWindow& window)
{
    std::vector<uint32_t> sample;
    for (int32_t y = 0; y < window.Height(); y += kSampleStep) {
        for (int32_t x = 0; x < window.Width(); x += kSampleStep) sample.push_back(window.SurfacePixel(x, y));
    }
    return sample;
}

// Whether every colour of frame lies between those of the same pixel in from and to, as any step
// of a cross-fade between them does, give or take a few steps: the fade rounds, and the screens'
// sprites are drawn at 254 of 255, so a screen's picture differs that much with what it was
// drawn over. The index of the first pixel that does not; -1 when all do.
constexpr int kLeeway = 3;
int FirstPixelOutsideTheFade(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& from,
                             const std::vector<uint32_t>& to)
{
    for (size_t i = 0; i < frame.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int f = static_cast<int>((from[i] >> shift) & 0xFF);
            const int t = static_cast<int>((to[i] >> shift) & 0xFF);
            const int v = static_cast<int>((frame[i] >> shift) & 0xFF);
            if (v < std::min(f, t) - kLeeway || v > std::max(f, t) + kLeeway) return static_cast<int>(i);
        }
    }
    return -1;
}

class KuvAppOmakeTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        kuv::CGmOmake::ForgetReplayForTesting();
        KuvAppRunningTest::SetUp();
        app.GetConfig().effectSpeed = 0;
        ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
    }
    void TearDown() override
    {
        KuvAppRunningTest::TearDown();
        kuv::CGmOmake::ForgetReplayForTesting();
    }
    // The game has unlocked gallery cell 0 and scene 0 of page 0.
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "@G1=1\r\n@G101=1\r\nCLK 0\r\n";
    }
    void WriteGameFiles() override
    {
        testsupport::WriteSamplePictures(dir);
        for (const char* name : {"SNR/scean.txt", "SNR/RtScean.txt", "data/cg_01", "SNR/glo.txt", u8"data/キャラ.txt"}) {
            const std::string bytes = testsupport::SampleGameFile(name);
            ASSERT_FALSE(bytes.empty()) << name;
            dir.WriteHostFile(name, bytes);
        }
        // The sample's title script goes back to the start script, where its title is; this
        // game's start script has none, so the title is shown here.
        dir.WriteHostFile("SNR/title.txt", "[title]\r\nTitle\r\nCLK 0\r\n");
    }

    kuv::CGmOmake* Extras() const { return dynamic_cast<kuv::CGmOmake*>(app.GetTopGamen()); }
    kuv::CGmPlayerSel* PlayerSel() const { return dynamic_cast<kuv::CGmPlayerSel*>(app.GetTopGamen()); }
    std::string ShownText() const { return app.GetMainWnd()->GetMesWnd()->GetText().GetBuf(); }
    int32_t Local(int32_t index) const { return app.GetSptCtrl()->GetVariables().GetLocal(index); }

    // Opens the extras, picks the first scene on the scene tab and runs the replay until the
    // protagonist selection is up and taking input.
    void ReplayUpToTheSelection()
    {
        ASSERT_TRUE(app.Gamen(kuv::GM_OMAKE, nullptr));
        ClickAt(kSceneTabX, kSceneTabY);
        ASSERT_EQ(Extras()->GetMode(), kuv::CGmOmake::MODE_SCENE);
        ClickAt(kFirstCellX, kFirstCellY);
        EXPECT_TRUE(app.IsReturnToExtras());
        ASSERT_TRUE(RunLoopUntil([&] { return PlayerSel() != nullptr && PlayerSel()->IsActive(); }));
        EXPECT_EQ(app.GetGamenCount(), 1) << "the title and the extras closed for the replay";
        EXPECT_TRUE(app.GetWait(kuv::WAIT_GAMEN)) << "the script waits for the choice";
    }
    void ClickAt(int32_t x, int32_t y)
    {
        platform.windowEvents->OnMouseMove(x, y);
        platform.windowEvents->OnMouseButton(plat::MouseButton::Left, true, x, y);
        platform.windowEvents->OnMouseButton(plat::MouseButton::Left, false, x, y);
    }
    // Replays the first scene as Ken up to its last line, shown and waiting for the click.
    void ReplayUpToItsLastLine()
    {
        ReplayUpToTheSelection();
        ClickAt(kKenX, kHalvesY);
        for (int line = 0; line < 10; ++line) {
            ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
            if (ShownText() == kReplayLastLine) break;
            Click();
        }
        ASSERT_EQ(ShownText(), kReplayLastLine);
    }
    std::vector<uint32_t> Shown() const { return ShownSample(*platform.window); }

    // Each picture the window shows from now on, and whether a transition showed it.
    struct Frame {
        std::vector<uint32_t> sample;
        bool inTransition;
    };
    void RecordFrames()
    {
        frames.clear();
        platform.window->onPresent = [this](const testsupport::FakeGameWindow::Presented&) {
            const bool inTransition = platform.window->effectInputBegun > platform.window->effectInputEnded;
            frames.push_back({Shown(), inTransition});
        };
    }
    void StopRecording() { platform.window->onPresent = nullptr; }
    // The last frame a transition showed; frames.size() when none did.
    size_t LastTransitionFrame() const
    {
        size_t end = frames.size();
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].inTransition) end = i;
        }
        return end;
    }
    // Every frame up to the last one a transition showed is a step of one cross-fade from the
    // picture from to that last frame.
    void ExpectOneCrossFade(const std::vector<uint32_t>& from, const char* what)
    {
        const size_t end = LastTransitionFrame();
        ASSERT_LT(end, frames.size()) << what << ": no transition";
        const std::vector<uint32_t>& to = frames[end].sample;
        ASSERT_GE(FirstPixelOutsideTheFade(from, to, to), 0) << what << ": nothing changed";
        for (size_t i = 0; i <= end; ++i) {
            const int outside = FirstPixelOutsideTheFade(frames[i].sample, from, to);
            if (outside == -1) continue;
            ADD_FAILURE() << what << ": frame " << i + 1 << " of " << end + 1 << " shows something else at ("
                          << outside % kSampleColumns * kSampleStep << ", " << outside / kSampleColumns * kSampleStep
                          << ")";
            return;
        }
    }

    std::vector<Frame> frames;
};

TEST_F(KuvAppOmakeTest, OpensOnTheUnlockedGalleryAndTheBackButtonCloses)
{
    kuv::CSpriteCtrl* game = app.GetSpriteCtrl();
    ASSERT_TRUE(app.Gamen(kuv::GM_OMAKE, nullptr));
    ASSERT_NE(Extras(), nullptr);
    EXPECT_NE(app.GetSpriteCtrl(), game) << "the screen shows its own controller";
    EXPECT_EQ(Extras()->GetMode(), kuv::CGmOmake::MODE_CG);
    EXPECT_EQ(Extras()->GetPage(), 0);
    EXPECT_TRUE(Extras()->IsBtnEnabled(kuv::CGmOmake::BTN_CELL));
    EXPECT_FALSE(Extras()->IsBtnEnabled(kuv::CGmOmake::BTN_CELL + 1));

    ClickAt(kBackX, kBackY);
    ASSERT_TRUE(RunLoopUntil([&] { return app.GetGamenCount() == 0; }));
    EXPECT_EQ(app.GetSpriteCtrl(), game);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_GAMEN));
}

TEST_F(KuvAppOmakeTest, ASceneReplayEndsBackOnTheSceneTab)
{
    ReplayUpToTheSelection();
    ClickAt(kKenX, kHalvesY);
    ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_EQ(Local(kuv::CGmPlayerSel::kChoiceVariable), 0);
    EXPECT_EQ(ShownText(), kKenLine);

    // The replay runs its lines; the player clicks through them until the extras are back.
    bool back = false;
    for (int line = 0; line < 10 && !back; ++line) {
        ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait() || Extras() != nullptr; }));
        back = Extras() != nullptr;
        if (!back) Click();
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(app.GetGamenCount(), 2) << "the title below, the extras on top";
    EXPECT_EQ(Extras()->GetMode(), kuv::CGmOmake::MODE_SCENE);
    EXPECT_EQ(Extras()->GetPage(), 0);
    EXPECT_EQ(app.GetSptCtrl()->GetVariables().GetLocal(kuv::CGmOmake::kReplayPageLocal), 0);
    EXPECT_EQ(app.GetSptCtrl()->GetVariables().GetLocal(kuv::CGmOmake::kReplayCellLocal), 0);
}

TEST_F(KuvAppOmakeTest, TheReplaysLastPictureCrossFadesIntoTheExtrasWithNoTitleBetween)
{
    ASSERT_NO_FATAL_FAILURE(ReplayUpToItsLastLine());
    const std::vector<uint32_t> lastPicture = Shown();
    app.GetConfig().effectSpeed = 51;   // the extras fade in over 100 ms
    RecordFrames();
    Click();
    const bool back = RunLoopUntil([&] { return Extras() != nullptr; });
    StopRecording();
    ASSERT_TRUE(back);
    EXPECT_EQ(app.GetGamenCount(), 2) << "the title below, the extras on top";
    ExpectOneCrossFade(lastPicture, "into the extras");
}

TEST_F(KuvAppOmakeTest, BackFromAReplayTheExtrasCloseOntoTheTitleAndTheTitleLeavesTheGamePicture)
{
    ASSERT_NO_FATAL_FAILURE(ReplayUpToItsLastLine());
    const std::vector<uint32_t> lastPicture = Shown();
    Click();
    ASSERT_TRUE(RunLoopUntil([&] { return Extras() != nullptr; }));
    const std::vector<uint32_t> extras = Shown();

    app.GetConfig().effectSpeed = 51;
    RecordFrames();
    ClickAt(kBackX, kBackY);
    const bool closed = RunLoopUntil([&] { return app.GetGamenCount() == 1; });
    StopRecording();
    ASSERT_TRUE(closed);
    ExpectOneCrossFade(extras, "onto the title");
    const std::vector<uint32_t> title = Shown();
    EXPECT_EQ(FirstPixelOutsideTheFade(frames[LastTransitionFrame()].sample, title, title), -1)
        << "the fade did not end on the title";

    // Start: the title fades out and the game's picture is shown again above the message window.
    ClickAt(kStartX, kStartY);
    ASSERT_TRUE(RunLoopUntil([&] { return app.GetGamenCount() == 0; }));
    const std::vector<uint32_t> shown = Shown();
    const size_t aboveMessage = static_cast<size_t>(kMessageTop / kSampleStep * kSampleColumns);
    const std::vector<uint32_t> gameNow(shown.begin(), shown.begin() + aboveMessage);
    const std::vector<uint32_t> gameThen(lastPicture.begin(), lastPicture.begin() + aboveMessage);
    EXPECT_EQ(FirstPixelOutsideTheFade(gameNow, gameThen, gameThen), -1) << "the title stayed in the game picture";
}

TEST_F(KuvAppOmakeTest, TheReplayFollowsTheHalfClickedAndAClickBetweenTheHalvesChoosesNothing)
{
    ReplayUpToTheSelection();
    ClickAt(kGapX, kHalvesY);
    // Nothing follows the click: the passes after it stop the frame timer (the loop would sleep)
    // with the selection still up.
    EXPECT_FALSE(RunLoopUntil([&] { return PlayerSel() == nullptr; }));
    ASSERT_NE(PlayerSel(), nullptr) << "the gap between the halves is no button";
    EXPECT_FALSE(platform.window->IsTimerRunning(kuv::TIMER_SLOT_FRAME)) << "the selection waits for input untimed";

    ClickAt(kMioX, kHalvesY);
    ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_EQ(Local(kuv::CGmPlayerSel::kChoiceVariable), 1);
    EXPECT_EQ(ShownText(), kMioLine);
    // Then the scene itself, which opens on a line of Ken's whichever half was chosen.
    Click();
    ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
    EXPECT_EQ(ShownText().rfind("ケン", 0), 0u) << ShownText();
}

}  // namespace
