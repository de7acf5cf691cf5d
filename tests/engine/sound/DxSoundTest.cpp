// The sound manager: device set-up, the error-code lists of its failures, giving sounds back and
// the collector, and the release of everything at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/Sound.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/sound/FakeSndDec.h"
#include "tests/engine/sound/SoundFixture.h"
#include "tests/support/TempDir.h"

namespace soundtest {
namespace {

// Flattens the manager's code list to text, so a whole list such as "d-1" is compared in one step;
// an empty string means that no code is held.
std::string Codes(const org::CErrCode& codes)
{
    org::CString text;
    codes.GetErrString(&text);
    return org::ToStdString(text);
}

using DxSoundTest = SoundFixture;

// All rows share one manager and expect an exact list, so a New that kept the codes of the row
// before would fail the next one. The good sound at the end shows that a success leaves the list
// empty.
TEST_F(DxSoundTest, FailuresLeaveTheirCodeLists)
{
    WriteSound("good.snd", FakeSoundFile(1000, kRate, 1, 1000));
    WriteSound("text.snd", "not a sound");
    WriteSound("bad.snd", "FAILSND");
    WriteSound("empty.snd", FakeSoundFile(0, kRate, 1, 1000));
    // The fake decoder opens this file and reports three channels without complaint, so the
    // refusal has to come from the sound itself.
    WriteSound("weird.snd", FakeSoundFile(1000, kRate, 3, 1000));
    struct Case {
        const char* name;
        std::string codes;
    };
    const std::vector<Case> cases = {
        {nullptr, "b"},
        {"missing.snd", "d"},      // no file: the sound adds no code of its own
        {"text.snd", "d-1"},       // no decoder for it
        {"bad.snd", "d-2"},        // the decoder could not open it
        {"empty.snd", "d-7"},      // no data
        {"weird.snd", "d-6"},      // three channels
    };
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(manager.New(c.name, false), nullptr) << (c.name ? c.name : "null");
        EXPECT_EQ(Codes(manager), c.codes) << (c.name ? c.name : "null");
    }
    EXPECT_EQ(manager.GetLiveCount(), 0);
    // A sound that failed to load is no longer live but may still be waiting for the collector, so
    // the queue is polled instead of being compared at once.
    EXPECT_TRUE(WaitUntil([&] { return manager.GetQueuedCount() == 0; }));
    kuv::ISound* good = manager.New("good.snd", false);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(Codes(manager), "");
    // A null second name is refused with the same code as a null name in New, although the first
    // name is a good file.
    EXPECT_EQ(manager.NewIntroLoop("good.snd", nullptr, false), nullptr);
    EXPECT_EQ(Codes(manager), "b");
}

// Three managers each lack one thing: the output, the library, or the function that deletes
// decoders. SoundFixture cannot be used here because its SetUp asserts that every one of these
// steps succeeds.
TEST(DxSoundSetupTest, WithoutDeviceOrDecoderEverySoundFails)
{
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    // Reset on the way in and again at the end, as the fixture does, so the test neither inherits
    // file-control state nor leaves any behind.
    kuv::CFileCtrl::ResetForTesting();
    dir.WriteHostFile("a.snd", FakeSoundFile(1000, kRate, 1, 1000));
    testsupport::LogCapture log;

    kuv::CDxSound noOutput;
    EXPECT_FALSE(noOutput.Initialize("Sound.dll"));
    EXPECT_EQ(Codes(noOutput), "0");
    EXPECT_TRUE(log.Has("err = DirectSound初期化失敗"));
    EXPECT_FALSE(noOutput.SetupDevice());
    EXPECT_EQ(Codes(noOutput), "1");
    // With no device, New stops at code 1 and never gets as far as the "d" codes of a sound that
    // failed to load.
    EXPECT_EQ(noOutput.New("a.snd", false), nullptr);
    EXPECT_EQ(Codes(noOutput), "1");

    // The device is made, but the library is not there: sounds are made and fail to load,
    // and without a collector they are freed at once.
    plat::CNullAudioOutput output;
    // Locals are destroyed in reverse order, so the managers that hold a pointer to output are
    // gone before output is.
    kuv::CDxSound noLibrary;
    noLibrary.SetOutput(&output);
    EXPECT_FALSE(noLibrary.Initialize(dir.LogicalOf("NoSuch.dll").c_str()));
    EXPECT_EQ(Codes(noLibrary), "2");
    EXPECT_TRUE(log.Has("NoSuch.dll ロード失敗"));
    // The device does not depend on the library: set-up succeeds after the failed Initialize, and
    // the lack shows only when a sound is loaded, with the same "d-1" as a file that no decoder
    // takes.
    EXPECT_TRUE(noLibrary.SetupDevice());
    EXPECT_EQ(noLibrary.New("a.snd", false), nullptr);
    EXPECT_EQ(Codes(noLibrary), "d-1");
    EXPECT_EQ(noLibrary.GetLiveCount(), 0);
    EXPECT_EQ(noLibrary.GetQueuedCount(), 0);

    kuv::CDxSound noExports;
    noExports.SetOutput(&output);
    // The two functions are accepted only as a pair. A decoder that could be made but not deleted
    // would leak, so the null deleter alone makes the call fail.
    EXPECT_FALSE(noExports.InitializeWithDecoder(CreateFakeSndDec, nullptr));
    EXPECT_EQ(Codes(noExports), "3");
    kuv::CFileCtrl::ResetForTesting();
}

// A device whose capabilities cannot be read gets the first fallback entry it accepts, from 44100
// Hz 16-bit stereo down; one that accepts none leaves code 7 and a message, and set-up goes on.
TEST(DxSoundSetupTest, FormatFallback)
{
    // Reporting no capabilities forces the manager onto its fallback table, and AcceptFormat then
    // plays the part of a device that takes just the listed entries.
    class Picky : public kuv::CDxSound {
    public:
        std::vector<int> accepted;   // fallback entries the device takes
        std::vector<std::string> messages;

    protected:
        bool GetDeviceCaps(kuv::SOUND_DEVICE_CAPS&) override { return false; }
        bool AcceptFormat(const plat::AudioFormat& format) override
        {
            for (int entry : accepted) {
                const plat::AudioFormat f = FallbackFormat(entry);
                // Only rate, channels and sample size decide a match; the other fields of the
                // format are not compared.
                if (f.samplesPerSec == format.samplesPerSec && f.channels == format.channels &&
                    f.bitsPerSample == format.bitsPerSample) {
                    return true;
                }
            }
            return false;
        }
    };
    struct Case {
        std::vector<int> accepted;
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
    };
    // The highest accepted entry wins, whatever lower ones are listed. With {0, 8, 9} the search
    // passes 15 down to 10 and stops at 9, which is 22050 Hz mono 16-bit; entry 8 is never chosen.
    const std::vector<Case> cases = {
        {{0, 5, 15}, 44100, 2, 16},
        {{0, 8, 9}, 22050, 1, 16},
        {{0, 2}, 8000, 2, 8},
        {{0}, 8000, 1, 8},
    };
    plat::CNullAudioOutput output;
    for (const Case& c : cases) {
        Picky manager;
        manager.SetOutput(&output);
        manager.accepted = c.accepted;
        ASSERT_TRUE(manager.InitializeWithDecoder(CreateFakeSndDec, DeleteFakeSndDec));
        ASSERT_TRUE(manager.SetupDevice());
        EXPECT_EQ(manager.GetPrimaryFormat().samplesPerSec, c.rate);
        EXPECT_EQ(manager.GetPrimaryFormat().channels, c.channels);
        EXPECT_EQ(manager.GetPrimaryFormat().bitsPerSample, c.bits);
        // The mixer has to run at the rate that was settled on, not at the 44100 Hz that was tried
        // first.
        EXPECT_EQ(manager.GetMixer()->DeviceRate(), c.rate);
        EXPECT_TRUE(manager.IsSilentBufferPlaying());
    }

    // The hook lambda captures nothing, so it can reach this list only because the list is static.
    // Static data outlives the test body, hence the clear in case the test is repeated in one
    // process.
    static std::vector<std::string> shown;
    shown.clear();
    Picky none;
    none.SetOutput(&output);
    none.SetMessageHook([](const char* text) { shown.push_back(text); });
    ASSERT_TRUE(none.InitializeWithDecoder(CreateFakeSndDec, DeleteFakeSndDec));
    EXPECT_TRUE(none.SetupDevice());
    EXPECT_EQ(Codes(none), "7");
    EXPECT_EQ(shown, std::vector<std::string>{"DirectSoundのフォーマットの設定に失敗しました。"});
    EXPECT_TRUE(none.IsSilentBufferPlaying());
}

// The rows fit entry = 4 x rate step + 2 for stereo + 1 for 16-bit, with the rates 8000, 11025,
// 22050 and 44100. Entry 10 is 4 x 2 + 2, so 22050 Hz stereo 8-bit. FormatFallback relies on this
// numbering.
TEST(DxSoundSetupTest, FallbackTableOrder)
{
    struct Row {
        int entry;
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
    };
    const std::vector<Row> rows = {{0, 8000, 1, 8},   {1, 8000, 1, 16},  {2, 8000, 2, 8},
                                   {7, 11025, 2, 16}, {10, 22050, 2, 8}, {15, 44100, 2, 16}};
    for (const Row& row : rows) {
        const plat::AudioFormat f = kuv::CDxSound::FallbackFormat(row.entry);
        EXPECT_EQ(f.samplesPerSec, row.rate) << row.entry;
        EXPECT_EQ(f.channels, row.channels) << row.entry;
        EXPECT_EQ(f.bitsPerSample, row.bits) << row.entry;
    }
}

// Giving back twice, or giving back what the manager never made, frees nothing twice.
TEST_F(DxSoundTest, OnlyLiveSoundsAreTakenBack)
{
    WriteSound("a.snd", FakeSoundFile(1000, kRate, 1, 1000));
    kuv::ISound* sound = manager.New("a.snd", false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(manager.GetLiveCount(), 1);
    manager.Delete(sound);
    // The collector may have freed the sound by now, so Delete may compare this pointer with the
    // live ones but must not follow it.
    manager.Delete(sound);
    manager.Delete(nullptr);
    // This sound lives on the stack; queueing it would make the collector delete memory that never
    // came from new.
    kuv::CSound foreign(manager.GetMixer(), CreateFakeSndDec, DeleteFakeSndDec);
    manager.Delete(&foreign);
    EXPECT_EQ(manager.GetLiveCount(), 0);
    // Zero or one, depending on how far the collector has got; two would mean that the same sound
    // was queued twice.
    EXPECT_LE(manager.GetQueuedCount(), 1);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetQueuedCount() == 0; }));
    EXPECT_EQ(FakeDecodersAlive(), 0);
}

