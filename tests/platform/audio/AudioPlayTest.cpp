// The play cursor: playing, stopping, the end of the data, looping with a loop start, stop-at.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using audiotest::CountingBuffer;
using audiotest::Frames;
using audiotest::operator+;

// Follows the play cursor through a buffer whose frames can be told apart, so that the frames
// heard show exactly where it went. Heard mixes a number of frames and returns the frame numbers,
// with -1 for silence, while positions set and read on the buffer are bytes, four to a frame.
// Tests set position, loop start or stop-at first, then play, listen, and check the cursor and the
// playing state. The cursor moves only through mixing and SetCurrentPosition, or back to the start
// when the data ends.
class AudioPlayTest : public audiotest::MixedOutputTest {};

TEST_F(AudioPlayTest, PlayMovesTheCursorAndStopHoldsIt)
{
    auto buffer = CountingBuffer(mixer, 1000);
    EXPECT_EQ(Heard(50), std::vector<int32_t>(50, -1)) << "a stopped buffer is not heard";
    EXPECT_EQ(buffer->GetCurrentPosition(), 0u);

    buffer->Play(false);
    EXPECT_EQ(Heard(100), Frames(0, 99));
    EXPECT_EQ(buffer->GetCurrentPosition(), 400u);

    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(Heard(10), std::vector<int32_t>(10, -1));
    EXPECT_EQ(buffer->GetCurrentPosition(), 400u);

    buffer->Play(false);
    EXPECT_EQ(Heard(5), Frames(100, 104)) << "playing goes on where it stopped";
    // 803 / 4 = 200 whole frames, so the cursor goes to byte 800.
    ASSERT_TRUE(buffer->SetCurrentPosition(803));
    EXPECT_EQ(buffer->GetCurrentPosition(), 800u) << "rounded down to a frame";
    EXPECT_EQ(Heard(3), Frames(200, 202));
    // 4000 is the size of the buffer, one past its last byte. The refusal leaves the cursor after
    // frame 202, at 203 x 4 = 812.
    EXPECT_FALSE(buffer->SetCurrentPosition(4000));
    EXPECT_EQ(buffer->GetCurrentPosition(), 812u);
}

TEST_F(AudioPlayTest, ANonLoopingBufferEndsAfterItsLastFrame)
{
    auto buffer = CountingBuffer(mixer, 100);
    plat::CEvent stopped;
    ASSERT_TRUE(buffer->SetNotifications({{plat::kAudioNotifyStop, &stopped}}));
    ASSERT_TRUE(buffer->SetCurrentPosition(60 * 4));
    buffer->Play(false);
    // Frames 60 to 99 are forty; the other ten of the same call are silent, so the end can fall
    // inside a mix call.
    EXPECT_EQ(Heard(50), Frames(60, 99) + std::vector<int32_t>(10, -1));
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_TRUE(stopped.IsSet());
    EXPECT_EQ(buffer->GetCurrentPosition(), 0u) << "ready to play again from the start";
    buffer->Play(false);
    EXPECT_EQ(Heard(2), Frames(0, 1));
}

TEST_F(AudioPlayTest, LoopingContinuesAtTheLoopStart)
{
    auto buffer = CountingBuffer(mixer, 100);
    ASSERT_TRUE(buffer->SetLoopStart(40 * 4));
    EXPECT_EQ(buffer->GetLoopStart(), 160u);
    EXPECT_FALSE(buffer->SetLoopStart(400));
    buffer->Play(true);
    // 100 + 60 + 60 + 30 = 250 frames: only the first pass plays frames 0 to 39, and later ones
    // begin at 40.
    EXPECT_EQ(Heard(250), Frames(0, 99) + Frames(40, 99) + Frames(40, 99) + Frames(40, 69));
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetCurrentPosition(), 70u * 4);

    // Play on a playing buffer only changes the looping flag: this pass is the last.
    buffer->Play(false);
    EXPECT_EQ(Heard(40), Frames(70, 99) + std::vector<int32_t>(10, -1));
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(AudioPlayTest, StopAtStopsExactlyOnArrival)
{
    struct StopCase {
        const char* what;
        bool looping;
        uint32_t loopStart;   // frames
        uint32_t start;       // frames
        uint32_t stopAt;      // bytes
        std::vector<int32_t> heard;
    };
    // The frame at the stop offset is not heard. Arriving by the wrap counts, as with the loop
    // start at 40, but starting on the offset does not: from 20 the cursor plays 80 frames to the
    // end and 20 more before it stops.
    const StopCase cases[] = {
        {"inside the first pass", false, 0, 0, 30 * 4, Frames(0, 29)},
        {"an offset inside a frame", false, 0, 0, 30 * 4 + 3, Frames(0, 29)},
        {"after the wrap", true, 0, 50, 10 * 4, Frames(50, 99) + Frames(0, 9)},
        {"at the loop start", true, 40, 60, 40 * 4, Frames(60, 99)},
        {"where playing starts: after one whole pass", true, 0, 20, 20 * 4, Frames(20, 99) + Frames(0, 19)},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new buffer for each case: the last one is still playing when its case ends, and only
        // its release keeps it out of the next case's sound.
        auto buffer = CountingBuffer(mixer, 100);
        plat::CEvent stopped;
        ASSERT_TRUE(buffer->SetNotifications({{plat::kAudioNotifyStop, &stopped}}));
        ASSERT_TRUE(buffer->SetLoopStart(c.loopStart * 4));
        ASSERT_TRUE(buffer->SetCurrentPosition(c.start * 4));
        ASSERT_TRUE(buffer->SetStopAt(c.stopAt));
        buffer->Play(c.looping);

        const uint32_t total = 300;
        std::vector<int32_t> expected = c.heard;
        // Silence up to 300 frames shows that nothing plays on after the stop, in looping cases
        // too.
        expected.resize(total, -1);
        EXPECT_EQ(Heard(total), expected);
        EXPECT_FALSE(buffer->IsPlaying());
        EXPECT_TRUE(stopped.IsSet());
        // Integer division rounds to the frame: 123 / 4 * 4 = 120.
        EXPECT_EQ(buffer->GetCurrentPosition(), c.stopAt / 4 * 4);

        // Stop-at fires once: playing again goes past the same offset.
        buffer->Play(c.looping);
        // The first frame heard is the one at the stop offset, which was held back before.
        EXPECT_EQ(Heard(2).front(), static_cast<int32_t>(c.stopAt / 4));
        EXPECT_TRUE(buffer->IsPlaying());
    }
}

TEST_F(AudioPlayTest, StopAtCanBeClearedAndRefusesOffsetsPastTheEnd)
{
    auto buffer = CountingBuffer(mixer, 100);
    EXPECT_FALSE(buffer->SetStopAt(400));
    ASSERT_TRUE(buffer->SetStopAt(10 * 4));
    // The special value takes the stop at frame 10 away, so the twenty frames below run straight
    // through it.
    ASSERT_TRUE(buffer->SetStopAt(plat::kAudioNoStop));
    buffer->Play(false);
    EXPECT_EQ(Heard(20), Frames(0, 19));
}

}  // namespace
