// What the mixer writes: sample formats, volume, saturation and resampling to the device rate.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioGain.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using audiotest::Bytes16;
using audiotest::ConstantBuffer;
using audiotest::Format;

// Checks the numbers that come out of mixing: attenuation turned into a factor, two buffers summed
// and clipped, sample formats widened to 16-bit stereo, and source rates stepped to the device
// rate. Apart from the plain gain function, a test starts a null output on a mixer, fills and
// plays buffers, then pulls a set number of frames with Mix. The samples, the play cursor or both
// are compared with values worked out by hand. Cases build their own mixer and output, so no sound
// carries over from one to the next.
TEST(AudioGainTest, AttenuationToFactor)
{
    struct GainCase {
        int32_t hundredthsDb;
        float gain;
    };
    // The factor is 10 to the power of hundredths / 2000: -600 gives 10^-0.3 = 0.5011872. Values
    // above 0 count as 0, and from -10000 down the factor is exactly 0, not the 0.00001 of the
    // formula.
    const GainCase cases[] = {
        {0, 1.0f}, {250, 1.0f}, {-600, 0.5011872f}, {-2000, 0.1f}, {-6224, 0.00077268f},
        {-10000, 0.0f}, {-12000, 0.0f},
    };
    for (const GainCase& c : cases) {
        // The tolerance is relative, so where the expected gain is 0 the result must be exactly 0.
        EXPECT_NEAR(plat::GainFromAttenuation(c.hundredthsDb), c.gain, c.gain * 1e-4f) << c.hundredthsDb;
    }
}

TEST(AudioMixTest, VolumeScalesTheSamples)
{
    struct VolumeCase {
        int32_t set;
        int32_t stored;
        int16_t heard;   // of 20000
    };
    // 20000 x 0.5011872 = 10023.7, heard as 10024. Settings outside -10000 .. 0 are stored as the
    // nearer limit, which GetVolume reads back.
    const VolumeCase cases[] = {
        {0, 0, 20000}, {-600, -600, 10024}, {-10000, -10000, 0}, {500, 0, 20000}, {-20000, -10000, 0},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.set);
        plat::CAudioMixer mixer;
        plat::CNullAudioOutput output;
        ASSERT_TRUE(output.Start(&mixer));
        auto buffer = ConstantBuffer(mixer, 64, 20000);
        buffer->SetVolume(c.set);
        EXPECT_EQ(buffer->GetVolume(), c.stored);
        buffer->Play(true);
        const std::vector<int16_t>& out = output.Mix(8);
        // Eight stereo frames are 16 samples.
        EXPECT_EQ(out, std::vector<int16_t>(16, c.heard));
        // Eight frames of 4 bytes put the cursor at 32 whatever the volume, so turning a sound up
        // again does not find it behind.
        EXPECT_EQ(buffer->GetCurrentPosition(), 8u * 4) << "a silent buffer still plays on";
    }
}

TEST(AudioMixTest, TheSumSaturatesAtTheSixteenBitLimits)
{
    struct SumCase {
        int16_t a, b;
        int16_t heard;
    };
    // 30000 + 30000 = 60000 is held at 32767 instead of wrapping to a negative number. 20000 +
    // 12767 lands exactly on the limit, and 32767 - 32768 = -1 shows that opposite signs cancel
    // unclipped.
    const SumCase cases[] = {
        {30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1}, {20000, 12767, 32767},
        {-20000, -12768, -32768},
    };
    for (const SumCase& c : cases) {
        plat::CAudioMixer mixer;
        plat::CNullAudioOutput output;
        ASSERT_TRUE(output.Start(&mixer));
        auto first = ConstantBuffer(mixer, 16, c.a);
        auto second = ConstantBuffer(mixer, 16, c.b);
        first->Play(false);
        second->Play(false);
        EXPECT_EQ(output.Mix(4), std::vector<int16_t>(8, c.heard)) << c.a << " + " << c.b;
    }
}

