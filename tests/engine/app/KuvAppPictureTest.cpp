// The application handing over new game pictures: cross-fades through the window's effect
// screen, immediate changes while skipping, the fade-out and fade-in effects, image variants.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/KuvApp.h"
#include "engine/graphics/GraphicVariant.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "platform/Clock.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

using imgtest::Px;

class KuvAppPictureTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.GetConfig().effectSpeed = 255;   // scaled times are the times given
        app.GetConfig().skipMode = 0;        // skip mode skips everything
    }
    void TearDown() override
    {
        g_GrpCtrlDelete(picture);
        KuvAppRunningTest::TearDown();
    }
    static void g_GrpCtrlDelete(kuv::IGraphic* image) { kuv::g_GrpCtrl.Delete(image); }

    // An 800 x 600 picture of one colour.
    kuv::IGraphic* Picture(uint8_t r, uint8_t g, uint8_t b)
    {
        g_GrpCtrlDelete(picture);
        picture = kuv::g_GrpCtrl.New(800, 600);
        picture->Fill(r, g, b, 255);
        return picture;
    }
    Px BackBufferAt(int32_t x, int32_t y) const { return imgtest::PixelAt(*app.GetBackBuffer(), x, y); }
    uint32_t Shown(int32_t x, int32_t y) const { return platform.window->SurfacePixel(x, y); }

    kuv::IGraphic* picture = nullptr;
};

TEST_F(KuvAppPictureTest, GrpDrawCrossFadesFromWhatIsShownToTheNewPicture)
{
    platform.window->presented.clear();
    ASSERT_TRUE(app.GrpDraw(40, Picture(0, 0, 200)));
    EXPECT_GT(platform.window->presented.size(), 1u);   // frames, not one jump
    EXPECT_EQ(platform.window->effectInputBegun, 1);
    EXPECT_EQ(platform.window->effectInputEnded, 1);   // input given back after the effect
    EXPECT_EQ(Shown(400, 300), 0xFF0000C8u);
    EXPECT_EQ(BackBufferAt(400, 300), (Px{200, 0, 0, 255}));
    EXPECT_EQ(imgtest::PixelAt(*app.GetSpriteCtrl()->GetGraphic(0), 10, 10).b, 200);
}

TEST_F(KuvAppPictureTest, CtrlOrAClickDuringACrossFadeEndsItWithTheFinalPicture)
{
    // {Ctrl, left button} per poll: a click is seen at the third poll and ends the fade one poll
    // later; Ctrl ends it at once.
    const std::vector<std::vector<std::pair<bool, bool>>> inputs = {
        {{false, false}, {false, false}, {false, true}},
        {{false, false}, {true, false}},
    };
    uint8_t shade = 60;
    for (const auto& input : inputs) {
        platform.window->effectInput = input;
        platform.window->effectPolls = 0;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(app.GrpDraw(20000, Picture(0, shade, 0)));   // 20 s unless cut short
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(Shown(400, 300), 0xFF000000u | (uint32_t{shade} << 8));
        shade = static_cast<uint8_t>(shade + 60);
    }
    EXPECT_EQ(platform.window->effectInputEnded, 2);
}

TEST_F(KuvAppPictureTest, SkippingOrNoEffectTimeChangesThePictureAtOnce)
{
    struct Case {
        const char* name;
        bool skip;
        uint8_t effectSpeed;
    } cases[] = {{"skip mode", true, 255}, {"effect speed 0", false, 0}};
    uint8_t shade = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.SetMode(1, c.skip);
        app.GetConfig().effectSpeed = c.effectSpeed;
        platform.window->presented.clear();
        platform.window->effectInputBegun = 0;
        ASSERT_TRUE(app.GrpDraw(5000, Picture(shade, 0, 0)));
        EXPECT_EQ(platform.window->effectInputBegun, 0);
        EXPECT_EQ(platform.window->presented.size(), 1u);
        EXPECT_EQ(Shown(0, 0), 0xFF000000u | (uint32_t{shade} << 16));
        shade = static_cast<uint8_t>(shade + 50);
    }
}

TEST_F(KuvAppPictureTest, FadeOutFillsTheScreenAlsoWhileSkippingAndFadeInShowsThePicture)
{
    app.SetMode(1, true);
    kuv::EFFECT_RECORD out;
    out.fade.time = 1000;
    out.fade.r = 255;
    out.fade.g = 255;
    out.fade.b = 255;
    EXPECT_TRUE(app.DrawEffect(kuv::EFFECT_FADEOUT, out));
    app.OnIdle(0);
    EXPECT_EQ(Shown(5, 5), 0xFFFFFFFFu);

    app.SetMode(1, false);
    kuv::EFFECT_RECORD in;
    in.fade.time = 30;
    in.fade.image = Picture(0, 120, 0);
    EXPECT_TRUE(app.DrawEffect(kuv::EFFECT_FADEIN, in));
    EXPECT_EQ(platform.window->effectInputBegun, 1);
    EXPECT_EQ(Shown(400, 300), 0xFF007800u);
    EXPECT_EQ(BackBufferAt(400, 300), (Px{0, 120, 0, 255}));
}

