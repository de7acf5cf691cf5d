/*
 * Checks the markup functions on message text: recognising tokens, classifying characters for line
 * breaking, counting what is displayed, and extracting or removing speaker, ruby and voice parts.
 * Each text is passed as a pointer and a length in bytes, and the characters may be double-byte,
 * so a lead byte has to be read together with its trail byte. The strip functions for ruby, voice
 * and speaker work in place, while StripMarkup fills a separate buffer. Broken markup gets as many
 * cases as correct markup, and the last test repeats the calls on unterminated blocks.
 */
#include "engine/graphics/Markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Counts bytes, not characters, up to the first NUL; that is the unit the functions under test
// expect.
int Length(const char* text)
{
    return static_cast<int>(std::strlen(text));
}

// Stops at the first NUL, so unused space behind a shortened text does not show. A null buffer
// reads as an empty string.
std::string Str(const org::CBuffer& buffer)
{
    return buffer.IsNull() ? std::string() : std::string(buffer.GetBuffer());
}

TEST(MarkupTest, Tokens)
{
    // Letter case is ignored, and an opening font tag counts only when a blank or tab follows:
    // "<fontx" is no token.
    struct Case {
        std::string text;
        int token;
    } cases[] = {
        {"\\nabc", kuv::MARKUP_NEWLINE}, {"\\N", kuv::MARKUP_NEWLINE}, {"{", kuv::MARKUP_RUBY_OPEN},
        {":", kuv::MARKUP_RUBY_SEP}, {"}", kuv::MARKUP_RUBY_CLOSE}, {"(", kuv::MARKUP_VOICE_OPEN},
        {")x", kuv::MARKUP_VOICE_CLOSE}, {"<FONT size", kuv::MARKUP_FONT_OPEN}, {"<font\tx", kuv::MARKUP_FONT_OPEN},
        {"<font", kuv::MARKUP_NONE}, {"<fontx", kuv::MARKUP_NONE}, {"</font>x", kuv::MARKUP_FONT_CLOSE},
        {"</font>", kuv::MARKUP_NONE},   // ending the text exactly: not a token
        {"\\", kuv::MARKUP_NONE}, {"a", kuv::MARKUP_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kuv::GetMarkupToken(c.text.data(), static_cast<int>(c.text.size())), c.token) << c.text;
    }
    EXPECT_EQ(kuv::GetMarkupToken(nullptr, 3), kuv::MARKUP_NONE);
    EXPECT_EQ(kuv::GetMarkupToken("{", 0), kuv::MARKUP_NONE);
    EXPECT_EQ(kuv::GetMarkupTokenLen(kuv::MARKUP_NEWLINE), 2);
    EXPECT_EQ(kuv::GetMarkupTokenLen(kuv::MARKUP_VOICE_CLOSE), 1);
    // An opening font tag has no fixed length, so 0 is returned; a loop that advanced by this
    // value alone would stand still.
    EXPECT_EQ(kuv::GetMarkupTokenLen(kuv::MARKUP_FONT_OPEN), 0);
}

TEST(MarkupTest, KinsokuClasses)
{
    // Head characters may not begin a line and tail characters may not end one. The last row uses
    // a number that is no class, which matches nothing.
    struct Case {
        int kinsokuClass;
        const char* text;
        bool member;
    } cases[] = {
        {kuv::KINSOKU_HEAD, "、", true},   {kuv::KINSOKU_HEAD, "ー", true},
        {kuv::KINSOKU_HEAD, "あ", false},  {kuv::KINSOKU_HEAD, "　", true},
        {kuv::KINSOKU_HEAD, "ｧ", true},    {kuv::KINSOKU_HEAD, "?", true},
        {kuv::KINSOKU_TAIL, "「", true},   {kuv::KINSOKU_TAIL, "$", true},
        {kuv::KINSOKU_TAIL, "\\", true},   {kuv::KINSOKU_TAIL, "」", false},
        {kuv::KINSOKU_OPEN_QUOTE, "『", true}, {kuv::KINSOKU_OPEN_QUOTE, "」", false},
        {3, "、", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kuv::IsKinsokuChar(c.kinsokuClass, c.text, Length(c.text)), c.member)
            << c.kinsokuClass << " " << c.text;
    }
    // A lead byte alone at the end matches no double-byte member.
    EXPECT_FALSE(kuv::IsKinsokuChar(kuv::KINSOKU_HEAD, "、", 1));
}

TEST(MarkupTest, DisplayedCharacters)
{
    // Ruby counts its base text but not its reading: the first row is three characters up to the
    // colon, one base character and four after it, 8 in all. Font tags are not skipped, so the 8
    // and 7 characters of the two tags plus b and c give 17.
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"春香：{桜:さくら}が咲いた", 8},
        {"a\\nb", 2},
        {"(voice01)Hello", 5},
        {"{abc", 3},          // an unclosed ruby counts everything after it
        {"{ab:cd", 2},        // no closing brace: the rest is skipped
        {"x(unclosed", 1},
        {"<font a>b</font>c", 17},
        {"ab\x82", 3},        // a lone lead byte at the end is one character
    };
    for (const auto& c : cases) EXPECT_EQ(kuv::CountDispChars(c.text, Length(c.text)), c.count) << c.text;
    EXPECT_EQ(kuv::CountDispChars(nullptr, 5), 0);
    EXPECT_EQ(kuv::CountDispChars("abc", -1), 0);
}

