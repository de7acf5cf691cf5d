/*
 * Checks the save slot writer, the parser and the two in-place helpers against bytes assembled
 * here by hand. SmallSlot and SmallFile describe the same save twice, once as a structure and once
 * as bytes, so a change to either has to be mirrored in the other. Layout tests compare the
 * writer's output with those bytes, and round trips go through ExpectSlot, which hands the body
 * part to ExpectBody. The refusal test starts from SmallFile as well and bends one field at a time
 * through Knobs, or cuts the file short. Offsets such as 98, 354 and 364 in the later tests come
 * from SmallFile's layout and move if any of its block lengths changes.
 */
#include "engine/save/SaveSlotFile.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/BackLog.h"

namespace kuv {
namespace {

// Little-endian bytes written out field by field, independently of the code under test.
class Bytes {
public:
    // Every integer writer ends up here, one byte at a time, so the result does not depend on the
    // host's byte order. Returning *this lets a whole record be written as one chain.
    Bytes& U8(uint8_t v) { m_s.push_back(static_cast<char>(v)); return *this; }
    // Low byte first: 0xFFFB becomes FB FF.
    Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    Bytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
    Bytes& Raw(const std::string& s) { m_s += s; return *this; }
    // A string is its 32-bit length followed by the bytes, with no terminator, so "" still takes
    // four zero bytes.
    Bytes& Text(const std::string& s) { return U32(static_cast<uint32_t>(s.size())).Raw(s); }
    Bytes& Zeros(size_t n) { m_s.append(n, '\0'); return *this; }
    Bytes& Entry(uint32_t id, uint32_t offset, uint32_t size) { return U32(id).U32(offset).U32(size); }
    size_t Size() const { return m_s.size(); }
    const std::string& Str() const { return m_s; }

private:
    std::string m_s;
};

// The caller must make sure that at + 3 lies inside the string; nothing is checked here.
uint32_t U32At(const std::string& s, size_t at)
{
    uint32_t v = 0;
    // Walks from the highest byte down, shifting earlier ones up: 50 00 00 00 gives 0x50 = 80. The
    // cast to uint8_t keeps a byte such as 0xFF from being sign-extended and flooding the upper
    // bits.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

void ExpectTime(const SAVE_TIME& a, const SAVE_TIME& b)
{
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.dayOfWeek, b.dayOfWeek);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(a.milliseconds, b.milliseconds);
}

// Compares only what the body holds, so a body loaded without its header can be checked too.
void ExpectBody(const SAVE_SLOT& a, const SAVE_SLOT& b)
{
    ExpectTime(a.bodyTime, b.bodyTime);
    EXPECT_EQ(a.locals, b.locals);
    // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves only this
    // function; the calling test carries on.
    ASSERT_EQ(a.images.size(), b.images.size());
    for (size_t i = 0; i < a.images.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(a.images[i].slot, b.images[i].slot);
        EXPECT_EQ(a.images[i].drawn, b.images[i].drawn);
        EXPECT_EQ(a.images[i].x, b.images[i].x);
        EXPECT_EQ(a.images[i].y, b.images[i].y);
        EXPECT_EQ(a.images[i].width, b.images[i].width);
        EXPECT_EQ(a.images[i].height, b.images[i].height);
        EXPECT_EQ(a.images[i].rate, b.images[i].rate);
        EXPECT_EQ(a.images[i].value, b.images[i].value);
        EXPECT_EQ(a.images[i].fileName, b.images[i].fileName);
    }
    // The position fields are compared even when hasPosition is false, so a parsed slot without a
    // position must still hold the values of a fresh SAVE_SLOT.
    EXPECT_EQ(a.hasPosition, b.hasPosition);
    EXPECT_EQ(a.position.frameBlock, b.position.frameBlock);
    EXPECT_EQ(a.position.mesWndOpen, b.position.mesWndOpen);
    EXPECT_EQ(a.position.steps, b.position.steps);
    EXPECT_EQ(a.position.zoomAllowed, b.position.zoomAllowed);
    EXPECT_EQ(a.position.label, b.position.label);
    EXPECT_EQ(a.position.text, b.position.text);
    EXPECT_EQ(a.hasChoice, b.hasChoice);
    EXPECT_EQ(a.choiceGraphic, b.choiceGraphic);
    ASSERT_EQ(a.choiceButtons.size(), b.choiceButtons.size());
    for (size_t i = 0; i < a.choiceButtons.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        EXPECT_EQ(a.choiceButtons[i].index, b.choiceButtons[i].index);
        EXPECT_EQ(a.choiceButtons[i].x, b.choiceButtons[i].x);
        EXPECT_EQ(a.choiceButtons[i].y, b.choiceButtons[i].y);
        EXPECT_EQ(a.choiceButtons[i].enabled, b.choiceButtons[i].enabled);
        EXPECT_EQ(a.choiceButtons[i].caption, b.choiceButtons[i].caption);
    }
    ASSERT_EQ(a.sounds.size(), b.sounds.size());
    for (size_t i = 0; i < a.sounds.size(); ++i) {
        SCOPED_TRACE("sound " + std::to_string(i));
        EXPECT_EQ(a.sounds[i].slot, b.sounds[i].slot);
        EXPECT_EQ(a.sounds[i].looping, b.sounds[i].looping);
        EXPECT_EQ(a.sounds[i].playing, b.sounds[i].playing);
        EXPECT_EQ(a.sounds[i].channel, b.sounds[i].channel);
        EXPECT_EQ(a.sounds[i].file, b.sounds[i].file);
        EXPECT_EQ(a.sounds[i].intro, b.sounds[i].intro);
        EXPECT_EQ(a.sounds[i].loop, b.sounds[i].loop);
    }
    EXPECT_EQ(a.choiceActive, b.choiceActive);
    EXPECT_EQ(a.choiceLabels, b.choiceLabels);
    EXPECT_EQ(a.waiting, b.waiting);
}

// Adds the header's blocks to the body comparison. If the backlog sizes differ, the ASSERT returns
// before ExpectBody runs, so body differences are then not reported.
void ExpectSlot(const SAVE_SLOT& a, const SAVE_SLOT& b)
{
    EXPECT_EQ(a.hasHeader, b.hasHeader);
    for (int i = 0; i < kSaveBlockCount; ++i) EXPECT_EQ(a.hasBlock[i], b.hasBlock[i]) << "block " << i;
    ExpectTime(a.time, b.time);
    EXPECT_EQ(a.thumbnail, b.thumbnail);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.comment, b.comment);
    ASSERT_EQ(a.backlog.size(), b.backlog.size());
    for (size_t i = 0; i < a.backlog.size(); ++i) {
        EXPECT_EQ(a.backlog[i].text, b.backlog[i].text);
        EXPECT_EQ(a.backlog[i].voice, b.backlog[i].voice);
    }
    ExpectBody(a, b);
}

// One frame: "main", label "start", resume offset 16.
std::string OneFrameBlock()
{
    // The frame count is part of the block: 4 + (4 + 4) + (4 + 5) + 4 = 25 bytes. SmallFile writes
    // the same fields again with a variable count, so both places must stay in step.
    return Bytes().U32(1).Text("main").Text("start").U32(16).Str();
}

// Every chunk once, everything but the thumbnail; SmallFile below spells out its bytes.
SAVE_SLOT SmallSlot()
{
    SAVE_SLOT slot;
    // Only this flag is cleared; the other four blocks rely on being switched on in a fresh
    // SAVE_SLOT.
    slot.hasBlock[SAVE_BLOCK_THUMBNAIL] = false;
    // All eight values differ, so two fields swapped by the writer or the parser would show.
    slot.time = {2024, 5, 3, 17, 12, 34, 56, 789};
    slot.title = "T1";
    slot.comment = "hi";
    slot.backlog = {{"a", "v"}};
    // Differs from slot.time, so reading one of the two times into both places would be noticed.
    slot.bodyTime = {2025, 1, 2, 3, 4, 5, 6, 7};
    // The explicit length is needed because the data contains zero bytes; without it the string
    // would end after \x01.
    slot.locals = {std::string("\x01\x00\x02\x00", 4)};
    SAVE_IMAGE image;
    image.slot = 3;
    image.drawn = 1;
    // Negative, to cover the sign: as 16 bits it is 0xFFFB, which is what SmallFile writes.
    image.x = -5;
    image.y = 10;
    image.width = 640;
    image.height = 480;
    image.rate = 128;
    // Four different bytes, stored as 04 03 02 01, so a wrong byte order cannot go unnoticed.
    image.value = 0x01020304;
    image.fileName = "bg01.png";
    slot.images = {image};
    slot.hasPosition = true;
    slot.position.frameBlock = OneFrameBlock();
    slot.position.mesWndOpen = 1;
    slot.position.steps = 3;
    slot.position.zoomAllowed = 1;
    slot.position.label = "start";
    slot.position.text = "Hello";
    slot.hasChoice = true;
    slot.choiceGraphic = "sel.png";
    SAVE_CHOICE_BUTTON button;
    button.index = 0;
    button.x = 100;
    button.y = 200;
    button.caption = "Yes";
    slot.choiceButtons = {button};
    SAVE_SOUND sound;
    sound.looping = 1;
    sound.playing = 1;
    sound.file = "bgm01.ogg";
    slot.sounds = {sound};
    slot.choiceActive = 1;
    // The empty second label still counts, and takes up its four length bytes.
    slot.choiceLabels = {"L1", ""};
    slot.waiting = 0;
    return slot;
}

// What one field of the small file is changed to; the defaults give SmallSlot's bytes.
struct Knobs {
    // The size and offset knobs change only the number announced in the file. The data behind it
    // stays as it is, which is how the two are made to disagree.
    uint32_t timeSize = 16;
    // Id 5 with offset and size 0 is how the directory marks a block that is not there.
    uint32_t thumbnailId = 5, thumbnailOffset = 0, thumbnailSize = 0;
    uint32_t titleId = 2, titleOffset = 96;
    uint32_t commentSize = 256;
    // One entry, text and voice: (4 + 1) + (4 + 1).
    uint32_t backlogSize = 10;
    // The 80-byte header plus the blocks: 80 + 16 + 2 + 256 + 10.
    uint32_t bodyOffset = 364;
    uint32_t localsSize = 4;
    // 16 fixed bytes and the 8 of "bg01.png"; the name has no length of its own, so this size
    // alone tells where it ends.
    uint32_t imageSize = 24;
    uint8_t imageSlot = 3;
    uint32_t frameCount = 1;
    // Index, x, y and the enabled byte take 1 + 2 + 2 + 1 = 6, the caption "Yes" 3.
    uint32_t buttonSize = 9;
    uint8_t buttonIndex = 0;
    // Four single bytes, then the three length-prefixed names: 4 + (4 + 9) + 4 + 4.
    uint32_t soundSize = 25;
    std::string soundTail;   // bytes after the sound's three names
    uint8_t inputType = 7;
    uint32_t labelCount = 2;
    uint8_t endByte = 255;
};

std::string SmallFile(const Knobs& k = Knobs())
{
    Bytes b;
    // Header: blocks at 80 (time, 16), 96 (title, 2), 98 (comment, 256), 354 (backlog, 10);
    // the body at 364.
    b.Raw("DATAFILE").Zeros(8).U32(k.bodyOffset);
    // The five entries of 12 bytes start at byte 20 and end at 80, where the first block begins.
    b.Entry(0, 80, k.timeSize).Entry(k.thumbnailId, k.thumbnailOffset, k.thumbnailSize);
    b.Entry(k.titleId, k.titleOffset, 2).Entry(3, 98, k.commentSize).Entry(4, 354, k.backlogSize);
    b.U16(2024).U16(5).U16(3).U16(17).U16(12).U16(34).U16(56).U16(789);
    b.Raw("T1");
    // The comment block has a fixed length of 256, so the rest after "hi" is filled with zeros.
    b.Raw("hi").Zeros(254);
    b.Text("a").Text("v");
    // Body.
    b.U16(2025).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).U16(7);
    b.U8(4).U32(k.localsSize).U8(1).U8(0).U8(2).U8(0);
    b.U8(0).U32(k.imageSize).U8(k.imageSlot).U8(1).U16(0xFFFB).U16(10).U16(640).U16(480).U8(128).U8(0);
    b.U32(0x01020304).Raw("bg01.png");
    b.U8(2).U32(k.frameCount).Text("main").Text("start").U32(16);
    // The two flags each occupy four bytes here, one of value and three of zeros, while the step
    // count between them is a full 32-bit number.
    b.U8(1).Zeros(3).U32(3).U8(1).Zeros(3).Text("start").Text("Hello");
    b.U8(3).Text("sel.png");
    b.U8(3).U32(k.buttonSize).U8(k.buttonIndex).U16(100).U16(200).U8(1).Raw("Yes");
    b.U8(6).U32(k.soundSize).U8(0).U8(1).U8(1).U8(0).Text("bgm01.ogg").Text("").Text("").Raw(k.soundTail);
    // The label count and labels follow only because the byte before them is 1; with 0 there, the
    // waiting byte comes next.
    b.U8(k.inputType).U8(1).U32(k.labelCount).Text("L1").Text("").U8(0);
    b.U8(k.endByte);
    return b.Str();
}

