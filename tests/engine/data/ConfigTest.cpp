/*
 * Checks that the settings block is written as a text file of sections and keys and read back from
 * it. SaveConfig writes every key in a fixed order; LoadConfig changes only the fields whose keys
 * it finds, so the block passed in supplies the rest. Numbers out of range are brought into range,
 * while a font name that is too long is ignored. The tests run on real files in a temporary folder
 * and include places where no ordinary file can be read or replaced.
 */
#include "engine/data/Config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

using kuv::KUV_CONFIG;

// What the engine writes for a fresh block: every key, in this order, with CR LF line ends.
const char kDefaultFile[] =
    "[message_window]\r\ncolor_r=0\r\ncolor_g=0\r\ncolor_b=0\r\ntrans=25\r\nno=3\r\n\r\n"
    "[text]\r\nmessage_speed=63\r\nmessage_no_wait=0\r\nauto_speed=63\r\nauto_no_wait=0\r\n"
    "no_chara_color=0\r\n\r\n"
    "[font]\r\ntext_size=28\r\nruby_size=8\r\nchara_space=0\r\nline_space=2\r\n"
    "font_name=ＭＳ ゴシック\r\nweight=400\r\ncolor_r=255\r\ncolor_g=255\r\ncolor_b=255\r\noption=40\r\n\r\n"
    "[sound]\r\nall_use=0\r\nall_mute=0\r\nall_volume=249\r\nbgm_use=0\r\nbgm_mute=0\r\n"
    "bgm_volume=249\r\nse_use=0\r\nse_mute=0\r\nse_volume=249\r\nvoice_use=0\r\nvoice_mute=0\r\n"
    "voice_volume=249\r\nplay_se_qsave=1\r\nclick_stop_voice=1\r\nvoice_close_message_window=0\r\n"
    "skip_play_voice=1\r\n\r\n"
    "[system]\r\neffect_speed=255\r\nno_use_effect=0\r\nskip_mode=1\r\ndlg_end=1\r\n"
    "dlg_return_title=1\r\ndlg_save=1\r\ndlg_load=1\r\ndlg_quick_save=0\r\ndlg_quick_load=0\r\n"
    "movie_quality=1\r\nmovie_proc=1\r\nmovie_no_play=0\r\nnonactive_play_game=0\r\n"
    "nonacrive_play_sound=0\r\n\r\n"
    "[main_window]\r\nfullscreen=0\r\nwindow_x=0\r\nwindow_y=0\r\nset_window_pos=0\r\n\r\n";

// The test framework builds a new fixture for each test, so every test starts with an empty folder
// of its own. Name() is the path the engine is given; WriteFile puts raw bytes there without going
// through SaveConfig.
class ConfigTest : public ::testing::Test {
protected:
    std::string Name() const { return dir.LogicalOf("config.inf"); }
    void WriteFile(const std::string& bytes) const { dir.WriteHostFile("config.inf", bytes); }

    testsupport::TempDir dir;
};

TEST_F(ConfigTest, DefaultsAreWrittenInTheFixedOrder)
{
    ASSERT_TRUE(kuv::SaveConfig(KUV_CONFIG(), Name().c_str()));
    // Compared byte for byte, so key names, their order and the blank lines are all fixed. A key
    // renamed on both sides would leave the value in an existing settings file unread.
    EXPECT_EQ(dir.ReadHostFile("config.inf"), kDefaultFile);
}

