// Whole and streamed sounds on the null output: what streams, when quarters are refilled, and
// that a stream plays its data once, in order, and stops exactly where the data ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/sound/SoundFixture.h"

namespace soundtest {
namespace {

constexpr int kBase = 1000;

// Index of the first frame of out that differs from the fake sound's data repeated every period
// frames, up to frames; and from silence after that. -1 when all match.
long FirstMismatch(const std::vector<int16_t>& out, uint32_t frames, uint32_t period, int base)
{
    for (size_t i = 0; i < out.size(); ++i) {
        const int16_t expected = i < frames ? FakeSample(base, static_cast<uint32_t>(i % period)) : 0;
        if (out[i] != expected) return static_cast<long>(i);
    }
    return -1;
}

using SoundStreamTest = SoundFixture;

TEST_F(SoundStreamTest, OnlySoundsLongerThanTheRingStream)
{
    struct Case {
        uint32_t frames;
        bool streamFlag;
        bool streams;
    };
    const std::vector<Case> cases = {
        {5 * kRate, true, false},      // a 5-second effect is held whole
        {kRingFrames, true, false},    // exactly eight seconds still fit
        {kRingFrames + 1, true, true},
        {180 * kRate, true, true},     // a 3-minute track
        {180 * kRate, false, false},   // the channel asked for a whole buffer
    };
    for (const Case& c : cases) {
        WriteSound("s.snd", FakeSoundFile(c.frames, kRate, 1, kBase));
        kuv::CSound* sound = NewSound("s.snd", c.streamFlag);
        ASSERT_NE(sound, nullptr) << c.frames;
        EXPECT_EQ(sound->IsStreaming(), c.streams) << c.frames;
        EXPECT_EQ(sound->GetBufferSize(), c.streams ? kRingFrames * 2 : c.frames * 2) << c.frames;
        EXPECT_EQ(sound->GetBufferUnit(), c.streams ? kQuarterFrames * 2 : c.frames * 2) << c.frames;
        EXPECT_STREQ(sound->GetName(), dir.LogicalOf("snd\\s.snd").c_str());
        GiveBack(sound);
    }
}

TEST_F(SoundStreamTest, EachQuarterIsRefilledOnceItsLastFrameIsReached)
{
    WriteSound("long.snd", FakeSoundFile(180 * kRate, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("long.snd", true);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, false));
    // The notification sits on the last frame of each quarter (frames 15999, 31999, 47999). Each
    // mix passes one of them and stops a frame short of the next, so a notification a frame
    // early would be set by the same call and counted in the same refill pass.
    output.Mix(2 * kQuarterFrames - 2);   // to 31998
    EXPECT_EQ(SettledRefills(sound, 1), 1u);
    output.Mix(kQuarterFrames);   // to 47998
    EXPECT_EQ(SettledRefills(sound, 2), 2u);
    output.Mix(1);   // 47999
    EXPECT_EQ(SettledRefills(sound, 3), 3u);
    GiveBack(sound);
}

// The data comes out once, in order, and the buffer stops on the first frame after it, wherever
// in the ring that falls: inside a quarter, on a quarter boundary, on the ring's end, just before
// it, and where a damaged file ends before its stated size.
TEST_F(SoundStreamTest, AStreamPlaysItsDataOnceAndStopsWhereItEnds)
{
    struct Case {
        uint32_t frames;
        uint32_t decodable;
        const char* what;
    };
    const std::vector<Case> cases = {
        {5 * kQuarterFrames + 1234, 5 * kQuarterFrames + 1234, "inside a quarter, after a wrap"},
        {6 * kQuarterFrames, 6 * kQuarterFrames, "on a quarter boundary"},
        {8 * kQuarterFrames, 8 * kQuarterFrames, "on the ring's end"},
        {8 * kQuarterFrames - 100, 8 * kQuarterFrames - 100, "12.5 ms before the ring's end"},
        {9 * kQuarterFrames + 1, 9 * kQuarterFrames + 1, "one frame into a quarter"},
        {12 * kQuarterFrames, 5 * kQuarterFrames + 77, "a damaged end"},
    };
    for (const Case& c : cases) {
        WriteSound("t.snd", FakeSoundFile(c.frames, kRate, 1, kBase, c.decodable));
        kuv::CSound* sound = NewSound("t.snd", true);
        ASSERT_NE(sound, nullptr) << c.what;
        ASSERT_TRUE(sound->IsStreaming()) << c.what;
        ASSERT_TRUE(sound->Play(0, false)) << c.what;
        Started(sound);
        const std::vector<int16_t> out = Mix(sound, c.decodable + kQuarterFrames);
        EXPECT_EQ(FirstMismatch(out, c.decodable, c.frames, kBase), -1) << c.what;
        EXPECT_FALSE(sound->IsPlaying()) << c.what;
        GiveBack(sound);
    }
}

TEST_F(SoundStreamTest, ALoopingStreamRepeatsFromItsStartAndNeverEnds)
{
    const uint32_t frames = 5 * kQuarterFrames + 1234;
    WriteSound("loop.snd", FakeSoundFile(frames, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("loop.snd", true);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, true));
    EXPECT_EQ(sound->IsLoop(), 1);
    Started(sound);
    const std::vector<int16_t> out = Mix(sound, 3 * frames);
    EXPECT_EQ(FirstMismatch(out, 3 * frames, frames, kBase), -1);
    EXPECT_TRUE(sound->IsPlaying());
    GiveBack(sound);
}

TEST_F(SoundStreamTest, RestartingAPlayingStreamStartsFromAFreshFill)
{
    const uint32_t frames = 20 * kQuarterFrames;
    WriteSound("re.snd", FakeSoundFile(frames, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("re.snd", true);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, false));
    Started(sound);
    Mix(sound, 5 * kQuarterFrames + 300);
    ASSERT_TRUE(sound->IsPlaying());

    ASSERT_TRUE(sound->Play(0, false));
    Started(sound);
    const std::vector<int16_t> out = Mix(sound, 6 * kQuarterFrames);
    EXPECT_EQ(FirstMismatch(out, static_cast<uint32_t>(out.size()), frames, kBase), -1);
    GiveBack(sound);
}

// A refill that comes only after the cursor has passed the end of the data inside the quarter
// it fills stops the sound at once: the stop offset it sets would be reached a ring later.
TEST_F(SoundStreamTest, ARefillThatComesAfterTheEndStopsTheSound)
{
    const uint32_t frames = 5 * kQuarterFrames + 1234;   // ends at ring frame 17234, in quarter 1
    WriteSound("late.snd", FakeSoundFile(frames, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("late.snd", true);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, false));
    Started(sound);
    Mix(sound, 4 * kQuarterFrames - 2);   // to 63998: quarters 2, 3 and 0 refilled
    ASSERT_EQ(SettledRefills(sound, 3), 3u);
    // One call over the ring's last frame (quarter 1's refill is due there) and on to ring frame
    // 17998, past the end of the data, before the refill thread gets its turn.
    output.Mix(kQuarterFrames + 2000);
    EXPECT_EQ(SettledRefills(sound, 5), 5u);
    EXPECT_FALSE(sound->IsPlaying());
    GiveBack(sound);
}

// Notifications are taken in play order. One out of turn (quarter 1's before quarter 0's) is
// dropped, not kept to be taken later as if its quarter had been played.
TEST_F(SoundStreamTest, ANotificationOutOfTurnIsDropped)
{
    const uint32_t frames = 20 * kQuarterFrames;
    WriteSound("turn.snd", FakeSoundFile(frames, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("turn.snd", true);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, false));
    Started(sound);
    plat::CEvent* quarter1 = NotificationAt(sound, (2 * kQuarterFrames - 1) * 2);
    ASSERT_NE(quarter1, nullptr);
    quarter1->Set();
    EXPECT_TRUE(WaitUntil([&] { return !quarter1->IsSet(); }));
    EXPECT_EQ(SettledRefills(sound, 0), 0u);

    const std::vector<int16_t> out = Mix(sound, 6 * kQuarterFrames);
    EXPECT_EQ(FirstMismatch(out, static_cast<uint32_t>(out.size()), frames, kBase), -1);
    GiveBack(sound);
}

// A notification that arrives as the old play stops (here: quarter 0's, delivered by the stop
// inside the restart) belongs to the old play; the restart forgets it, so the new play's first
// refill waits for its own quarter 0.
TEST_F(SoundStreamTest, ARestartForgetsANotificationOfTheOldPlay)
{
    const uint32_t frames = 20 * kQuarterFrames;
    WriteSound("old.snd", FakeSoundFile(frames, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("old.snd", true);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, false));
    Started(sound);
    Mix(sound, 5000);
    ASSERT_EQ(SettledRefills(sound, 0), 0u);

    plat::CAudioBuffer* buffer = sound->GetBuffer();
    const std::vector<plat::AudioNotify> registered = buffer->GetNotifications();
    plat::CEvent* quarter0 = NotificationAt(sound, (kQuarterFrames - 1) * 2);
    ASSERT_NE(quarter0, nullptr);
    std::vector<plat::AudioNotify> withStop = registered;
    withStop.push_back({plat::kAudioNotifyStop, quarter0});
    ASSERT_TRUE(buffer->SetNotifications(withStop));
    ASSERT_TRUE(sound->Play(0, false));
    ASSERT_TRUE(buffer->SetNotifications(registered));
    EXPECT_FALSE(quarter0->IsSet());
    EXPECT_EQ(SettledRefills(sound, 0), 0u);

    Started(sound);
    const std::vector<int16_t> out = Mix(sound, 3 * kQuarterFrames);
    EXPECT_EQ(FirstMismatch(out, static_cast<uint32_t>(out.size()), frames, kBase), -1);
    EXPECT_EQ(SettledRefills(sound, 3), 3u);   // at 15999, 31999 and 47999
    GiveBack(sound);
}

// A whole buffer whose file ends early stops where the data ends; one whose data cannot be read
// at all plays silence once and stops even when looping (the empty read does not spin).
TEST_F(SoundStreamTest, WholeBuffersEndWithTheirData)
{
    struct Case {
        uint32_t frames;
        uint32_t decodable;
        bool loop;
        bool stream;
    };
    const std::vector<Case> cases = {
        {3000, 3000, false, false},
        {3000, 1700, false, false},
        {3000, 0, true, false},
        {3000, 0, false, false},
        {10 * kQuarterFrames, 0, true, true},
    };
    for (const Case& c : cases) {
        WriteSound("w.snd", FakeSoundFile(c.frames, kRate, 1, kBase, c.decodable));
        kuv::CSound* sound = NewSound("w.snd", c.stream);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->Play(0, c.loop));
        Started(sound);
        const uint32_t held = c.stream ? kRingFrames : c.frames;
        const std::vector<int16_t> out = Mix(sound, held + 500);
        EXPECT_EQ(FirstMismatch(out, c.decodable, c.frames, kBase), -1) << c.decodable;
        EXPECT_FALSE(sound->IsPlaying()) << c.decodable << (c.loop ? " looping" : "");
        GiveBack(sound);
    }
}

TEST_F(SoundStreamTest, AWholeSoundRestartsFromItsStartWhilePlaying)
{
    WriteSound("se.snd", FakeSoundFile(4000, kRate, 1, kBase));
    kuv::CSound* sound = NewSound("se.snd", false);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Play(0, false));
    output.Mix(2500);
    ASSERT_TRUE(sound->Play(0, false));
    Started(sound);
    const std::vector<int16_t> out = Mix(sound, 5000);
    EXPECT_EQ(FirstMismatch(out, 4000, 4000, kBase), -1);
    GiveBack(sound);
}

}  // namespace
}  // namespace soundtest