TEST(SaveSlotFileTest, SmallSlotHasTheLayoutWorkedOutByHandAndReadsBack)
{
    const std::string expected = SmallFile();
    const std::string built = BuildSaveSlotFile(SmallSlot());
    // Checking the length first gives a short message in place of two dumps of binary data when a
    // field is missing or doubled.
    ASSERT_EQ(expected.size(), built.size());
    EXPECT_EQ(expected, built);

    SAVE_SLOT parsed;
    ASSERT_TRUE(ParseSaveSlotFile(expected.data(), expected.size(), parsed));
    ExpectSlot(SmallSlot(), parsed);
}

TEST(SaveSlotFileTest, FullRecordRoundTripsFieldByField)
{
    SAVE_SLOT slot = SmallSlot();
    slot.hasBlock[SAVE_BLOCK_THUMBNAIL] = true;
    slot.thumbnail.resize(kSaveThumbnailBytes);
    // Since 7 and 256 share no factor, the pattern repeats only after 256 bytes, so a thumbnail
    // shifted by a few bytes would not compare equal.
    for (size_t i = 0; i < slot.thumbnail.size(); ++i) slot.thumbnail[i] = static_cast<uint8_t>(i * 7);
    slot.title = "Chapter 1";
    slot.comment = "\x82\xa0\x82\xa2 comment";   // two double-byte characters first
    slot.backlog = {{"hello", "v001.ogg"}, {"bye", ""}};
    slot.locals[0] += std::string("\xff\x7f", 2);   // the writer keeps all locals in one chunk
    SAVE_IMAGE second;
    // The highest image slot that loads; 16 is among the refused cases below. The coordinates
    // after it are the two ends of the signed 16-bit range.
    second.slot = 15;
    second.x = -32768;
    second.y = 32767;
    second.rate = 255;
    second.value = -1;
    second.fileName = "ev02.png";
    slot.images.push_back(second);
    slot.position.steps = -7;
    // 254 is likewise the last button index accepted, 255 being refused. The negative coordinates
    // and the cleared enabled flag differ from the first button's.
    slot.choiceButtons.push_back({254, -1, -2, 0, "No"});
    SAVE_SOUND music;
    music.slot = 2;
    music.looping = 1;
    music.playing = 0;
    music.channel = 3;
    music.intro = "intro.ogg";
    music.loop = "loop.ogg";
    slot.sounds.push_back(music);
    slot.choiceActive = 0;
    // With choiceActive at 0 the file has no place for labels, so any left in the slot could not
    // come back from it.
    slot.choiceLabels.clear();
    slot.waiting = 1;

    const std::string file = BuildSaveSlotFile(slot);
    // U32At reads up to byte 79 for the last directory entry, so a shorter file has to stop the
    // test here.
    ASSERT_GE(file.size(), 80u);
    EXPECT_EQ(std::string("DATAFILE\0\0\0\0\0\0\0\0", 16), file.substr(0, 16));
    // Backlog: 4 + 5 + 4 + 8 and 4 + 3 + 4 + 0 bytes = 32; body at 80 + 16 + 30000 + 9 + 256 + 32.
    EXPECT_EQ(30393u, U32At(file, 16));
    // Each offset is the previous one plus its size: 96 + 30000 = 30096, + 9 = 30105, + 256 =
    // 30361, and + 32 gives the body at 30393.
    const uint32_t entries[5][3] = {{0, 80, 16}, {1, 96, 30000}, {2, 30096, 9}, {3, 30105, 256}, {4, 30361, 32}};
    for (int i = 0; i < 5; ++i) {
        // Field j of entry i: the title's size (2, 2) is at 20 + 24 + 8 = 52.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(entries[i][j], U32At(file, 20 + 12 * i + 4 * j)) << i << "," << j;
    }
    EXPECT_EQ(4, file[30393 + 16]);   // the first chunk after the body's time
    EXPECT_EQ('\xff', file.back());

    SAVE_SLOT parsed;
    ASSERT_TRUE(ParseSaveSlotFile(file.data(), file.size(), parsed));
    ExpectSlot(slot, parsed);
}