TEST_F(ConfigTest, WhatWasWrittenReadsBackTheSame)
{
    // Every value set here differs from its default, for example speed 200 against 63, so a key
    // that was not written or not read shows up below.
    KUV_CONFIG written;
    written.mesWnd = {10, 20, 30, 40, 1};
    written.messageSpeed = 200;
    written.autoNoWait = 1;
    written.textStyle.textSize = 24;
    written.textStyle.charaSpace = -2;
    // strcpy checks no length, so a name used here must be one that fits the field.
    std::strcpy(written.textStyle.faceName, "ＭＳ 明朝");
    written.textStyle.color.Set(1, 2, 3);
    written.textStyle.option = 0x18;
    written.sound[kuv::SND_CH_VOICE] = {1, 1, 499};
    written.playSeQsave = 0;
    written.skipMode = 0;
    written.movieProc = 0;
    written.nonactivePlaySound = 1;
    written.windowX = -100;
    written.setWindowPos = 1;
    ASSERT_TRUE(kuv::SaveConfig(written, Name().c_str()));

    // A second block, still holding the defaults, so whatever it gains can only come from the
    // file.
    KUV_CONFIG read;
    ASSERT_TRUE(kuv::LoadConfig(read, Name().c_str()));
    EXPECT_EQ(read.mesWnd.red, 10);
    EXPECT_EQ(read.mesWnd.no, 1);
    EXPECT_EQ(read.messageSpeed, 200);
    EXPECT_EQ(read.autoNoWait, 1);
    EXPECT_EQ(read.textStyle.textSize, 24);
    EXPECT_EQ(read.textStyle.charaSpace, -2);
    EXPECT_STREQ(read.textStyle.faceName, "ＭＳ 明朝");
    EXPECT_EQ(read.textStyle.color.red, 1);
    EXPECT_EQ(read.textStyle.color.blue, 3);
    EXPECT_EQ(read.textStyle.option, 0x18u);
    EXPECT_EQ(read.sound[kuv::SND_CH_VOICE].use, 1);
    EXPECT_EQ(read.sound[kuv::SND_CH_VOICE].volume, 499);
    EXPECT_EQ(read.playSeQsave, 0);
    EXPECT_EQ(read.skipMode, 0);
    EXPECT_EQ(read.movieProc, 0);
    EXPECT_EQ(read.nonactivePlaySound, 1);
    EXPECT_EQ(read.windowX, -100);
    EXPECT_EQ(read.setWindowPos, 1);
}

TEST_F(ConfigTest, OutOfRangeValuesAreClampedAndFlagsNormalised)
{
    WriteFile(
        "[message_window]\r\ncolor_r=300\r\ntrans=-1\r\n"
        "[text]\r\nmessage_speed=-5\r\nmessage_no_wait=7\r\n"
        "[font]\r\ntext_size=100000\r\nruby_size=-3\r\nline_space=-9999\r\nweight=5000\r\n"
        "[sound]\r\nall_volume=500\r\nbgm_volume=-20\r\nse_volume=99999999999\r\n"
        "[system]\r\neffect_speed=256\r\nskip_mode=7\r\n");
    KUV_CONFIG config;
    ASSERT_TRUE(kuv::LoadConfig(config, Name().c_str()));
    // Numbers go to the nearest end of their range: 300 becomes 255, -1 becomes 0, and a volume of
    // 500 becomes 499. The se_volume of 99999999999 does not fit in 32 bits and still ends at 499.
    // A flag such as message_no_wait=7 becomes 1.
    EXPECT_EQ(config.mesWnd.red, 255);
    EXPECT_EQ(config.mesWnd.trans, 0);
    EXPECT_EQ(config.messageSpeed, 0);
    EXPECT_EQ(config.messageNoWait, 1);
    EXPECT_EQ(config.textStyle.textSize, kuv::kTextSizeMax);
    EXPECT_EQ(config.textStyle.rubySize, 0);
    EXPECT_EQ(config.textStyle.lineSpace, -kuv::kSpacingLimit);
    EXPECT_EQ(config.textStyle.weight, kuv::kWeightMax);
    EXPECT_EQ(config.sound[kuv::SND_CH_ALL].volume, 499);
    EXPECT_EQ(config.sound[kuv::SND_CH_BGM].volume, 0);
    EXPECT_EQ(config.sound[kuv::SND_CH_SE].volume, 499);
    EXPECT_EQ(config.effectSpeed, 255);
    EXPECT_EQ(config.skipMode, 7);   // taken as it is; its users treat other values
    // Keys not in the file keep their values.
    EXPECT_EQ(config.mesWnd.green, 0);
    EXPECT_EQ(config.autoSpeed, 63);
}