TEST_F(KuvAppPictureTest, AFadeOutThatCannotFillTheScreenIsReported)
{
    testsupport::LogCapture log;
    app.GetSpriteCtrl()->Delete(0);   // no game picture to fill
    for (int32_t time : {0, 30}) {
        SCOPED_TRACE(time);
        kuv::EFFECT_RECORD out;
        out.fade.time = time;
        EXPECT_FALSE(app.DrawEffect(kuv::EFFECT_FADEOUT, out));
    }
    EXPECT_TRUE(log.Has("CKuvApp::DrawEffect(){ effect 1 == false }"));
}

// The script control's cut-in runs through the application: the moving picture crosses the
// scene with the message window on top, and a cut-in that cannot run is reported.
class KuvAppCutinTest : public KuvAppPictureTest {
protected:
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "CLK 0\r\n";
    }
    void WriteGameFiles() override { testsupport::WriteSamplePictures(dir); }
};

TEST_F(KuvAppCutinTest, TheMessageWindowIsDrawnOverTheBaseAndAFailedCutinIsReported)
{
    app.GetConfig().effectSpeed = 0;   // the window opens at once
    ASSERT_TRUE(app.OpenMesWnd());
    app.GetConfig().effectSpeed = 255;

    kuv::IGraphic* moving = kuv::g_GrpCtrl.New(10, 10);
    moving->Fill(255, 0, 0, 255);
    kuv::EFFECT_RECORD record;
    record.cutin.time = 20;
    record.cutin.base = Picture(255, 255, 255);
    record.cutin.moving = moving;
    EXPECT_TRUE(app.DrawEffect(kuv::EFFECT_CUTIN, record));
    EXPECT_EQ(BackBufferAt(400, 100), (Px{255, 255, 255, 255}));   // above the window: the base
    EXPECT_NE(BackBufferAt(400, 500), (Px{255, 255, 255, 255}));   // the window over the base

    record.cutin.moving = nullptr;
    EXPECT_FALSE(app.DrawEffect(kuv::EFFECT_CUTIN, record));
    kuv::g_GrpCtrl.Delete(moving);
}