TEST(SaveSlotFileTest, AbsentBlocksAndSectionsStayAbsent)
{
    SAVE_SLOT slot;
    // The flags must be cleared by hand, as a fresh slot has them set. For the same reason the
    // comparison at the end shows that the parser really clears them for absent blocks.
    for (bool& has : slot.hasBlock) has = false;
    slot.hasBlock[SAVE_BLOCK_COMMENT] = true;
    const std::string file = BuildSaveSlotFile(slot);
    // Header, the 256-byte comment, the body's time, chunk 7 {7, 0, waiting 0} and the end byte.
    const std::string expected = Bytes()
                                     .Raw("DATAFILE")
                                     .Zeros(8)
                                     .U32(336)
                                     .Entry(5, 0, 0)
                                     .Entry(5, 0, 0)
                                     .Entry(5, 0, 0)
                                     .Entry(3, 80, 256)
                                     .Entry(5, 0, 0)
                                     .Zeros(256 + 16)
                                     .U8(7)
                                     .U8(0)
                                     .U8(0)
                                     .U8(255)
                                     .Str();
    EXPECT_EQ(expected, file);

    SAVE_SLOT parsed;
    ASSERT_TRUE(ParseSaveSlotFile(file.data(), file.size(), parsed));
    ExpectSlot(slot, parsed);
}

