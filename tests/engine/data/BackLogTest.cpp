/*
 * Checks a bounded store of past messages that keeps the newest ones, oldest first, and marks one
 * entry as current. The tests fill it with numbered messages, so each text tells which Add it came
 * from, then read it by index or step by step from the current entry. Add, GetAt, GetPrev and
 * GetNext all move that one current entry, so each expected text depends on the calls before it.
 * The failed calls tried here leave the current entry and the caller's Info as they were.
 */
#include "engine/data/BackLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kuv::CBackLog;
using Info = kuv::CBackLog::tag_LOG_INFO;

Info Message(int n)
{
    // Even numbers get a voice and odd ones none: 2 gives "message 2" with "V2", 129 gives
    // "message 129" with an empty voice.
    return Info{"message " + std::to_string(n), n % 2 == 0 ? "V" + std::to_string(n) : ""};
}

void AddMessages(CBackLog& log, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        const Info info = Message(n);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(log.Add(&info));
    }
}

TEST(BackLogTest, KeepsTheLatestMessagesOldestFirst)
{
    CBackLog log;
    AddMessages(log, 1, 129);
    EXPECT_EQ(log.GetCount(), CBackLog::kLimit);
    Info out;
    // Message 1 was dropped, so index i holds message i + 2: 0 gives 2, 5 gives 7 and 127 gives
    // 129.
    ASSERT_TRUE(log.GetAt(0, &out));
    EXPECT_EQ(out.text, "message 2");
    EXPECT_EQ(out.voice, "V2");
    ASSERT_TRUE(log.GetAt(127, &out));
    EXPECT_EQ(out.text, "message 129");
    EXPECT_EQ(out.voice, "");
    for (int bad : {128, -1}) {
        out = Info{"kept", "kept"};
        EXPECT_FALSE(log.GetAt(bad, &out)) << bad;
        EXPECT_EQ(out.text, "kept");
    }
    // GetAt makes its entry current; a failed GetAt leaves current where it was.
    ASSERT_TRUE(log.GetAt(5, &out));
    EXPECT_FALSE(log.GetAt(200, &out));
    ASSERT_TRUE(log.GetCurrent(&out));
    EXPECT_EQ(out.text, "message 7");
    EXPECT_FALSE(log.GetAt(0, nullptr));
}

TEST(BackLogTest, BrowsingMovesTheCurrentEntryWithinTheEnds)
{
    CBackLog log;
    AddMessages(log, 1, 3);
    Info out;
    EXPECT_FALSE(log.GetNext(&out));  // the newest is current after Add
    ASSERT_TRUE(log.GetCurrent(&out));
    EXPECT_EQ(out.text, "message 3");
    ASSERT_TRUE(log.GetPrev(&out));
    EXPECT_EQ(out.text, "message 2");
    ASSERT_TRUE(log.GetPrev(&out));
    EXPECT_EQ(out.text, "message 1");
    EXPECT_FALSE(log.GetPrev(&out));  // the oldest: current stays
    ASSERT_TRUE(log.GetCurrent(&out));
    EXPECT_EQ(out.text, "message 1");
    ASSERT_TRUE(log.GetNext(&out));
    EXPECT_EQ(out.text, "message 2");
    EXPECT_FALSE(log.GetPrev(nullptr));
    EXPECT_FALSE(log.GetNext(nullptr));
    ASSERT_TRUE(log.GetCurrent(&out));
    EXPECT_EQ(out.text, "message 2");

    // Add makes the new message current again, also when the oldest is dropped meanwhile.
    AddMessages(log, 4, 200);
    // The store now holds messages 73 to 200, and the entry that was current before, message 2, is
    // gone.
    ASSERT_TRUE(log.GetCurrent(&out));
    EXPECT_EQ(out.text, "message 200");
    ASSERT_TRUE(log.GetPrev(&out));
    EXPECT_EQ(out.text, "message 199");
    EXPECT_FALSE(log.Add(nullptr));
    ASSERT_TRUE(log.GetCurrent(&out));
    EXPECT_EQ(out.text, "message 199");
}

TEST(BackLogTest, NewOrClearedStoreHasNoCurrentEntry)
{
    CBackLog log;
    Info out{"kept", ""};
    EXPECT_FALSE(log.GetCurrent(&out));
    EXPECT_FALSE(log.GetPrev(&out));
    EXPECT_FALSE(log.GetNext(&out));
    EXPECT_FALSE(log.GetAt(0, &out));
    EXPECT_EQ(out.text, "kept");

    AddMessages(log, 1, 2);
    EXPECT_FALSE(log.GetCurrent(nullptr));
    EXPECT_TRUE(log.Clear());
    EXPECT_EQ(log.GetCount(), 0);
    EXPECT_FALSE(log.GetCurrent(&out));
    EXPECT_FALSE(log.GetPrev(&out));
    EXPECT_EQ(out.text, "kept");
}

}  // namespace