TEST(AudioMixTest, EverySampleFormatBecomesSixteenBitStereo)
{
    struct FormatCase {
        const char* what;
        uint16_t channels;
        uint16_t bits;
        std::vector<uint8_t> data;          // two frames
        std::vector<int16_t> heard;         // the same two frames, left and right
    };
    // 8-bit samples are unsigned around 0x80 and become (value - 128) x 256: 0x80 - 20 gives
    // -5120, 0x00 gives -32768, and 0xFF only 32512. 16-bit samples pass unchanged, and mono goes
    // to both sides.
    const FormatCase cases[] = {
        {"8-bit mono", 1, 8, {0x80 + 10, 0x80 - 20}, {2560, 2560, -5120, -5120}},
        {"8-bit stereo", 2, 8, {0xFF, 0x00, 0x80, 0x81}, {32512, -32768, 0, 256}},
        {"16-bit mono", 1, 16, Bytes16({1234, -32768}), {1234, 1234, -32768, -32768}},
        {"16-bit stereo", 2, 16, Bytes16({100, -200, 32767, 7}), {100, -200, 32767, 7}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        plat::CAudioMixer mixer;
        plat::CNullAudioOutput output;
        ASSERT_TRUE(output.Start(&mixer));
        auto buffer = mixer.CreateBuffer(Format(44100, c.channels, c.bits), static_cast<uint32_t>(c.data.size()));
        ASSERT_TRUE(buffer);
        ASSERT_TRUE(buffer->Write(0, c.data.data(), static_cast<uint32_t>(c.data.size())));
        buffer->Play(false);
        std::vector<int16_t> expected = c.heard;
        // Two frames are four samples; the two zeros added are the third frame, mixed after the
        // non-looping buffer has ended.
        expected.resize(6, 0);   // and then silence
        EXPECT_EQ(output.Mix(3), expected);
    }
}

TEST(AudioMixTest, EightBitMono22050IsInterpolatedTo44100Stereo)
{
    plat::CAudioMixer mixer(44100);
    plat::CNullAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer));
    const std::vector<uint8_t> data = {0x80 + 10, 0x80 + 30, 0x80 - 20, 0x80 + 40};
    auto buffer = mixer.CreateBuffer(Format(22050, 1, 8), 4);
    ASSERT_TRUE(buffer->Write(0, data.data(), 4));
    buffer->Play(true);

    // Source values x 256: 2560, 7680, -5120, 10240; every other output frame lies halfway.
    const std::vector<int16_t> mixed = output.Mix(10);
    // Frame 1 is (2560 + 7680) / 2 = 5120 and frame 3 is (7680 - 5120) / 2 = 1280. Frame 7 blends
    // the last source frame with the first, (10240 + 2560) / 2 = 6400, because the buffer loops.
    const int16_t expected[] = {2560, 5120, 7680, 1280, -5120, 2560, 10240, 6400, 2560, 5120};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(mixed[2 * i], expected[i]) << "frame " << i;
        EXPECT_EQ(mixed[2 * i + 1], expected[i]) << "frame " << i;
    }
    // Five source frames in a buffer of four wrap to frame 1, and a frame here is one byte.
    EXPECT_EQ(buffer->GetCurrentPosition(), 1u) << "ten device frames are five source frames";
}

TEST(AudioMixTest, OtherRatesMoveTheCursorInProportion)
{
    struct RateCase {
        uint32_t sourceRate;
        uint32_t deviceRate;
        uint32_t deviceFrames;
        uint32_t sourceFrames;   // where the cursor must be
    };
    // The cursor must be at device frames x source rate / device rate: 4801 x 8000 / 48000 =
    // 800.2, so frame 800.
    const RateCase cases[] = {
        {11025, 44100, 4410, 1102},   // 1102.5: the frame playing is 1102
        {48000, 44100, 44100, 48000},
        {8000, 48000, 4801, 800},
        {44100, 22050, 1000, 2000},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceRate << " -> " << c.deviceRate);
        plat::CAudioMixer mixer(c.deviceRate);
        EXPECT_EQ(mixer.DeviceRate(), c.deviceRate);
        plat::CNullAudioOutput output;
        ASSERT_TRUE(output.Start(&mixer));
        // 100000 frames are more than the 48000 of the longest case. A buffer that ran out would
        // go back to 0 and spoil the comparison.
        auto buffer = mixer.CreateBuffer(Format(c.sourceRate, 2, 16), 100000 * 4);
        buffer->Play(false);
        // Only the cursor matters here, so the samples are dropped.
        output.Mix(c.deviceFrames);
        // The fixed-point step may lose a fraction of a frame over a whole second.
        EXPECT_NEAR(buffer->GetCurrentPosition() / 4.0, c.sourceFrames, 1.0);
    }
}

TEST(AudioMixTest, FourTimesSlowerSourceRisesInQuarterSteps)
{
    plat::CAudioMixer mixer(44100);
    plat::CNullAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer));
    auto buffer = mixer.CreateBuffer(Format(11025, 2, 16), 8);
    const std::vector<uint8_t> data = Bytes16({0, 400, 1000, -400});
    ASSERT_TRUE(buffer->Write(0, data.data(), 8));
    buffer->Play(false);
    // A device frame moves a quarter of a source frame: the left goes 0, 250, 500, 750, 1000 and
    // the right 400, 200, 0, -200, -400. Source frame 1 then fills its four device frames before
    // silence follows.
    const std::vector<int16_t> expected = {0, 400, 250, 200, 500, 0, 750, -200, 1000, -400, 1000, -400,
                                           1000, -400, 1000, -400, 0, 0};
    EXPECT_EQ(output.Mix(9), expected) << "the last frame is held, not blended with the first";
}

}  // namespace