TEST(SaveSlotFileTest, BacklogKeepsItsNewestEntriesUpToTheLimit)
{
    for (const int count : {CBackLog::kLimit, CBackLog::kLimit + 2}) {
        SCOPED_TRACE(count);
        SAVE_SLOT slot = SmallSlot();
        slot.backlog.clear();
        for (int i = 0; i < count; ++i) slot.backlog.push_back({"line " + std::to_string(i), ""});
        const std::string file = BuildSaveSlotFile(slot);
        SAVE_SLOT parsed;
        ASSERT_TRUE(ParseSaveSlotFile(file.data(), file.size(), parsed));
        ASSERT_EQ(static_cast<size_t>(CBackLog::kLimit), parsed.backlog.size());
        EXPECT_EQ("line " + std::to_string(count - CBackLog::kLimit), parsed.backlog.front().text);
        EXPECT_EQ("line " + std::to_string(count - 1), parsed.backlog.back().text);
    }
}

TEST(SaveSlotFileTest, BareBodyLoadsWithoutHeaderAndTrailingBytesAreIgnored)
{
    const std::string file = SmallFile();
    // Starts directly with the body's time, so "DATAFILE" is not found at the front.
    const std::string body = file.substr(364);
    SAVE_SLOT parsed;
    ASSERT_TRUE(ParseSaveSlotFile(body.data(), body.size(), parsed));
    EXPECT_FALSE(parsed.hasHeader);
    for (int i = 0; i < kSaveBlockCount; ++i) EXPECT_FALSE(parsed.hasBlock[i]) << i;
    EXPECT_TRUE(parsed.title.empty());
    EXPECT_TRUE(parsed.backlog.empty());
    // ExpectSlot would fail here, because the title, comment and backlog live only in the header's
    // blocks.
    ExpectBody(SmallSlot(), parsed);

    // The tails begin with 7 and 255, the very bytes that open the last chunk and end the body, so
    // a parser that went on past the first end byte would be caught.
    for (const std::string& tail : {std::string("\x07junk"), std::string(1000, '\xff')}) {
        const std::string longer = file + tail;
        SAVE_SLOT withTail;
        ASSERT_TRUE(ParseSaveSlotFile(longer.data(), longer.size(), withTail));
        ExpectSlot(SmallSlot(), withTail);
    }
}

