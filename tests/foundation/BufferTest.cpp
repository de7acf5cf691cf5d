/*
 * Checks CBuffer, a byte block with an explicit length and a terminator behind it, which can also
 * be null, a state apart from being empty. Make builds a buffer from a string and Bytes turns one
 * back, so that many results can be compared as strings. The cases aim at the edges: sources
 * inside the buffer itself, matches at the last byte, results of length zero, lengths near
 * UINT32_MAX and access outside the block.
 */
#include "foundation/Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using org::CBuffer;

CBuffer Make(const std::string& bytes)
{
    // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    CBuffer buffer;
    EXPECT_TRUE(buffer.Set(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return buffer;
}

// The marker keeps a null buffer apart from an empty one, which gives an empty string.
std::string Bytes(const CBuffer& buffer)
{
    return buffer.IsNull() ? std::string("<null>") : std::string(buffer.GetBuffer(), buffer.GetLength());
}

TEST(BufferTest, EveryBlockIsExactAndTerminated)
{
    CBuffer buffer;
    EXPECT_TRUE(buffer.IsNull());
    EXPECT_EQ(buffer.GetLength(), 0u);

    ASSERT_TRUE(buffer.Alloc(3));
    // Four bytes are compared for a length of 3: the contents are zeroed, and the terminator sits
    // at offset 3.
    EXPECT_EQ(std::memcmp(buffer.GetBuffer(), "\0\0\0\0", 4), 0);

    ASSERT_TRUE(buffer.Set("abc", 3));
    EXPECT_EQ(buffer.GetLength(), 3u);
    EXPECT_EQ(buffer.GetBuffer()[3], '\0');

    // A zero-length Set keeps a block; copying that block gives a null buffer.
    ASSERT_TRUE(buffer.Set("x", 0));
    EXPECT_FALSE(buffer.IsNull());
    CBuffer copy;
    copy.Copy(buffer);
    EXPECT_TRUE(copy.IsNull());

    buffer.Free();
    EXPECT_TRUE(buffer.IsNull());
}

// UINT32_MAX plus one byte for the terminator would wrap to 0 in 32 bits. The refused Alloc does
// not preserve the old contents either: "keep" is gone afterwards.
TEST(BufferTest, LengthsThatCannotHoldTheirTerminatorAreRefused)
{
    CBuffer buffer = Make("keep");
    EXPECT_FALSE(buffer.Alloc(UINT32_MAX));
    EXPECT_TRUE(buffer.IsNull());
}

// Here the source lies in the very block being replaced, so its bytes must be taken before that
// block is freed or overwritten. Append must also use the length from before it grows: 3 + 3 = 6.
TEST(BufferTest, SetCopyAndAppendAcceptTheirOwnBytes)
{
    CBuffer buffer = Make("abcdef");
    ASSERT_TRUE(buffer.Set(buffer.GetBuffer() + 2, 3));
    EXPECT_EQ(Bytes(buffer), "cde");

    buffer.Copy(buffer);
    EXPECT_EQ(Bytes(buffer), "cde");

    buffer.Append(buffer);
    EXPECT_EQ(Bytes(buffer), "cdecde");
}

TEST(BufferTest, FindCases)
{
    // The expected offset counts from the beginning of the buffer, not from start: "ab" searched
    // from 1 in "abcab" is found at 3.
    struct Case {
        std::string buffer, pattern;
        uint32_t start;
        int expected;
    } cases[] = {
        {"abcab", "ab", 0, 0},
        {"abcab", "ab", 1, 3},
        {"abcab", "cab", 0, 2},      // ends at the last byte
        {"abcab", "abcab", 0, 0},    // the whole buffer
        {"abcab", "ab", 4, -1},      // start > length - pattern length
        {"abcab", "abcabc", 0, -1},  // longer than the buffer
        {"abcab", "zz", 0, -1},
        {"abcab", "", 0, -1},        // empty pattern
    };
    for (const auto& c : cases) {
        CBuffer buffer = Make(c.buffer);
        EXPECT_EQ(buffer.Find(c.pattern.data(), static_cast<uint32_t>(c.pattern.size()), c.start), c.expected)
            << c.buffer << " / " << c.pattern << " from " << c.start;
    }
    CBuffer null;
    EXPECT_EQ(null.Find("a", 1, 0), -1);
    EXPECT_EQ(Make("abc").Find(nullptr, 1, 0), -1);
    EXPECT_EQ(Make("abc").Find("c", 1, UINT32_MAX), -1);   // no wrap in start + length
}

TEST(BufferTest, ReplaceCases)
{
    // In these rows the result is the number of pattern bytes replaced, matches times pattern
    // length, whatever the replacement's length: two "ab" give 4, two "l" give 2.
    struct Case {
        std::string buffer, pattern, replacement, expected;
        int result;
    } cases[] = {
        {"abcab", "ab", "x", "xcx", 4},
        {"aaaa", "aa", "a", "aa", 4},          // no overlap, no second search of replaced text
        {"abab", "ab", "", "<null>", 4},       // nothing left: the buffer becomes null
        {"hello", "l", "LL", "heLLLLo", 2},
        {"hello", "z", "y", "hello", 0},
    };
    for (const auto& c : cases) {
        CBuffer buffer = Make(c.buffer);
        EXPECT_EQ(buffer.Replace(c.pattern.data(), static_cast<uint32_t>(c.pattern.size()),
                                 c.replacement.data(), static_cast<uint32_t>(c.replacement.size())),
                  c.result)
            << c.buffer;
        EXPECT_EQ(Bytes(buffer), c.expected) << c.buffer;
    }
}

TEST(BufferTest, RightLeftAndDelete)
{
    CBuffer abc = Make("abc");
    EXPECT_EQ(Bytes(abc.Right(2)), "bc");
    // Right and Left differ when asked for more than there is: Right(4) of three bytes gives a
    // null buffer, Left(10) gives them all.
    EXPECT_EQ(Bytes(abc.Right(4)), "<null>");
    EXPECT_EQ(Bytes(abc.Left(2)), "ab");
    EXPECT_EQ(Bytes(abc.Left(10)), "abc");
    EXPECT_EQ(Bytes(CBuffer().Left(1)), "<null>");

    // Delete returns the length that remains. A count past the end removes the rest, and a
    // position past the end removes nothing. In the last row 1 + UINT32_MAX would wrap to 0, so
    // the count has to be limited without that sum.
    struct Case {
        uint32_t position, count;
        std::string expected;
    } cases[] = {{1, 100, "a"}, {1, 1, "ac"}, {0, 3, ""}, {5, 1, "abc"}, {1, UINT32_MAX, "a"}};
    for (const auto& c : cases) {
        CBuffer buffer = Make("abc");
        EXPECT_EQ(buffer.Delete(c.position, c.count), c.expected.size());
        EXPECT_EQ(std::string(buffer.GetBuffer(), buffer.GetLength()), c.expected);
    }
}

TEST(BufferTest, GetAtGivesTheTerminatorThenASpareByteThatIsResetEachTime)
{
    CBuffer buffer = Make("ab");
    // Index 2 equals the length and is still inside the block, as the terminator; 3 is the first
    // index that gets the spare byte.
    EXPECT_EQ(buffer.GetAt(2), buffer.GetBuffer() + 2);
    char* spare = buffer.GetAt(3);
    EXPECT_NE(spare, buffer.GetBuffer() + 3);
    *spare = 'x';
    // The 'x' written through the earlier pointer must not show up here, so the spare byte is set
    // to zero again on each call.
    EXPECT_EQ(*buffer.GetAt(99), '\0');
    char* negative = buffer.GetAtSafe(-1);
    *negative = 'y';
    EXPECT_EQ(*buffer.GetAtSafe(-5), '\0');
    EXPECT_EQ(buffer.GetAtSafe(1), buffer.GetBuffer() + 1);
    EXPECT_EQ(*CBuffer().GetAt(0), '\0');

    // Another thread has spare bytes of its own.
    char* otherThreadSpare = nullptr;
    std::thread([&] { otherThreadSpare = buffer.GetAt(50); }).join();
    // With one spare byte for all threads, a write in one could be read as content in another.
    EXPECT_NE(otherThreadSpare, buffer.GetAt(50));
}

TEST(BufferTest, FillAndReplaceByteLeaveNullBuffersAlone)
{
    CBuffer buffer = Make("a-b-c");
    buffer.ReplaceByte('-', '+');
    EXPECT_EQ(Bytes(buffer), "a+b+c");
    buffer.Fill('z');
    EXPECT_EQ(Bytes(buffer), "zzzzz");
    // A null buffer has no block to write to, so both calls must leave it null and not create one.
    CBuffer null;
    null.Fill('z');
    null.ReplaceByte(0, 1);
    EXPECT_TRUE(null.IsNull());
}

TEST(BufferTest, EqualityAndOrdering)
{
    EXPECT_TRUE(CBuffer() == CBuffer());
    EXPECT_TRUE(Make("ab") == Make("ab"));
    EXPECT_TRUE(Make("ab") != Make("abc"));
    EXPECT_FALSE(Make("ab") == CBuffer());

    // Neither less nor greater does not mean equal: "b" against "ab" is false both ways. The
    // terminator rows work byte by byte: in "ab" against "a", 'b' meets the zero and is greater.
    // As signed chars, 0x90 would be -112 and sort below 0x10.
    struct Case {
        std::string left, right;
        bool less, greater;
    } cases[] = {
        {"abc", "abd", true, false},
        {"abd", "abc", false, true},
        {"abc", "abc", false, false},
        {"b", "ab", false, false},              // a longer other is neither
        {"ab", "a", false, true},               // the other's terminator takes part
        {std::string("a\0z", 3), "a", false, true},   // zero at the terminator, longer still
        {"\x90", "\x10", false, true},          // bytes compare unsigned
    };
    for (const auto& c : cases) {
        const CBuffer left = Make(c.left);
        const CBuffer right = Make(c.right);
        EXPECT_EQ(left < right, c.less) << c.left << " < " << c.right;
        EXPECT_EQ(left > right, c.greater) << c.left << " > " << c.right;
        // The two other operators are the plain negations, so "b" is both <= and >= "ab" although
        // they differ.
        EXPECT_EQ(left <= right, !c.greater);
        EXPECT_EQ(left >= right, !c.less);
    }
    EXPECT_TRUE(Make("a") > CBuffer());
}

TEST(BufferTest, CopiesAndMovesOwnTheirBlocks)
{
    CBuffer original = Make("abc");
    CBuffer copy(original);
    // Two buffers with one block would each free it, so the copy must have its own.
    ASSERT_NE(copy.GetBuffer(), original.GetBuffer());
    EXPECT_TRUE(copy == original);
    CBuffer moved(std::move(copy));
    // Reading a moved-from object is intended here: the move must leave it null, with the block
    // now held by the new buffer.
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(Bytes(moved), "abc");
    CBuffer other = Make("zz");
    other.Swap(moved);
    EXPECT_EQ(Bytes(other), "abc");
    EXPECT_EQ(Bytes(moved), "zz");
}

}  // namespace
