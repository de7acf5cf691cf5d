// Position notifications: set on the mix call in which the cursor arrives, across the wrap, and
// several in one call.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using audiotest::CountingBuffer;

// Checks when a buffer sets the events tied to offsets in its data. Tests hand a buffer a list of
// offsets and events, play it, and mix counted numbers of frames, so that the cursor's place is
// known after each call. An event is set when the cursor arrives at its frame by playing, not when
// playing starts there or a jump goes over it. Events stay set until Reset, so a test that wants
// to see a second arrival clears them first.
class AudioNotifyTest : public audiotest::MixedOutputTest {
protected:
    // The buffers keep plain pointers to these events. As fixture members they outlive the
    // buffers, which are locals of the test bodies.
    plat::CEvent at0, at10, at50, at99, stopped;
};

TEST_F(AudioNotifyTest, EachEventIsSetByTheMixCallThatReachesItsOffset)
{
    auto buffer = CountingBuffer(mixer, 100);
    // Offset 41 lies inside frame 10, which spans bytes 40 to 43, and counts as that frame. The
    // list need not be in order.
    ASSERT_TRUE(buffer->SetNotifications({{50 * 4, &at50}, {10 * 4 + 1, &at10}, {99 * 4, &at99}}));
    buffer->Play(false);
    struct Step {
        uint32_t frames;       // mixed by hand, one call
        bool at10, at50, at99;
    };
    // The frames add up to 99, so at99 is set with the cursor on the last frame but that frame not
    // yet mixed. Flags once true stay true, as nothing resets the events.
    const Step steps[] = {
        {9, false, false, false},    // the cursor is at 9
        {1, true, false, false},     // arrives at 10
        {39, true, false, false},    // at 49
        {1, true, true, false},      // at 50
        {48, true, true, false},     // at 98
        {1, true, true, true},       // at 99, the last frame
    };
    for (const Step& step : steps) {
        output.Mix(step.frames);
        SCOPED_TRACE(buffer->GetCurrentPosition() / 4);
        EXPECT_EQ(at10.IsSet(), step.at10);
        EXPECT_EQ(at50.IsSet(), step.at50);
        EXPECT_EQ(at99.IsSet(), step.at99);
    }
}

TEST_F(AudioNotifyTest, OneMixCallSetsEveryOffsetItPassesAcrossTheWrap)
{
    auto buffer = CountingBuffer(mixer, 100);
    ASSERT_TRUE(buffer->SetNotifications(
        {{0, &at0}, {10 * 4, &at10}, {50 * 4, &at50}, {99 * 4, &at99}, {plat::kAudioNotifyStop, &stopped}}));
    ASSERT_TRUE(buffer->SetCurrentPosition(90 * 4));
    buffer->Play(true);
    // 25 frames from 90: arrives at 91 .. 99, 0 .. 14.
    output.Mix(25);
    EXPECT_TRUE(at99.IsSet());
    EXPECT_TRUE(at0.IsSet());
    EXPECT_TRUE(at10.IsSet());
    EXPECT_FALSE(at50.IsSet());
    EXPECT_FALSE(stopped.IsSet()) << "a looping buffer keeps playing";

    // Every pass sets them again.
    for (plat::CEvent* e : {&at0, &at10, &at50, &at99}) e->Reset();
    // The cursor was at 15 after the first call. A hundred more frames go once round the loop and
    // so meet the four offsets again.
    output.Mix(100);
    EXPECT_TRUE(at0.IsSet() && at10.IsSet() && at50.IsSet() && at99.IsSet());

    buffer->Stop();
    // Stop sets the event itself; no mix call is needed.
    EXPECT_TRUE(stopped.IsSet());
}

TEST_F(AudioNotifyTest, TheStartingFrameAndJumpsDoNotCount)
{
    auto buffer = CountingBuffer(mixer, 100);
    ASSERT_TRUE(buffer->SetNotifications({{0, &at0}, {50 * 4, &at50}}));
    buffer->Play(true);
    output.Mix(10);
    EXPECT_FALSE(at0.IsSet()) << "playing started there; nothing arrived";
    // The jump from frame 10 to 60 goes over offset 50 without setting its event.
    ASSERT_TRUE(buffer->SetCurrentPosition(60 * 4));
    EXPECT_FALSE(at50.IsSet());
    output.Mix(45);   // 60 .. 99, 0 .. 4
    EXPECT_TRUE(at0.IsSet());
    EXPECT_FALSE(at50.IsSet());
}

TEST_F(AudioNotifyTest, ALoopStartOnlyPassesOffsetsFromThereOn)
{
    auto buffer = CountingBuffer(mixer, 100);
    ASSERT_TRUE(buffer->SetNotifications({{10 * 4, &at10}, {50 * 4, &at50}}));
    ASSERT_TRUE(buffer->SetLoopStart(30 * 4));
    ASSERT_TRUE(buffer->SetCurrentPosition(60 * 4));
    buffer->Play(true);
    // Forty frames reach the end and the wrap goes to 30, so frame 50 is met twenty frames later,
    // while frame 10 is never reached.
    output.Mix(200);   // 60 .. 99, then 30 .. 99 again and again
    EXPECT_FALSE(at10.IsSet());
    EXPECT_TRUE(at50.IsSet());
}

TEST_F(AudioNotifyTest, BadListsAreRefusedAndTheOldOneStays)
{
    auto buffer = CountingBuffer(mixer, 100);
    ASSERT_TRUE(buffer->SetNotifications({{10 * 4, &at10}}));
    // The buffer is 400 bytes, so offset 400 is one past the last. One bad entry refuses the whole
    // list, including the good entry before it.
    EXPECT_FALSE(buffer->SetNotifications({{20 * 4, &at50}, {400, &at99}}));
    EXPECT_FALSE(buffer->SetNotifications({{20 * 4, nullptr}}));
    ASSERT_EQ(buffer->GetNotifications().size(), 1u);
    EXPECT_EQ(buffer->GetNotifications()[0].event, &at10);
    buffer->Play(false);
    output.Mix(30);
    EXPECT_TRUE(at10.IsSet());
    EXPECT_FALSE(at50.IsSet());

    // An empty list removes them all.
    at10.Reset();
    ASSERT_TRUE(buffer->SetNotifications({}));
    // The cursor was at frame 30. It has to go back to pass frame 10 again, or the unset event
    // would prove nothing.
    ASSERT_TRUE(buffer->SetCurrentPosition(0));
    output.Mix(30);
    EXPECT_FALSE(at10.IsSet());
}

TEST_F(AudioNotifyTest, TheListReadsBackInPlayOrderWithStopsLast)
{
    auto buffer = CountingBuffer(mixer, 100);
    // Byte 203 is in frame 50, since 203 / 4 = 50, so it reads back as 200. The entries are given
    // out of order to show the sorting.
    ASSERT_TRUE(buffer->SetNotifications({{50 * 4 + 3, &at50}, {plat::kAudioNotifyStop, &stopped}, {10 * 4, &at10}}));
    const std::vector<plat::AudioNotify> held = buffer->GetNotifications();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].offset, 40u);
    EXPECT_EQ(held[0].event, &at10);
    EXPECT_EQ(held[1].offset, 200u);   // inside frame 50: its first byte
    EXPECT_EQ(held[1].event, &at50);
    EXPECT_EQ(held[2].offset, plat::kAudioNotifyStop);
    EXPECT_EQ(held[2].event, &stopped);
}

}  // namespace