TEST(SaveSlotFileTest, MalformedFilesAreRefused)
{
    // Builds SmallFile with a single change. The lambdas passed in capture nothing, which is what
    // lets them convert to a plain function pointer.
    auto with = [](void (*change)(Knobs&)) {
        Knobs k;
        change(k);
        return SmallFile(k);
    };
    struct Case {
        std::string name;
        std::string bytes;
    };
    // Most cases break one rule while the rest stays valid. The title offset 0xFFFFFFFF plus size
    // 2 is 1 in 32 bits, which would pass a careless end check. The 16-byte thumbnail lies inside
    // the file, so only its size is wrong. A sound size of 26 is refused even when a 26th byte is
    // there, as the names must fill the record exactly. The backlog size of 11 reaches one byte
    // into the body, which is present but belongs to no entry.
    std::vector<Case> cases = {
        {"empty", ""},
        {"wrong chunk in place of 7", with([](Knobs& k) { k.inputType = 5; })},
        {"end byte in place of 7", with([](Knobs& k) { k.inputType = 255; })},
        {"no end byte", with([](Knobs& k) { k.endByte = 0; })},
        {"image slot 16", with([](Knobs& k) { k.imageSlot = 16; })},
        {"image size below its fixed part", with([](Knobs& k) { k.imageSize = 15; })},
        {"button index 255", with([](Knobs& k) { k.buttonIndex = 255; })},
        {"button size below its fixed part", with([](Knobs& k) { k.buttonSize = 5; })},
        {"sound size one more than its names", with([](Knobs& k) { k.soundSize = 26; })},
        {"sound size one less than its names", with([](Knobs& k) { k.soundSize = 24; })},
        {"sound size covering a byte after its names", with([](Knobs& k) { k.soundSize = 26; k.soundTail = "x"; })},
        {"label count past the file", with([](Knobs& k) { k.labelCount = 1000; })},
        {"label count 2^32 - 1", with([](Knobs& k) { k.labelCount = 0xFFFFFFFF; })},
        {"locals size past the file", with([](Knobs& k) { k.localsSize = 0x7FFFFFFF; })},
        {"frame count past the file", with([](Knobs& k) { k.frameCount = 0xFFFFFFFF; })},
        {"title offset past the end", with([](Knobs& k) { k.titleOffset = 5000; })},
        {"title offset + size wrapping 32 bits", with([](Knobs& k) { k.titleOffset = 0xFFFFFFFF; })},
        {"entry id neither its index nor 5", with([](Knobs& k) { k.titleId = 7; })},
        {"block 0 of 15 bytes", with([](Knobs& k) { k.timeSize = 15; })},
        {"block 1 of 16 bytes", with([](Knobs& k) { k.thumbnailId = 1; k.thumbnailOffset = 80; k.thumbnailSize = 16; })},
        {"comment block of 257 bytes", with([](Knobs& k) { k.commentSize = 257; })},
        {"backlog block ending inside an entry", with([](Knobs& k) { k.backlogSize = 9; })},
        {"backlog block with a byte after its entries", with([](Knobs& k) { k.backlogSize = 11; })},
        {"body offset past the end", with([](Knobs& k) { k.bodyOffset = 100000; })},
        {"body offset inside the header", with([](Knobs& k) { k.bodyOffset = 0; })},
        {"header cut inside the directory", std::string("DATAFILE\0\0\0\0\0\0\0\0\x50\0\0\0", 20)},
    };
    // An image name longer than the writer ever stores.
    {
        std::string file = SmallFile();
        const std::string name = "bg01.png";
        const size_t at = file.find(name);
        ASSERT_NE(std::string::npos, at);
        // The image lies in the body, behind all the blocks, so no directory entry has to change
        // when the name grows; only the chunk's own size does.
        file.replace(at, name.size(), std::string(260, 'x'));
        // The 32-bit size stands just before the 16 fixed bytes, at at - 20. 16 + 260 = 276 is
        // 0x114, so the low byte becomes 0x14 and the next one 1; the upper two are zero already.
        file[at - 16 - 4] = static_cast<char>((16 + 260) & 0xFF);
        file[at - 16 - 3] = static_cast<char>((16 + 260) >> 8);
        cases.push_back({"image name of 260 bytes", file});
    }
    const std::string valid = SmallFile();
    // Every proper prefix has to fail, because the end byte is the last byte of the file. Length 0
    // is the "empty" case above.
    for (size_t length = 1; length < valid.size(); ++length) {
        cases.push_back({"cut to " + std::to_string(length) + " bytes", valid.substr(0, length)});
    }
    const std::string bare = valid.substr(364);
    for (size_t length = 1; length < bare.size(); ++length) {
        cases.push_back({"bare body cut to " + std::to_string(length) + " bytes", bare.substr(0, length)});
    }

    for (const Case& c : cases) {
        // A new slot for each case, so nothing an earlier one left behind can affect the next.
        SAVE_SLOT out;
        // Exactly the bytes of the case, so a read past them is an error the sanitizer sees.
        std::vector<uint8_t> exact(c.bytes.begin(), c.bytes.end());
        EXPECT_FALSE(ParseSaveSlotFile(exact.data(), exact.size(), out)) << c.name;
    }

    // Announced larger than the cap: refused before a byte is read (the buffer is far smaller).
    SAVE_SLOT out;
    EXPECT_FALSE(ParseSaveSlotFile(valid.data(), kSaveFileMaxBytes + 1, out));
    // The tests above would be worthless if the unchanged file failed.
    EXPECT_TRUE(ParseSaveSlotFile(valid.data(), valid.size(), out));
}

