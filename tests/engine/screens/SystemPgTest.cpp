/*
 * Checks the system settings page, which edits a record through a slider, radio groups and checks.
 * A test fills the record, builds the page with a flag for movie support, and calls OnInitDialog
 * to load the controls before it clicks. OnOK writes the choices back; without a prior
 * OnInitDialog it must change nothing. Stored values outside their range are held to a valid
 * choice on opening, and the last test takes the record from the whole configuration and stores it
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/screens/SystemPg.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

using kuv::CSystemPg;
using kuv::SYSTEM_PG_RECORD;
using testsupport::StateOf;
using testsupport::TestPageHost;

TEST(SystemPg, EffectSpeedSliderRunsBackwardsAndItsRightEndStoresOne)
{
    struct Case {
        uint8_t stored;
        // The position is 255 minus the stored speed, held at 254: 100 shows at 155, and 0 would
        // be 255 and shows at 254.
        int shown;      // slider position on opening
        int moveTo;     // -1: untouched
        // OK takes the position from 255 again: 31 gives 224 and 254 gives 1. A speed of 0 can't
        // come out, so a stored 0 changes to 1 even when the slider is untouched.
        uint8_t written;
    } cases[] = {
        {255, 0, -1, 255},    // standard speed at the left end
        {255, 0, 254, 1},     // the right end
        {0, 254, -1, 1},      // 255 is past the end: held there, written back as 1
        {100, 155, -1, 100},
        {100, 155, 400, 1},   // a position past the end is held at it
        {100, 155, 31, 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << int(c.stored) << " move " << c.moveTo);
        SYSTEM_PG_RECORD record;
        record.effectSpeed = c.stored;
        CSystemPg page(record, true);
        TestPageHost host;
        page.OnInitDialog(host);
        const plat::PageCtlState slider = StateOf(page, CSystemPg::IDC_SPEED_SLIDER);
        EXPECT_EQ(c.shown, slider.pos);
        EXPECT_EQ(0, slider.min);
        EXPECT_EQ(254, slider.max);
        EXPECT_EQ(31, slider.page);
        // Position 400 is sent as it is; holding it at 254 is the page's task.
        if (c.moveTo >= 0) page.OnSlider(CSystemPg::IDC_SPEED_SLIDER, c.moveTo);
        page.OnOK();
        EXPECT_EQ(c.written, record.effectSpeed);
    }
}

TEST(SystemPg, RadioGroupsShowTheStoredIndexHeldInRangeAndStoreTheChoice)
{
    struct Case {
        // The last two rows lie outside the groups: 5, 9 and 2 are above the highest index, and -3
        // and -1 are below zero.
        int32_t skip, quality, method;
        int skipId, qualityId, methodId;   // checked on opening
    } cases[] = {
        {0, 1, 0, CSystemPg::IDC_SKIP_ALL, CSystemPg::IDC_QUALITY_NORMAL, CSystemPg::IDC_METHOD_0},
        {1, 2, 1, CSystemPg::IDC_SKIP_READ, CSystemPg::IDC_QUALITY_HIGH, CSystemPg::IDC_METHOD_1},
        {5, 9, 2, CSystemPg::IDC_SKIP_READ, CSystemPg::IDC_QUALITY_HIGH, CSystemPg::IDC_METHOD_1},
        {-3, 0, -1, CSystemPg::IDC_SKIP_ALL, CSystemPg::IDC_QUALITY_LOW, CSystemPg::IDC_METHOD_0},
    };
    const std::vector<int> radios = {CSystemPg::IDC_SKIP_ALL,     CSystemPg::IDC_SKIP_READ,
                                     CSystemPg::IDC_QUALITY_LOW,  CSystemPg::IDC_QUALITY_NORMAL,
                                     CSystemPg::IDC_QUALITY_HIGH, CSystemPg::IDC_METHOD_0,
                                     CSystemPg::IDC_METHOD_1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skip << " " << c.quality << " " << c.method);
        SYSTEM_PG_RECORD record;
        record.skipMode = c.skip;
        record.movieQuality = c.quality;
        record.movieProc = c.method;
        CSystemPg page(record, true);
        TestPageHost host;
        page.OnInitDialog(host);
        for (int id : radios) {
            // Exactly one radio in each of the three groups may be checked, so the other four of
            // the seven must report unchecked.
            const bool expected = id == c.skipId || id == c.qualityId || id == c.methodId;
            EXPECT_EQ(expected, StateOf(page, id).checked) << "radio " << id;
        }
        // Written back as shown: every index valid.
        page.OnOK();
        EXPECT_EQ(c.skipId == CSystemPg::IDC_SKIP_ALL ? 0 : 1, record.skipMode);
        // The quality ids run without a gap from low to high, so the distance from the first is
        // the index: a stored 9 shows as high and is written back as 2.
        EXPECT_EQ(c.qualityId - CSystemPg::IDC_QUALITY_LOW, record.movieQuality);
        EXPECT_EQ(c.methodId == CSystemPg::IDC_METHOD_0 ? 0 : 1, record.movieProc);
    }

    // A click keeps each group to one choice, and OK stores it.
    SYSTEM_PG_RECORD record;
    record.skipMode = 1;
    record.movieQuality = 1;
    CSystemPg page(record, true);
    TestPageHost host;
    page.OnInitDialog(host);
    // The test sends just the new choice. Clearing the radio that was checked before is left to
    // the page, as the next checks show.
    page.OnCheck(CSystemPg::IDC_SKIP_ALL, true);
    page.OnCheck(CSystemPg::IDC_QUALITY_HIGH, true);
    EXPECT_FALSE(StateOf(page, CSystemPg::IDC_SKIP_READ).checked);
    EXPECT_FALSE(StateOf(page, CSystemPg::IDC_QUALITY_NORMAL).checked);
    EXPECT_TRUE(StateOf(page, CSystemPg::IDC_QUALITY_HIGH).checked);
    // None checked in a group: its stored index stays.
    page.OnCheck(CSystemPg::IDC_METHOD_1, false);
    // Changed after the page has loaded its controls, and to a number no radio stands for. It
    // survives OK only if the page leaves the field alone when its group has no choice.
    record.movieProc = 7;
    page.OnOK();
    EXPECT_EQ(0, record.skipMode);
    EXPECT_EQ(2, record.movieQuality);
    EXPECT_EQ(7, record.movieProc);
}

TEST(SystemPg, MovieAndEffectControlsFollowTheBuildAndTheirChecks)
{
    struct Case {
        const char* name;
        // The page's second constructor argument: whether this build can play movies.
        bool video;
        uint8_t noMovie;
        uint8_t noEffect;
        // Expected enabled states. low and method0 stand apart from others because they differ
        // from the rest of the movie controls: low is off in all four rows, and method0 is off
        // without movie support even where others is on.
        bool group, noMovieCheck, low, method0, others, speed;
    } cases[] = {
        {"movies, all on", true, 0, 0, true, true, false, true, true, true},
        {"movies switched off", true, 1, 0, true, true, false, false, false, true},
        {"no movie build", false, 0, 0, false, false, false, false, true, true},
        {"no movie build, switched off", false, 1, 1, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYSTEM_PG_RECORD record;
        record.movieNoPlay = c.noMovie;
        record.noUseEffect = c.noEffect;
        CSystemPg page(record, c.video);
        TestPageHost host;
        page.OnInitDialog(host);
        EXPECT_EQ(c.group, StateOf(page, CSystemPg::IDC_MOVIE_GROUP).enabled);
        EXPECT_EQ(c.noMovieCheck, StateOf(page, CSystemPg::IDC_NO_MOVIE).enabled);
        EXPECT_EQ(c.low, StateOf(page, CSystemPg::IDC_QUALITY_LOW).enabled);
        // The low quality radio is hidden as well as disabled in these cases, yet it still holds
        // index 0 of its group.
        EXPECT_FALSE(StateOf(page, CSystemPg::IDC_QUALITY_LOW).visible);
        EXPECT_EQ(c.method0, StateOf(page, CSystemPg::IDC_METHOD_0).enabled);
        for (int id : {CSystemPg::IDC_QUALITY_LABEL, CSystemPg::IDC_METHOD_LABEL, CSystemPg::IDC_QUALITY_NORMAL,
                       CSystemPg::IDC_QUALITY_HIGH, CSystemPg::IDC_METHOD_1}) {
            EXPECT_EQ(c.others, StateOf(page, id).enabled) << "control " << id;
        }
        for (int id : {CSystemPg::IDC_SPEED_SLIDER, CSystemPg::IDC_SPEED_LABEL, CSystemPg::IDC_SPEED_NORMAL,
                       CSystemPg::IDC_SPEED_FAST}) {
            // The speed controls depend on the effect check alone: they stay on in the rows with
            // movies switched off or unsupported.
            EXPECT_EQ(c.speed, StateOf(page, id).enabled) << "control " << id;
        }
    }

    // The checks switch their controls while the page is up.
    SYSTEM_PG_RECORD record;
    CSystemPg page(record, true);
    TestPageHost host;
    page.OnInitDialog(host);
    // No OnOK follows in this part: the controls must react to the click itself.
    page.OnCheck(CSystemPg::IDC_NO_MOVIE, true);
    page.OnCheck(CSystemPg::IDC_NO_EFFECT, true);
    EXPECT_FALSE(StateOf(page, CSystemPg::IDC_METHOD_0).enabled);
    EXPECT_FALSE(StateOf(page, CSystemPg::IDC_QUALITY_HIGH).enabled);
    EXPECT_FALSE(StateOf(page, CSystemPg::IDC_SPEED_SLIDER).enabled);
    page.OnCheck(CSystemPg::IDC_NO_MOVIE, false);
    EXPECT_TRUE(StateOf(page, CSystemPg::IDC_METHOD_0).enabled);
    EXPECT_TRUE(StateOf(page, CSystemPg::IDC_QUALITY_HIGH).enabled);
    // Allowing movies again must not wake the low quality radio along with its neighbours.
    EXPECT_FALSE(StateOf(page, CSystemPg::IDC_QUALITY_LOW).enabled);
}

TEST(SystemPg, OkOfAPageNeverShownLeavesTheRecordAsItWas)
{
    SYSTEM_PG_RECORD record;
    record.effectSpeed = 100;
    // 2 is past the end of the skip group. A page that wrote its controls back would turn it into
    // 1, so an unchanged 2 proves that OK did not write.
    record.skipMode = 2;
    record.dlgEnd = 1;
    record.dlgQuickSave = 1;
    record.movieQuality = 0;
    CSystemPg page(record, true);
    // OnInitDialog is left out on purpose: the controls hold nothing from the record yet, and
    // writing them would overwrite the settings with defaults.
    page.OnOK();
    EXPECT_EQ(100, record.effectSpeed);
    EXPECT_EQ(2, record.skipMode);
    EXPECT_EQ(1, record.dlgEnd);
    EXPECT_EQ(1, record.dlgQuickSave);
    EXPECT_EQ(0, record.movieQuality);
}

TEST(SystemPg, OkWritesTheChecksAndLeavesTheRestOfTheBlock)
{
    kuv::KUV_CONFIG config;
    // Values for fields without a control on this page. The negative and the four-digit window
    // position would not survive being squeezed into a byte.
    config.messageSpeed = 7;
    config.effectScaling = 0;
    config.fullscreen = 1;
    config.windowX = -40;
    config.windowY = 1234;
    config.setWindowPos = 1;
    config.dlgEnd = 1;
    config.dlgQuickLoad = 0;
    config.nonactivePlaySound = 0;
    // The page works on this separate record. config gets the result from StoreSystemBlock, which
    // therefore has to come after OnOK.
    SYSTEM_PG_RECORD record = kuv::SystemBlockOf(config);
    CSystemPg page(record, true);
    TestPageHost host;
    page.OnInitDialog(host);
    EXPECT_TRUE(StateOf(page, CSystemPg::IDC_DLG_END).checked);

    // Clicks in both directions. dlgEnd starts at 1 and is cleared, dlgQuickLoad and
    // nonactivePlaySound start at 0 and are set, so these three must really change.
    const struct {
        int id;
        bool checked;
    } clicks[] = {
        {CSystemPg::IDC_DLG_END, false},      {CSystemPg::IDC_DLG_TITLE, false},
        {CSystemPg::IDC_DLG_SAVE, false},     {CSystemPg::IDC_DLG_LOAD, false},
        {CSystemPg::IDC_DLG_QSAVE, true},     {CSystemPg::IDC_DLG_QLOAD, true},
        {CSystemPg::IDC_NO_EFFECT, true},     {CSystemPg::IDC_NO_MOVIE, true},
        {CSystemPg::IDC_INACTIVE_GAME, true}, {CSystemPg::IDC_INACTIVE_SOUND, true},
    };
    for (const auto& click : clicks) page.OnCheck(click.id, click.checked);
    page.OnOK();
    kuv::StoreSystemBlock(record, config);

    EXPECT_EQ(0, config.dlgEnd);
    EXPECT_EQ(0, config.dlgReturnTitle);
    EXPECT_EQ(0, config.dlgSave);
    EXPECT_EQ(0, config.dlgLoad);
    EXPECT_EQ(1, config.dlgQuickSave);
    EXPECT_EQ(1, config.dlgQuickLoad);
    // The two "no" checks are stored as they look: checked gives 1, which switches effects or
    // movies off.
    EXPECT_EQ(1, config.noUseEffect);
    EXPECT_EQ(1, config.movieNoPlay);
    EXPECT_EQ(1, config.nonactivePlayGame);
    EXPECT_EQ(1, config.nonactivePlaySound);
    // Fields the page has no control for come back as they went in.
    EXPECT_EQ(0, config.effectScaling);
    EXPECT_EQ(1, config.fullscreen);
    EXPECT_EQ(-40, config.windowX);
    EXPECT_EQ(1234, config.windowY);
    EXPECT_EQ(1, config.setWindowPos);
    EXPECT_EQ(7, config.messageSpeed);
}

}  // namespace
