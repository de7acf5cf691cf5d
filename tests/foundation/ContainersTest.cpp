/*
 * Checks the small containers and records: the error code list, the linked list, the array,
 * rectangles, the dirty-area record and the record lists. ErrText and Values flatten a list into a
 * string or a vector, so one comparison covers both content and order. Tests often keep working on
 * one object, so a later expectation depends on the state left by the steps before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Array.h"
#include "foundation/ErrCode.h"
#include "foundation/List.h"
#include "foundation/Rect.h"
#include "foundation/StrRecList.h"
#include "foundation/Update.h"

namespace {

// The text lists the codes in hex, newest first, joined by '-'. A list without codes is no
// failure: GetErrString still returns true.
std::string ErrText(const org::CErrCode& codes)
{
    org::CString out;
    EXPECT_TRUE(codes.GetErrString(&out));
    return out.IsNull() ? "" : out.GetBuf();
}

TEST(ErrCodeTest, SetPushAndText)
{
    org::CErrCode codes;
    EXPECT_EQ(codes.GetErrCode(), -1);
    EXPECT_EQ(ErrText(codes), "");

    codes.SetErrCode(5);
    // Setting replaces the newest code and does not add one: the text below is "7", with no trace
    // of 5.
    codes.SetErrCode(7);
    EXPECT_EQ(codes.GetErrCode(), 7);
    EXPECT_EQ(ErrText(codes), "7");

    codes.PushErrCode(0x20);   // the newest stays newest, the pushed code goes behind it
    EXPECT_EQ(codes.GetErrCode(), 7);
    EXPECT_EQ(ErrText(codes), "7-20");

    org::CErrCode fresh;
    // A push does not become the newest code, even on an empty list: the front entry is then -1,
    // printed as ffffffff, and 9 goes behind it.
    fresh.PushErrCode(9);
    EXPECT_EQ(fresh.GetErrCode(), -1);
    EXPECT_EQ(ErrText(fresh), "ffffffff-9");

    codes.AddErrCode(&fresh);
    EXPECT_EQ(ErrText(codes), "7-20-ffffffff-9");
    // The copy has to stop at the four codes present before the call, since the list grows while
    // it is read; the result has eight.
    codes.AddErrCode(&codes);   // adding a list to itself ends
    EXPECT_EQ(ErrText(codes), "7-20-ffffffff-9-7-20-ffffffff-9");
    EXPECT_FALSE(codes.AddErrCode(nullptr));
    EXPECT_FALSE(codes.GetErrString(nullptr));

    org::CString out("x:");
    codes.ClearErrCode();
    codes.SetErrCode(0xab);
    codes.GetErrString(&out);   // appends, does not clear
    EXPECT_STREQ(out.GetBuf(), "x:ab");
}

std::vector<int> Values(const org::CList<int>& list)
{
    std::vector<int> values;
    // GetNext returns the current position and moves pos on, so the loop has no step of its own.
    for (auto pos = list.GetHeadPosition(); pos.IsValid();) values.push_back(list.GetNext(pos).node->value);
    return values;
}

TEST(ListTest, AddRemoveAndWalk)
{
    org::CList<int> list;
    list.AddTail(2);
    list.AddHead(1);
    list.AddTail(3);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
    // Looks at the backward link, which the forward walk in Values does not use.
    EXPECT_EQ(list.GetTail()->previous->value, 2);

    auto middle = list.GetHeadPosition();
    middle.Next();
    // RemoveAt returns the position behind the removed node, so a walk can go on from there. After
    // the last node it returns a position with a null node, as checked below.
    auto after = list.RemoveAt(middle);
    EXPECT_EQ(after.node->value, 3);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));

    list.RemoveAt(list.GetTailPosition());
    auto last = list.RemoveAt(list.GetHeadPosition());
    EXPECT_EQ(last.node, nullptr);
    // Removing the last node must clear both ends, or one would still point at the removed node.
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ArrayTest, GrowsExactlyAndNeverShrinks)
{
    org::CArray<int> array;
    ASSERT_TRUE(array.SetSize(8, 0));
    // Kept to tell a reused block from a new one.
    int* block = array.GetData();
    array[0] = 42;
    array.SetSize(3, 9);   // smaller: nothing changes
    EXPECT_EQ(array.GetData(), block);
    EXPECT_EQ(array.GetCapacity(), 8);
    array.SetSize(8, 9);   // equal: a new block with the old elements
    EXPECT_EQ(array.GetCapacity(), 8);
    EXPECT_EQ(array[0], 42);
    array.SetSize(10, 9);
    EXPECT_EQ(array[9], 9);
    // Size 0 is the exception to ignoring smaller sizes: it gives up the block and the capacity.
    array.SetSize(0);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCapacity(), 0);

    org::CArray<int> grown;
    std::vector<int> capacities;
    // Grow makes room for one more element and doubles a full array. With counts 0 to 4 the
    // capacities are 1, 2, 4, 4, 8: at count 3 there is still room in 4. Grow does not change the
    // count, so the loop raises it.
    for (int i = 0; i < 5; ++i) {
        grown.Grow();
        capacities.push_back(grown.GetCapacity());
        grown.SetCount(grown.GetCount() + 1);
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8}));
}

TEST(ArrayTest, StringElementsAreCopiedAndFilled)
{
    org::CArray<org::CString> array;
    array.SetSize(1, org::CString("fill"));
    array[0] = "first";
    // The old element is carried over as an object, and the fill value goes just into the new
    // slots 1 and 2.
    array.SetSize(3, org::CString("fill"));
    EXPECT_STREQ(array[0].GetBuf(), "first");
    EXPECT_STREQ(array[2].GetBuf(), "fill");
}

TEST(RectTest, UnionAndIntersect)
{
    org::CRect rect;
    // An all-zero rectangle takes the other one as it is; a plain union would keep left and top at
    // 0.
    rect.Union(org::CRect(10, 20, 30, 40));
    EXPECT_EQ(rect, org::CRect(10, 20, 30, 40));
    rect.Union(RECT{0, 0, 5, 5});
    EXPECT_EQ(rect, org::CRect(0, 0, 30, 40));
    rect.Union(org::CRect());   // an all-zero other is not special
    EXPECT_EQ(rect, org::CRect(0, 0, 30, 40));

    // Intersect narrows its own rectangle and returns true when nothing is left. Touching corners
    // give left 10 and right 10, which has no area but counts as an overlap. With 11 against 10
    // left would pass right, so the result is all zero.
    struct Case {
        org::CRect a, b, expected;
        bool empty;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, {10, 10, 10, 10}, false},   // touching is not disjoint
        {{0, 0, 10, 10}, {11, 11, 20, 20}, {0, 0, 0, 0}, true},
        {{0, 0, 10, 10}, {5, -5, 8, 20}, {5, 0, 8, 10}, false},
    };
    for (const auto& c : cases) {
        org::CRect a = c.a;
        EXPECT_EQ(a.Intersect(&c.b), c.empty);
        EXPECT_EQ(a, c.expected);
    }
    EXPECT_FALSE(rect.Intersect(nullptr));
    RECT out{};
    rect.GetRect(&out);
    EXPECT_EQ(out.right, 30);
}

TEST(UpdateTest, AccumulatesTheDirtyAreaAndMarksTheWhole)
{
    CUpdate update;
    EXPECT_FALSE(update.IsUpdate());
    RECT a{10, 10, 20, 20};
    RECT b{30, 5, 40, 15};
    update.AddUpdateRect(&a);
    // The record is one bounding box, not a list: the smallest left and top (10, 5) and the
    // largest right and bottom (40, 20), including space that neither rectangle covers.
    update.AddUpdateRect(&b);
    EXPECT_TRUE(update.IsUpdate());
    EXPECT_EQ(update.GetUpdateRect(), org::CRect(10, 5, 40, 20));
    // Null stands for the whole area, recorded as 0 to 0xffff in both directions.
    update.AddUpdateRect(nullptr);
    EXPECT_EQ(update.GetUpdateRect(), org::CRect(0, 0, 0xffff, 0xffff));
    update.ClearUpdate();
    update.AddUpdateRect(&b);   // after a clear the first rectangle is taken as it is
    EXPECT_EQ(update.GetUpdateRect(), org::CRect(30, 5, 40, 15));
}

TEST(UpdateTest, RectanglesWithoutAreaAreIgnored)
{
    // Each case: a valid rectangle already in the record (or none), then one without area.
    struct Case {
        bool hasFirst;
        RECT first;
        RECT empty;
    };
    const Case cases[] = {
        {false, {}, {5, 5, 5, 9}},                // zero width on a clear record
        {false, {}, {5, 9, 8, 9}},                // zero height
        {false, {}, {20, 20, 10, 10}},            // inverted: would become the box itself
        {false, {}, {0, 0, 0, 0}},                // all zero
        {true, {10, 10, 20, 20}, {0, 0, 0, 0}},   // would pull left and top to 0
        {true, {10, 10, 20, 20}, {50, 50, 50, 60}},   // would stretch the box to (50, 60)
        {true, {10, 10, 20, 20}, {-5, 30, -10, 40}},  // inverted, far away
    };
    for (const Case& c : cases) {
        CUpdate update;
        if (c.hasFirst) update.AddUpdateRect(&c.first);
        // A copy, so that a change made by the next call cannot show in it as well.
        const org::CRect before = update.GetUpdateRect();
        const bool flagBefore = update.IsUpdate();
        update.AddUpdateRect(&c.empty);
        EXPECT_EQ(update.GetUpdateRect(), before) << c.empty.left << "," << c.empty.top;
        // The flag is checked too: on a clear record, an ignored rectangle must not ask for an
        // update.
        EXPECT_EQ(update.IsUpdate(), flagBefore) << c.empty.left << "," << c.empty.top;
    }
    // A one-pixel rectangle still counts.
    CUpdate update;
    // Right and bottom are exclusive: 4 - 3 and 5 - 4 give one pixel each way.
    RECT pixel{3, 4, 4, 5};
    update.AddUpdateRect(&pixel);
    EXPECT_TRUE(update.IsUpdate());
    EXPECT_EQ(update.GetUpdateRect(), org::CRect(3, 4, 4, 5));
}

TEST(RecordListsTest, StrRecListAndCharaArray)
{
    CStrRecList list;
    list.AddTail(org::CString("a"), 1);
    list.AddTail(org::CString("b"), 2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetHead()->text.GetBuf(), "a");
    EXPECT_EQ(list.GetTail()->previous, list.GetHead());
    EXPECT_EQ(list.GetTail()->value, 2);

    CHARA_ARRAY charas(3);
    ASSERT_EQ(charas.GetCount(), 3);
    EXPECT_TRUE(charas.GetAt(2)->text.IsNull());
    EXPECT_EQ(charas.GetAt(2)->flag, 0);
    // An index equal to the count gives null, not a record past the end.
    EXPECT_EQ(charas.GetAt(3), nullptr);
    // A negative count makes an empty array with no records.
    CHARA_ARRAY none(-1);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetRecords(), nullptr);
}

}  // namespace