TEST(SaveSlotFileTest, CutAtCharBoundaryNeverSplitsADoubleByteCharacter)
{
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    };
    // The limit counts bytes, and a character that does not fit whole is dropped. The literal
    // before "b" is split because b is a hex digit: written together, \x5cb would be read as one
    // escape.
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"", 4, ""},
        {"a\x82\xa0", 2, "a"},                 // "あ" straddles the limit
        {"a\x82\xa0", 3, "a\x82\xa0"},
        {"\x83\x5c" "b", 1, ""},               // "ソ": its trail byte is '\'
        {"\x83\x5c" "b", 2, "\x83\x5c"},
        {"\x82\n", 1, "\x82"},                 // a lead byte before a line end stands alone
        {"\x82\xa0\x82\xa2", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, CutAtCharBoundary(c.text, c.max)) << c.text << " " << c.max;

    // The comment block: a character across byte 256 is left out whole.
    SAVE_SLOT slot;
    // 255 + 2 = 257 bytes, one too many. The cut falls back to 255 and the last byte of the block
    // is filled with a zero.
    slot.comment = std::string(255, 'a') + "\x82\xa0";
    const std::string file = BuildSaveSlotFile(slot);
    std::string block;
    // Going through the directory spares the test from working out where the block lies in this
    // file.
    ASSERT_TRUE(ReadSaveBlockBytes(file, SAVE_BLOCK_COMMENT, block));
    EXPECT_EQ(std::string(255, 'a') + '\0', block);
}