TEST_F(ConfigTest, FontNamesMustFitTheirField)
{
    struct Case {
        size_t length;
        bool taken;
    } cases[] = {{32, true}, {33, false}, {40, false}};
    for (const auto& c : cases) {
        // 32 bytes fit and 33 do not. A name that is too long is not cut to its first 32 bytes;
        // the field keeps the default face, and the load still succeeds.
        const std::string face(c.length, 'F');
        WriteFile("[font]\r\nfont_name=" + face + "\r\n");
        KUV_CONFIG config;
        ASSERT_TRUE(kuv::LoadConfig(config, Name().c_str()));
        EXPECT_EQ(std::string(config.textStyle.faceName), c.taken ? face : std::string("ＭＳ ゴシック"))
            << c.length;
    }
}

TEST_F(ConfigTest, MissingOrEmptyFiles)
{
    KUV_CONFIG config;
    // Not the default of 63, so the checks below also catch a load that resets the block. A
    // missing file is a failure and an empty one a success, but both leave the values alone.
    config.messageSpeed = 1;
    EXPECT_FALSE(kuv::LoadConfig(config, Name().c_str()));
    EXPECT_EQ(config.messageSpeed, 1);

    WriteFile("");
    ASSERT_TRUE(kuv::LoadConfig(config, Name().c_str()));
    EXPECT_EQ(config.messageSpeed, 1);
}

// A FIFO (without a writer), a link to a device or a folder in the file's place is read as no
// file, without waiting on it; the settings written at exit replace the FIFO and the link with a
// file (the device is left alone) and leave the folder.
TEST_F(ConfigTest, WhatIsNoRegularFileIsNoSettingsFile)
{
    // make puts the object at the host path and reports whether that worked; its lambdas capture
    // nothing, so they convert to plain function pointers. replaced is the expected result of
    // SaveConfig and also decides whether the file is read back.
    struct Kind {
        const char* name;
        bool (*make)(const std::string& host);
        bool replaced;
    };
    const Kind kinds[] = {
        {"FIFO", [](const std::string& host) { return mkfifo(host.c_str(), 0600) == 0; }, true},
        {"link to /dev/zero", [](const std::string& host) { return symlink("/dev/zero", host.c_str()) == 0; }, true},
        {"folder", [](const std::string& host) { return std::filesystem::create_directory(host); }, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A new folder for each kind, because what one kind leaves behind would be in the way of
        // the next.
        testsupport::TempDir place;
        const std::string name = place.LogicalOf("config.inf");
        ASSERT_TRUE(kind.make(place.HostOf("config.inf")));
        KUV_CONFIG config;
        config.messageSpeed = 1;
        // Opening a FIFO to read normally waits for a writer, and /dev/zero never comes to an end,
        // so a plain open and read would hang here instead of failing.
        EXPECT_FALSE(kuv::LoadConfig(config, name.c_str()));
        EXPECT_EQ(config.messageSpeed, 1);
        EXPECT_EQ(kuv::SaveConfig(KUV_CONFIG(), name.c_str()), kind.replaced);
        if (kind.replaced) {
            // The path now gives the complete settings text, so the save did not write into the
            // FIFO or through the link.
            EXPECT_EQ(place.ReadHostFile("config.inf"), kDefaultFile);
        }
    }
}

TEST_F(ConfigTest, AFailedSaveReportsFailureAndKeepsTheOldFile)
{
    // The folder "missing" does not exist, and SaveConfig reports failure rather than creating it.
    EXPECT_FALSE(kuv::SaveConfig(KUV_CONFIG(), dir.LogicalOf("missing\\config.inf").c_str()));

    WriteFile("[text]\r\nmessage_speed=1\r\n");
    dir.WriteHostFile("config.inf.dir/placeholder", "");
    // A folder in the file's place cannot be replaced.
    EXPECT_FALSE(kuv::SaveConfig(KUV_CONFIG(), dir.LogicalOf("config.inf.dir").c_str()));
    // The failed save was aimed at config.inf.dir; the settings file beside it must keep its
    // bytes.
    EXPECT_EQ(dir.ReadHostFile("config.inf"), "[text]\r\nmessage_speed=1\r\n");
}

}  // namespace