// The effect clock for the timing tests: every reading moves it on by five milliseconds, so an
// effect's length is measured in clock time, whatever the machine's load.
class SteppingClock : public plat::IClock {
public:
    SteppingClock() { plat::SetClockForTesting(this); }
    ~SteppingClock() override { plat::SetClockForTesting(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;
    uint32_t NowMs() override { return m_now += 5; }

private:
    uint32_t m_now = 0;
};

struct EffectTiming {
    uint32_t ms;         // clock time the effect took
    size_t presented;    // pictures it showed on the window
};

// The mosaics run their whole time at every effect speed, also with effects switched off; only
// skipping runs their frames without waiting.
TEST_F(KuvAppPictureTest, MosaicsRunTheirWholeTimeAtEveryEffectSpeed)
{
    struct Case {
        const char* name;
        uint8_t effectSpeed;
        bool noUseEffect;
        bool skip;
        uint32_t atLeast, below;
    } cases[] = {
        {"speed 255", 255, false, false, 1000, 1200},   {"speed 128", 128, false, false, 1000, 1200},
        {"speed 0", 0, false, false, 1000, 1200},       {"effects off", 255, true, false, 1000, 1200},
        {"skipping", 255, false, true, 0, 200},
    };
    for (const Case& c : cases) {
        for (const int effect : {kuv::EFFECT_MOSAICIN, kuv::EFFECT_MOSAICOUT}) {
            SCOPED_TRACE(std::string(c.name) + (effect == kuv::EFFECT_MOSAICIN ? " in" : " out"));
            app.GetConfig().effectSpeed = c.effectSpeed;
            app.GetConfig().noUseEffect = c.noUseEffect ? 1 : 0;
            app.SetMode(1, c.skip);
            kuv::EFFECT_RECORD record;
            record.mosaic.time = 1000;
            record.mosaic.image = Picture(0, 0, 90);
            platform.window->presented.clear();
            EffectTiming run{};
            {
                SteppingClock clock;
                const uint32_t start = clock.NowMs();
                EXPECT_TRUE(app.DrawEffect(effect, record));
                run = EffectTiming{clock.NowMs() - start, platform.window->presented.size()};
            }
            app.SetMode(1, false);
            EXPECT_GE(run.ms, c.atLeast);
            EXPECT_LT(run.ms, c.below);
            EXPECT_EQ(run.presented, 11u);   // ten block sizes, then the clear picture
            EXPECT_EQ(Shown(400, 300), 0xFF00005Au);
        }
    }
}

// The cut-in always lands its picture; it moves for its time after the effect speed, which the
// cut-in's own time rule gives it (250 ms base: 125 ms at half speed), and with no time at all
// it goes straight to its place.
TEST_F(KuvAppCutinTest, ACutinAlwaysLandsAndMovesForItsScaledTime)
{
    struct Case {
        uint8_t effectSpeed;
        uint32_t atLeast, below;
        bool frames;
    } cases[] = {{255, 250, 350, true}, {128, 125, 200, true}, {0, 0, 50, false}};
    kuv::IGraphic* moving = kuv::g_GrpCtrl.New(10, 10);
    moving->Fill(255, 0, 0, 255);
    int32_t y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.effectSpeed));
        app.GetConfig().effectSpeed = c.effectSpeed;
        y += 20;
        kuv::EFFECT_RECORD record;
        record.cutin.time = 250;
        record.cutin.base = Picture(255, 255, 255);
        record.cutin.moving = moving;
        record.cutin.x0 = 100;
        record.cutin.y0 = -360;
        record.cutin.x1 = 100;
        record.cutin.y1 = y;
        platform.window->presented.clear();
        EffectTiming run{};
        {
            SteppingClock clock;
            const uint32_t start = clock.NowMs();
            EXPECT_TRUE(app.DrawEffect(kuv::EFFECT_CUTIN, record));
            run = EffectTiming{clock.NowMs() - start, platform.window->presented.size()};
        }
        EXPECT_GE(run.ms, c.atLeast);
        EXPECT_LT(run.ms, c.below);
        EXPECT_EQ(run.presented > 1, c.frames) << run.presented;
        EXPECT_GE(run.presented, 1u);
        EXPECT_EQ(Shown(105, y + 5), 0xFFFF0000u);
        EXPECT_EQ(BackBufferAt(105, y + 5), (Px{0, 0, 255, 255}));
    }
    kuv::g_GrpCtrl.Delete(moving);
}

TEST(GraphicVariantTest, NamesFollowTheMaskAndTheFlags)
{
    const uint8_t flags[kuv::kVariantFlagCount] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 1};
    struct Case {
        uint32_t mask;
        const char* name;
    } cases[] = {{0, "bg"}, {1, "bg+"}, {0x2, "bg$"}, {0x3, "bg+$"}, {0x205, "bg+##"}, {0x300, "bg$#"}};
    for (const Case& c : cases) EXPECT_EQ(kuv::VariantName("bg", c.mask, flags), c.name) << c.mask;
    const uint8_t zoomOff[kuv::kVariantFlagCount] = {};
    EXPECT_EQ(kuv::VariantName("bg", 1, zoomOff), "bg-");
    EXPECT_EQ(kuv::VariantName(std::string(259, 'a').c_str(), 1, flags).size(), 260u);
    EXPECT_EQ(kuv::VariantName(std::string(260, 'a').c_str(), 1, flags), "");   // too long: not tried
}

TEST_F(KuvAppPictureTest, AVariantFileIsPreferredAndThePlainNameIsTheFallback)
{
    const auto red = [](int32_t, int32_t) { return Px{0, 0, 255, 255}; };
    const auto green = [](int32_t, int32_t) { return Px{0, 255, 0, 255}; };
    dir.WriteHostFile("GRP1/ev.png", imgtest::MakePng(4, 2, red));
    dir.WriteHostFile("GRP1/ev+.png", imgtest::MakePng(8, 4, green));
    kuv::IGraphic* target = kuv::g_GrpCtrl.NewEmpty();
    // Names come without extension, as scripts write them; the variant marks follow the name.
    ASSERT_TRUE(app.LoadGraphicStretch(target, "ev", 1));
    EXPECT_EQ(target->GetWidth(), 8);
    EXPECT_EQ(app.IsZoom(), false);   // the zoom flag is back as it was
    ASSERT_TRUE(app.LoadGraphicNormal(target, "ev", 1));   // there is no "ev-.png"
    EXPECT_EQ(target->GetWidth(), 4);
    EXPECT_EQ(imgtest::PixelAt(*target, 0, 0), (Px{0, 0, 255, 255}));
    EXPECT_FALSE(app.LoadGraphicVariant(target, "none", 1));
    EXPECT_EQ(target->GetWidth(), 4);   // unchanged
    kuv::g_GrpCtrl.Delete(target);
}

}  // namespace