TEST(SaveSlotFileTest, ReplaceSaveCommentRewritesOnlyTheCommentBlock)
{
    const std::string before = SmallFile();
    std::string file = before;
    // 254 bytes, then "あ" across byte 256.
    const std::string comment = std::string(254, 'c') + "\x82\xa0" + "rest";
    ASSERT_TRUE(ReplaceSaveComment(file, comment));
    ASSERT_EQ(before.size(), file.size());
    // 20 + 36 + 8 = 64, the size field of the comment's entry, which must stay 256 whatever the
    // length of the text.
    EXPECT_EQ(256u, U32At(file, 20 + 12 * 3 + 8));
    // The comment block is [98, 354): the rest of the file is untouched.
    EXPECT_EQ(before.substr(0, 98), file.substr(0, 98));
    EXPECT_EQ(before.substr(354), file.substr(354));
    // 254 + 2 is exactly 256, so the double-byte character is kept and only "rest" is lost. The
    // block is then full, with no zero at its end.
    EXPECT_EQ(std::string(254, 'c') + "\x82\xa0", file.substr(98, 256));

    std::string shorter = file;
    ASSERT_TRUE(ReplaceSaveComment(shorter, "new"));
    // The block was full of text before, so this shows that the old characters behind a shorter
    // comment are overwritten with zeros.
    EXPECT_EQ(std::string("new") + std::string(253, '\0'), shorter.substr(98, 256));
    SAVE_SLOT parsed;
    ASSERT_TRUE(ParseSaveSlotFile(shorter.data(), shorter.size(), parsed));
    EXPECT_EQ("new", parsed.comment);

    // Without a comment block or a header there is nothing to replace.
    SAVE_SLOT noComment = SmallSlot();
    noComment.hasBlock[SAVE_BLOCK_COMMENT] = false;
    std::string withoutBlock = BuildSaveSlotFile(noComment);
    const std::string unchanged = withoutBlock;
    EXPECT_FALSE(ReplaceSaveComment(withoutBlock, "x"));
    // A refusal must leave the caller's string as it was.
    EXPECT_EQ(unchanged, withoutBlock);
    std::string bare = before.substr(364);
    EXPECT_FALSE(ReplaceSaveComment(bare, "x"));
}

