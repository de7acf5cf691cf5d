// Making buffers, writing their data, and lifetimes of buffers and mixer.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using audiotest::Bytes16;
using audiotest::ConstantBuffer;
using audiotest::Format;

// Checks which buffers a mixer agrees to make, how writes land in them, and what outlives what.
// Data goes in through Write or WriteSilence, and a null output started on the mixer then pulls
// frames by hand, so the stored bytes are judged by the samples that come out. The output must be
// started before Mix gives samples, and stopped before its mixer is freed.
TEST(AudioBufferTest, CreationRefusesBadFormatsAndSizes)
{
    plat::CAudioMixer mixer;
    struct CreateCase {
        const char* what;
        plat::AudioFormat format;
        uint32_t bytes;
        bool made;
    };
    // A 16-bit stereo frame is 2 x 2 = 4 bytes, so 4 bytes pass and 3 do not. Ten bytes are two
    // and a half frames, yet the buffer is made and reports all 10.
    const CreateCase cases[] = {
        {"16-bit stereo", Format(44100, 2, 16), 4, true},
        {"8-bit mono, one byte", Format(8000, 1, 8), 1, true},
        {"a partial frame at the end", Format(22050, 2, 16), 10, true},
        {"three channels", Format(44100, 3, 16), 600, false},
        {"24-bit", Format(44100, 2, 24), 600, false},
        {"rate 0", Format(0, 2, 16), 400, false},
        {"rate too high", Format(plat::kMaxAudioRate + 1, 2, 16), 400, false},
        {"no bytes", Format(44100, 2, 16), 0, false},
        {"less than a frame", Format(44100, 2, 16), 3, false},
        {"too large", Format(44100, 2, 16), plat::kMaxAudioBufferBytes + 1, false},
    };
    for (const CreateCase& c : cases) {
        auto buffer = mixer.CreateBuffer(c.format, c.bytes);
        EXPECT_EQ(buffer != nullptr, c.made) << c.what;
        if (buffer) {
            EXPECT_EQ(buffer->Size(), c.bytes) << c.what;
            EXPECT_FALSE(buffer->IsPlaying()) << c.what;
            EXPECT_EQ(buffer->GetVolume(), 0) << c.what;
        }
    }
}

TEST(AudioBufferTest, WritesWrapAtTheEndAndBadOnesChangeNothing)
{
    plat::CAudioMixer mixer;
    plat::CNullAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer));
    auto buffer = mixer.CreateBuffer(Format(44100, 1, 16), 8);   // four frames
    const std::vector<uint8_t> wrapped = Bytes16({3, 4, 1});
    // Two bytes fit at offset 6 and the other four go to offset 0, so the frames hold 4, 1, unset,
    // 3 until the next write fills frame 2.
    ASSERT_TRUE(buffer->Write(6, wrapped.data(), 6));   // frame 3, then frames 0 and 1
    const std::vector<uint8_t> two = Bytes16({2});
    ASSERT_TRUE(buffer->Write(4, two.data(), 2));

    // If a refused write left anything behind, samples of 0x7F7F would show up in the mix below.
    const std::vector<uint8_t> junk(16, 0x7F);
    EXPECT_FALSE(buffer->Write(8, junk.data(), 2)) << "offset at the end";
    EXPECT_FALSE(buffer->Write(0, junk.data(), 9)) << "more than the buffer";
    EXPECT_FALSE(buffer->Write(0, nullptr, 2));
    // A null pointer is accepted when there is nothing to copy.
    EXPECT_TRUE(buffer->Write(2, nullptr, 0));

    buffer->Play(false);
    // Each mono sample appears twice, once for the left and once for the right.
    EXPECT_EQ(output.Mix(4), (std::vector<int16_t>{4, 4, 1, 1, 2, 2, 3, 3}));
}

TEST(AudioBufferTest, SilenceIsTheMidpointOfEightBitData)
{
    plat::CAudioMixer mixer;
    plat::CNullAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer));
    auto buffer = mixer.CreateBuffer(Format(44100, 2, 8), 8);
    EXPECT_TRUE(buffer->Write(0, std::vector<uint8_t>(8, 0xFF).data(), 8));
    // Four bytes from offset 6 cover bytes 6, 7, 0 and 1, so silence wraps as Write does.
    ASSERT_TRUE(buffer->WriteSilence(6, 4));   // the last frame and the first
    EXPECT_FALSE(buffer->WriteSilence(8, 1));
    buffer->Play(false);
    // 0xFF becomes (255 - 128) x 256 = 32512, and the silent midpoint 0x80 becomes 0.
    EXPECT_EQ(output.Mix(4), (std::vector<int16_t>{0, 0, 32512, 32512, 32512, 32512, 0, 0}));
}

TEST(AudioBufferTest, BuffersAndTheMixerMayEndInEitherOrder)
{
    // Held by pointer so that the mixer can be ended while a buffer made by it lives on.
    auto mixer = std::make_unique<plat::CAudioMixer>();
    plat::CNullAudioOutput output;
    ASSERT_TRUE(output.Start(mixer.get()));
    auto kept = ConstantBuffer(*mixer, 16, 1000);
    {
        auto gone = ConstantBuffer(*mixer, 16, 5000);
        // It loops and is still playing when the scope frees it. If it stayed in the mix, 6000
        // would be heard below instead of 1000.
        gone->Play(true);
    }
    kept->Play(true);
    EXPECT_EQ(output.Mix(2), std::vector<int16_t>(4, 1000)) << "a freed buffer is no longer mixed";

    // The output was started on this mixer, so it is stopped before the mixer goes.
    output.Stop();
    mixer.reset();
    // The buffer still answers; it is only not mixed any more.
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_TRUE(kept->SetCurrentPosition(8));
    EXPECT_EQ(kept->GetCurrentPosition(), 8u);
    EXPECT_TRUE(output.Mix(4).empty()) << "a stopped null output mixes nothing";
}

}  // namespace