// A playing sound given back keeps sounding through its 250 ms fade, then is freed.
TEST_F(DxSoundTest, APlayingSoundGivenBackFadesThenIsFreed)
{
    // Ten seconds of data last far longer than the fade and the two-second wait, so the sound
    // cannot simply run out during the test.
    WriteSound("a.snd", FakeSoundFile(10 * kRate, kRate, 1, 1000));
    kuv::ISound* sound = NewSound("a.snd", false);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, true));
    const auto start = std::chrono::steady_clock::now();
    manager.Delete(sound);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetQueuedCount() == 0; }));
    // The start time is taken before Delete, so the span holds the whole fade; the bound sits 10
    // ms below 250 to tolerate coarse timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(240));
    EXPECT_EQ(FakeDecodersAlive(), 0);
}

// Three idle sounds and one playing are left with the manager. The counts are checked straight
// after Uninitialize with no polling, so it must have freed everything, fade or not, before it
// returns. TearDown then calls it yet again.
TEST_F(DxSoundTest, UninitializeFreesSoundsNeverGivenBack)
{
    WriteSound("a.snd", FakeSoundFile(1000, kRate, 1, 1000));
    for (int i = 0; i < 3; ++i) ASSERT_NE(manager.New("a.snd", false), nullptr);
    kuv::ISound* playing = manager.New("a.snd", false);
    ASSERT_NE(playing, nullptr);
    playing->Play(0, true);
    EXPECT_EQ(FakeDecodersAlive(), 4);
    manager.Uninitialize();
    EXPECT_EQ(manager.GetLiveCount(), 0);
    EXPECT_EQ(FakeDecodersAlive(), 0);
    EXPECT_FALSE(manager.HasDevice());
    EXPECT_EQ(manager.New("a.snd", false), nullptr);
    EXPECT_EQ(Codes(manager), "1");
    manager.Uninitialize();   // a second time changes nothing
}

}  // namespace
}  // namespace soundtest