TEST(SaveSlotFileTest, ReadSaveBlockBytesGoesThroughTheDirectory)
{
    const std::string file = SmallFile();
    struct Case {
        int block;
        bool ok;
        std::string bytes;
    };
    // 5 is one past the last block and also the id that marks absent entries, such as the
    // thumbnail's here; asking for it must not match one of those.
    const Case cases[] = {
        {SAVE_BLOCK_TIME, true, file.substr(80, 16)},
        {SAVE_BLOCK_THUMBNAIL, false, ""},
        {SAVE_BLOCK_TITLE, true, "T1"},
        {SAVE_BLOCK_BACKLOG, true, Bytes().Text("a").Text("v").Str()},
        {-1, false, ""},
        {5, false, ""},
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(c.ok, ReadSaveBlockBytes(file, c.block, out)) << c.block;
        // What a refused read leaves in out is not laid down here, so it is compared only on
        // success.
        if (c.ok) {
            EXPECT_EQ(c.bytes, out) << c.block;
        }
    }
    // The shortened files end before the body offset of 364. The first read still succeeds, so
    // only the directory and the wanted block have to be there.
    std::string out;
    // A block ending exactly at the end of the data is whole; one past it is outside.
    ASSERT_TRUE(ReadSaveBlockBytes(file.substr(0, 354), SAVE_BLOCK_COMMENT, out));
    EXPECT_EQ(file.substr(98, 256), out);
    EXPECT_FALSE(ReadSaveBlockBytes(file.substr(0, 353), SAVE_BLOCK_COMMENT, out));
    // A block outside the data, and a file that is not a header at all.
    EXPECT_FALSE(ReadSaveBlockBytes(file.substr(0, 300), SAVE_BLOCK_COMMENT, out));
    std::string renamed = file;
    // Differs from the real first letter only in case, which is enough to be no header.
    renamed[0] = 'd';
    EXPECT_FALSE(ReadSaveBlockBytes(renamed, SAVE_BLOCK_TITLE, out));
}

}  // namespace
}  // namespace kuv