TEST(MarkupTest, SpeakerAndVoiceNames)
{
    org::CString name;
    const char* message = "春香：{桜:さくら}が咲いた";
    ASSERT_TRUE(kuv::GetSpeakerName(name, message, Length(message)));
    EXPECT_STREQ(name.GetBuf(), "春香");
    // The result tells that a separator was found, not that the name has text.
    ASSERT_TRUE(kuv::GetSpeakerName(name, "：text", Length("：text")));
    EXPECT_EQ(name.GetLength(), 0u);
    EXPECT_FALSE(kuv::GetSpeakerName(name, "no speaker", Length("no speaker")));
    // 0x81 0x46 as the trail and next lead byte of other characters is not the separator.
    const char tricky[] = "\x81\x81\x46";
    // 0x81 0x81 is read as one character, which leaves 0x46 as a plain F.
    EXPECT_FALSE(kuv::GetSpeakerName(name, tricky, 3));

    ASSERT_TRUE(kuv::GetVoiceName(name, "(voice01)Hello", Length("(voice01)Hello")));
    EXPECT_STREQ(name.GetBuf(), "voice01");
    EXPECT_FALSE(kuv::GetVoiceName(name, "(open", Length("(open")));
    EXPECT_FALSE(kuv::GetVoiceName(name, "close)", Length("close)")));
}

TEST(MarkupTest, Stripping)
{
    const char* message = "春香：{桜:さくら}が咲いた";
    org::CBuffer stripped;
    ASSERT_TRUE(kuv::StripMarkup(stripped, message, Length(message)));
    // The buffer keeps the length of the input; the shorter text inside it ends at a NUL.
    EXPECT_EQ(stripped.GetLength(), static_cast<uint32_t>(Length(message)));
    EXPECT_EQ(Str(stripped), "春香：桜が咲いた");
    ASSERT_TRUE(kuv::StripSpeakerName(stripped.GetBuffer(), static_cast<int>(stripped.GetLength())));
    EXPECT_EQ(Str(stripped), "桜が咲いた");

    // Unclosed markup loses only its marks here: "a{b:cd" becomes "abcd" and "x(open" becomes
    // "xopen", although the display count skips the text behind such marks.
    struct Case {
        const char* text;
        const char* ruby;
        const char* voice;
    } cases[] = {
        {"a{b:c}d{e:f}g", "abdeg", "a{b:c}d{e:f}g"},
        {"a{bc", "abc", "a{bc"},
        {"a{b:cd", "abcd", "a{b:cd"},
        {"(v1)x(v2)y", "(v1)x(v2)y", "xy"},
        {"x(open", "x(open", "xopen"},
    };
    for (const auto& c : cases) {
        // Each function gets a fresh copy, because it writes into the text it is given.
        std::string ruby(c.text);
        ASSERT_TRUE(kuv::StripRuby(ruby.data(), static_cast<int>(ruby.size())));
        EXPECT_STREQ(ruby.c_str(), c.ruby) << c.text;
        std::string voice(c.text);
        ASSERT_TRUE(kuv::StripVoiceName(voice.data(), static_cast<int>(voice.size())));
        EXPECT_STREQ(voice.c_str(), c.voice) << c.text;
    }

    char noSpeaker[] = "plain";
    EXPECT_FALSE(kuv::StripSpeakerName(noSpeaker, Length(noSpeaker)));
    EXPECT_STREQ(noSpeaker, "plain");
    EXPECT_FALSE(kuv::StripMarkup(stripped, nullptr, 3));
    EXPECT_FALSE(kuv::StripMarkup(stripped, "abc", 0));
}

TEST(MarkupTest, NothingIsReadPastTheLength)
{
    // Texts that are not terminated inside their length, on the heap so the sanitizers see any
    // overread; the counts show each text was walked to its end.
    struct Case {
        std::string text;
        int count;
        bool speaker;
    } cases[] = {{"{ab:", 2, false}, {"(v", 0, false}, {"ab\x82", 3, false}, {"\\", 1, false},
                 {"<font", 5, false}, {"：", 1, true}, {"春\x81", 2, false}};
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.text.size());
        // The block has exactly the text's size and no terminator, so reading one byte too many
        // already leaves the allocation.
        std::unique_ptr<char[]> exact(new char[c.text.size()]);
        std::memcpy(exact.get(), c.text.data(), c.text.size());
        org::CString out;
        org::CBuffer buffer;
        EXPECT_EQ(kuv::CountDispChars(exact.get(), n), c.count) << c.text;
        EXPECT_EQ(kuv::GetSpeakerName(out, exact.get(), n), c.speaker) << c.text;
        EXPECT_FALSE(kuv::GetVoiceName(out, exact.get(), n)) << c.text;
        EXPECT_TRUE(kuv::StripMarkup(buffer, exact.get(), n));
        // These calls run one after another on the same block with the old length, so each later
        // one also meets the shortened text left by the one before.
        EXPECT_TRUE(kuv::StripRuby(exact.get(), n));
        EXPECT_TRUE(kuv::StripVoiceName(exact.get(), n));
        EXPECT_EQ(kuv::StripSpeakerName(exact.get(), n), c.speaker);
    }
}

}  // namespace
