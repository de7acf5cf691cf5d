// An output rests while nothing that wakes it plays, and a buffer started meanwhile wakes it and
// is heard from its first frame.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using audiotest::CountingBuffer;
using audiotest::Frames;
using audiotest::operator+;

// Checks when an output stops calling its mixer and what starts it again. Whether to rest is
// settled in a mixing pass, after that pass has been mixed, while Play on a buffer wakes a resting
// output at once. The tests count rests and wakes and use the cursor to tell whether the mixer
// ran. Stopping the output cuts this link until it is started again.
class AudioRestTest : public audiotest::MixedOutputTest {};

TEST_F(AudioRestTest, ASilentLoopAloneLetsTheOutputRestAndTheMixerIsNotCalled)
{
    auto filler = CountingBuffer(mixer, 1000);
    // Such a buffer is mixed while the output runs, but neither keeps it running nor wakes it.
    filler->SetWakesOutput(false);
    filler->Play(true);
    EXPECT_FALSE(output.IsResting()) << "an output starts running";
    EXPECT_EQ(Heard(10), Frames(0, 9)) << "the pass that finds only the loop still mixes it";
    EXPECT_TRUE(output.IsResting());
    EXPECT_EQ(output.RestCount(), 1);
    EXPECT_EQ(Heard(10), std::vector<int32_t>(10, -1)) << "resting: silence";
    // Ten frames of 4 bytes from the first pass; the second pass moved nothing.
    EXPECT_EQ(filler->GetCurrentPosition(), 40u) << "and the mixer was not called";
    filler->Play(true);
    EXPECT_TRUE(output.IsResting()) << "the loop does not wake the output";
}

TEST_F(AudioRestTest, ASoundStartedWhileRestingIsHeardFromItsStartAndTheOutputRestsAfterIt)
{
    // With nothing playing, a single pass is enough to bring the output to rest.
    EXPECT_EQ(Heard(5), std::vector<int32_t>(5, -1));
    ASSERT_TRUE(output.IsResting());

    auto sound = CountingBuffer(mixer, 30);
    sound->Play(false);
    EXPECT_FALSE(output.IsResting()) << "woken at once, not on a later pass";
    EXPECT_EQ(output.WakeCount(), 1);
    EXPECT_EQ(Heard(20), Frames(0, 19));
    sound->Play(false);
    EXPECT_EQ(output.WakeCount(), 1) << "a buffer already playing wakes nothing";
    EXPECT_FALSE(output.IsResting());
    EXPECT_EQ(Heard(20), Frames(20, 29) + std::vector<int32_t>(10, -1));
    EXPECT_TRUE(output.IsResting()) << "the pass in which the sound ended";
    // The first rest came from the empty pass at the start, before the sound was made.
    EXPECT_EQ(output.RestCount(), 2);

    // Stopped by the game: the next pass rests.
    auto loop = CountingBuffer(mixer, 10);
    loop->Play(true);
    EXPECT_EQ(Heard(15), Frames(0, 9) + Frames(0, 4));
    // Stop does not bring the rest by itself; the one-frame pass below does.
    loop->Stop();
    EXPECT_FALSE(output.IsResting());
    Heard(1);
    EXPECT_TRUE(output.IsResting());
    // One wake for the sound and one for the loop.
    EXPECT_EQ(output.WakeCount(), 2);
}

TEST_F(AudioRestTest, AStoppedOutputIsNotWokenAndAStartedOneRunsAgain)
{
    Heard(1);
    ASSERT_TRUE(output.IsResting());
    output.Stop();
    auto sound = CountingBuffer(mixer, 10);
    sound->Play(false);
    EXPECT_EQ(output.WakeCount(), 0) << "the hook went with the output";
    EXPECT_TRUE(output.Mix(4).empty());

    // Starting the output runs it without a wake, and the sound begins at frame 0 because nothing
    // was mixed while the output was stopped.
    ASSERT_TRUE(output.Start(&mixer));
    EXPECT_FALSE(output.IsResting());
    EXPECT_EQ(Heard(4), Frames(0, 3)) << "the sound that waited plays from where it was";
}

}  // namespace
