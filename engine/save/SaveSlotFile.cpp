/*
 * Turns a SAVE_SLOT into the bytes of a slot file and turns such bytes back into a SAVE_SLOT.
 * Building appends to one growing string: header, then directory blocks, then body, with offsets
 * filled in once they are known. Parsing first checks the directory blocks, then walks the body
 * with a bounds-checked cursor that is handed from one chunk parser to the next. The two
 * directions mirror each other field by field, so a change to one needs the same change in the
 * other. Reading or replacing a single block goes through the directory alone and leaves the body
 * unparsed.
 */
#include "engine/save/SaveSlotFile.h"

#include <algorithm>
#include <cstring>

#include "engine/data/BackLog.h"
#include "engine/graphics/Markup.h"
#include "engine/script/SptFrame.h"
#include "engine/script/SptSound.h"
#include "engine/script/Variables.h"
#include "foundation/PathUtil.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

constexpr char kHeaderName[] = "DATAFILE";
constexpr size_t kHeaderNameBytes = 8;
// Position of the u32 that tells where the body starts. The name and its zero padding fill bytes
// 0-15 before it.
constexpr uint32_t kHeaderNameField = 16;
// The directory fills the rest of the header: 20 + 5 entries * 12 bytes = 80, which is
// kSaveHeaderBytes. More blocks would need a larger header and would no longer match existing
// files.
constexpr uint32_t kDirectoryAt = 20;
constexpr uint32_t kDirectoryEntryBytes = 12;
// One past the last block number, so an unwritten entry can never pass the test that an entry's id
// equals its own block number.
constexpr uint32_t kUnwrittenBlockId = 5;
constexpr uint32_t kTimeBytes = 16;
// Bytes of an image chunk before its name: four single bytes, four u16 and one u32, 4 + 8 + 4 =
// 16. This constant must follow any change to the fields in BuildBody and ParseImage.
constexpr uint32_t kImageFixedBytes = 16;
constexpr uint32_t kButtonFixedBytes = 6;
// Four single bytes plus the three u32 name lengths, 4 + 12 = 16. The names themselves come on
// top.
constexpr uint32_t kSoundFixedBytes = 16;
constexpr uint8_t kNoButtonIndex = 255;

// These values are stored in the file. They do not give the order of the chunks: locals (4) come
// before images (0).
enum : uint8_t { CHUNK_IMAGE = 0, CHUNK_POSITION = 2, CHUNK_CHOICE = 3, CHUNK_LOCALS = 4, CHUNK_SOUND = 6,
                 CHUNK_INPUT = 7, CHUNK_END = 255 };

// ---- writing ----

void PutU8(std::string& out, uint8_t value)
{
    out.push_back(static_cast<char>(value));
}

void PutU16(std::string& out, uint16_t value)
{
    PutU8(out, static_cast<uint8_t>(value));
    PutU8(out, static_cast<uint8_t>(value >> 8));
}

// Lowest byte first whatever the byte order of the machine: 0x0102 is stored as 02 01 00 00.
void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) PutU8(out, static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites four bytes that must already exist; it never lengthens the string. It serves the
// header fields, whose values are known only after the header has been laid out.
void PutU32At(std::string& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(static_cast<uint8_t>(value >> (8 * i)));
}

// The length is stored in front and no terminator follows, so a text may itself contain zero
// bytes.
void PutText(std::string& out, const std::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

void PutTime(std::string& out, const SAVE_TIME& time)
{
    // The order is that of the stored record, with dayOfWeek between month and day. ReadTime must
    // list the fields in the same order.
    for (uint16_t value : {time.year, time.month, time.dayOfWeek, time.day, time.hour, time.minute, time.second,
                           time.milliseconds}) {
        PutU16(out, value);
    }
}

// Returns only the block's contents; the caller records offset and size in the directory. Blocks
// without a fixed size, such as title and backlog, therefore need no total length of their own.
std::string BuildBlock(const SAVE_SLOT& slot, int block)
{
    std::string out;
    switch (block) {
    case SAVE_BLOCK_TIME:
        PutTime(out, slot.time);
        break;
    case SAVE_BLOCK_THUMBNAIL:
        // The block has one size: a picture of another size would make the file unreadable.
        out.assign(kSaveThumbnailBytes, '\0');
        // A shorter picture leaves zero bytes at the end and a longer one is cut, so the block is
        // 30000 bytes in either case.
        std::copy_n(slot.thumbnail.begin(), std::min<size_t>(slot.thumbnail.size(), kSaveThumbnailBytes), out.begin());
        break;
    case SAVE_BLOCK_TITLE:
        out = slot.title;
        break;
    case SAVE_BLOCK_COMMENT:
        // Cutting comes before padding, so a double-byte character that would straddle the end of
        // the block is dropped whole instead of leaving its first half.
        out = CutAtCharBoundary(slot.comment, kSaveCommentBytes);
        out.resize(kSaveCommentBytes, '\0');
        break;
    case SAVE_BLOCK_BACKLOG:
        for (const SAVE_BACKLOG_ENTRY& entry : slot.backlog) {
            PutText(out, entry.text);
            PutText(out, entry.voice);
        }
        break;
    }
    return out;
}

void BuildBody(const SAVE_SLOT& slot, std::string& out)
{
    PutTime(out, slot.bodyTime);
    // ParseBody accepts at most one locals chunk, so a slot with two entries here gives a file
    // that cannot be read back.
    for (const std::string& locals : slot.locals) {
        PutU8(out, CHUNK_LOCALS);
        PutText(out, locals);
    }
    for (const SAVE_IMAGE& image : slot.images) {
        // A name of 259 bytes is kept and one of 260 is stored as empty, which keeps the chunk
        // within the limit ParseImage enforces. The conditional yields a temporary string, and
        // binding it to the const reference keeps it alive until the end of this pass.
        const std::string& name = image.fileName.size() <= kSaveImageNameMaxBytes ? image.fileName : std::string();
        PutU8(out, CHUNK_IMAGE);
        // The size counts what follows it, not the type byte or itself: a 5-byte name gives 16 + 5
        // = 21.
        PutU32(out, kImageFixedBytes + static_cast<uint32_t>(name.size()));
        PutU8(out, image.slot);
        PutU8(out, image.drawn);
        PutU16(out, static_cast<uint16_t>(image.x));
        PutU16(out, static_cast<uint16_t>(image.y));
        PutU16(out, image.width);
        PutU16(out, image.height);
        PutU8(out, image.rate);
        PutU8(out, 0);
        PutU32(out, static_cast<uint32_t>(image.value));
        out += name;
    }
    if (slot.hasPosition) {
        const SAVE_POSITION& position = slot.position;
        PutU8(out, CHUNK_POSITION);
        // Copied without a length in front. It has to be a well-formed frame-stack block, because
        // ParsePosition finds the next field only by walking the frames.
        out += position.frameBlock;
        PutU8(out, position.mesWndOpen);
        // Padding that places steps at byte 4 of a 12-byte record and zoomAllowed at byte 8, the
        // positions ParsePosition reads.
        out.append(3, '\0');
        PutU32(out, static_cast<uint32_t>(position.steps));
        PutU8(out, position.zoomAllowed);
        out.append(3, '\0');
        PutText(out, position.label);
        PutText(out, position.text);
    }
    if (slot.hasChoice) {
        PutU8(out, CHUNK_CHOICE);
        PutText(out, slot.choiceGraphic);
        for (const SAVE_CHOICE_BUTTON& button : slot.choiceButtons) {
            // Buttons carry the same type byte as the button image record before them; only their
            // place after it tells them apart. The image record must therefore be written even
            // when its name is empty.
            PutU8(out, CHUNK_CHOICE);
            PutU32(out, kButtonFixedBytes + static_cast<uint32_t>(button.caption.size()));
            PutU8(out, button.index);
            PutU16(out, static_cast<uint16_t>(button.x));
            PutU16(out, static_cast<uint16_t>(button.y));
            PutU8(out, button.enabled);
            out += button.caption;
        }
    }
    for (const SAVE_SOUND& sound : slot.sounds) {
        PutU8(out, CHUNK_SOUND);
        PutU32(out, kSoundFixedBytes +
                        static_cast<uint32_t>(sound.file.size() + sound.intro.size() + sound.loop.size()));
        PutU8(out, sound.slot);
        PutU8(out, sound.looping);
        PutU8(out, sound.playing);
        PutU8(out, sound.channel);
        PutText(out, sound.file);
        PutText(out, sound.intro);
        PutText(out, sound.loop);
    }
    PutU8(out, CHUNK_INPUT);
    PutU8(out, slot.choiceActive);
    // The count and labels are left out entirely when no choice is active. ParseInput tests the
    // same byte to know whether to expect them.
    if (slot.choiceActive != 0) {
        PutU32(out, static_cast<uint32_t>(slot.choiceLabels.size()));
        for (const std::string& label : slot.choiceLabels) PutText(out, label);
    }
    PutU8(out, slot.waiting);
    PutU8(out, CHUNK_END);
}

// ---- reading ----

uint16_t GetU16(const uint8_t* in)
{
    return static_cast<uint16_t>(in[0] | in[1] << 8);
}

uint32_t GetU32(const uint8_t* in)
{
    // Each byte is widened to unsigned before the shift. Otherwise it would be promoted to int,
    // and a top byte of 128 or more shifted by 24 would not fit.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

// A file name the slot carries: empty for none, otherwise one inside the game folder or an
// archive. The engine opens it by its C string, so that is what is checked.
bool AcceptableName(const std::string& name)
{
    return name.empty() || StaysInsideFolder(name.c_str());
}

// A cursor over [begin, end) of the file that refuses every read past its end. Offsets are
// 64-bit, so no announced size can wrap around.
class Reader {
public:
    // begin must not exceed end, or Left() would wrap to a huge count. Callers check their offsets
    // first, and Take keeps the rule afterwards.
    Reader(const uint8_t* data, uint64_t begin, uint64_t end) : m_data(data), m_offset(begin), m_end(end) {}

    uint64_t Offset() const { return m_offset; }
    uint64_t Left() const { return m_end - m_offset; }
    bool AtEnd() const { return m_offset == m_end; }

    // All consuming reads go through here. A refused read leaves the cursor where it was, and a
    // count of 0 succeeds even at the end, so empty texts are valid there.
    const uint8_t* Take(uint64_t count)
    {
        if (count > Left()) return nullptr;
        const uint8_t* at = m_data + m_offset;
        m_offset += count;
        return at;
    }
    bool U8(uint8_t& value)
    {
        const uint8_t* at = Take(1);
        if (at != nullptr) value = *at;
        return at != nullptr;
    }
    bool U16(uint16_t& value)
    {
        const uint8_t* at = Take(2);
        if (at != nullptr) value = GetU16(at);
        return at != nullptr;
    }
    bool I16(int16_t& value)
    {
        uint16_t raw = 0;
        if (!U16(raw)) return false;
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool U32(uint32_t& value)
    {
        const uint8_t* at = Take(4);
        if (at != nullptr) value = GetU32(at);
        return at != nullptr;
    }
    bool I32(int32_t& value)
    {
        uint32_t raw = 0;
        if (!U32(raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    // The bytes are copied, so the result does not depend on the file buffer staying alive.
    bool Bytes(uint64_t count, std::string& out)
    {
        const uint8_t* at = Take(count);
        if (at == nullptr) return false;
        out.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(count));
        return true;
    }
    // u32 length and that many bytes.
    bool Text(std::string& out)
    {
        uint32_t length = 0;
        return U32(length) && Bytes(length, out);
    }
    // The next chunk type without taking it; false at the end.
    bool PeekU8(uint8_t& value) const
    {
        if (Left() < 1) return false;
        value = m_data[m_offset];
        return true;
    }
    // A reader over the next count bytes, which this one steps over.
    bool Sub(uint64_t count, Reader& sub)
    {
        const uint64_t begin = m_offset;
        if (Take(count) == nullptr) return false;
        // The sub-reader keeps the same base pointer, so its offsets still count from the start of
        // the file. Since this reader has already moved past the range, whatever the chunk's
        // parser leaves unread cannot shift the next chunk.
        sub = Reader(m_data, begin, m_offset);
        return true;
    }

private:
    const uint8_t* m_data;
    uint64_t m_offset;
    uint64_t m_end;
};

bool ReadTime(Reader& in, SAVE_TIME& time)
{
    for (uint16_t* value : {&time.year, &time.month, &time.dayOfWeek, &time.day, &time.hour, &time.minute,
                            &time.second, &time.milliseconds}) {
        if (!in.U16(*value)) return false;
    }
    return true;
}

// The defaults describe an unwritten block.
struct DIRECTORY_ENTRY {
    uint32_t id = kUnwrittenBlockId;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// A bare body starts with the year of its time. The first two letters read as a u16 would be year
// 16708, so a real date is not mistaken for the header.
bool HasHeaderName(const uint8_t* data, uint64_t size)
{
    return size >= kHeaderNameBytes && std::memcmp(data, kHeaderName, kHeaderNameBytes) == 0;
}

// Entry i of a file that has at least the header's bytes.
DIRECTORY_ENTRY GetEntry(const uint8_t* data, int block)
{
    // Block 3, for instance, has its entry at 20 + 12 * 3 = 56, and the last entry ends at byte
    // 80.
    const uint8_t* at = data + kDirectoryAt + kDirectoryEntryBytes * static_cast<uint32_t>(block);
    return DIRECTORY_ENTRY{GetU32(at), GetU32(at + 4), GetU32(at + 8)};
}

bool InsideFile(const DIRECTORY_ENTRY& entry, uint64_t fileSize)
{
    // The sum is made in 64 bits. Offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits
    // and look as if it were inside the file.
    return static_cast<uint64_t>(entry.offset) + entry.size <= fileSize;
}

// The block's bytes of a file with a header: false for an unwritten block or one outside it.
bool LocateBlock(const uint8_t* data, uint64_t size, int block, DIRECTORY_ENTRY& entry)
{
    // The size test must come before GetEntry, which reads the directory without any check of its
    // own.
    if (block < 0 || block >= kSaveBlockCount || size < kSaveHeaderBytes || !HasHeaderName(data, size)) return false;
    entry = GetEntry(data, block);
    return entry.id == static_cast<uint32_t>(block) && InsideFile(entry, size);
}

// Takes the reader by value and so advances its own copy. The block has no entry count: entries
// are read until the bytes run out exactly, and a partial last entry fails.
bool ParseBacklog(Reader in, std::vector<SAVE_BACKLOG_ENTRY>& backlog)
{
    while (!in.AtEnd()) {
        SAVE_BACKLOG_ENTRY entry;
        if (!in.Text(entry.text) || !in.Text(entry.voice) || !AcceptableName(entry.voice)) return false;
        backlog.push_back(std::move(entry));
        // The backlog keeps only its newest entries; a block of millions of empty ones must not
        // cost memory the game would drop anyway.
        if (backlog.size() > static_cast<size_t>(CBackLog::kLimit)) backlog.erase(backlog.begin());
    }
    return true;
}

// Needs a file of at least kSaveHeaderBytes, which ParseSaveSlotFile has checked. An unwritten
// block is not an error, but an entry with any other foreign id refuses the whole file.
bool ParseBlocks(const uint8_t* data, uint64_t size, SAVE_SLOT& out)
{
    for (int block = 0; block < kSaveBlockCount; ++block) {
        const DIRECTORY_ENTRY entry = GetEntry(data, block);
        if (entry.id == kUnwrittenBlockId) {
            out.hasBlock[block] = false;
            continue;
        }
        if (entry.id != static_cast<uint32_t>(block) || !InsideFile(entry, size)) return false;
        out.hasBlock[block] = true;
        Reader in(data, entry.offset, static_cast<uint64_t>(entry.offset) + entry.size);
        switch (block) {
        case SAVE_BLOCK_TIME:
            if (entry.size != kTimeBytes || !ReadTime(in, out.time)) return false;
            break;
        case SAVE_BLOCK_THUMBNAIL:
            if (entry.size != kSaveThumbnailBytes) return false;
            out.thumbnail.assign(data + entry.offset, data + entry.offset + entry.size);
            break;
        case SAVE_BLOCK_TITLE:
            // The result can be ignored: InsideFile has already shown that these bytes exist, and
            // the reader spans exactly entry.size.
            in.Bytes(entry.size, out.title);
            break;
        case SAVE_BLOCK_COMMENT: {
            if (entry.size > kSaveCommentBytes) return false;
            in.Bytes(entry.size, out.comment);
            // A comment "Hi" followed by 254 zero bytes gives kept = 1 and is resized to 2. With
            // nothing but zero bytes, or no bytes at all, the search returns npos and the comment
            // becomes empty.
            const size_t kept = out.comment.find_last_not_of('\0');
            out.comment.resize(kept == std::string::npos ? 0 : kept + 1);
            break;
        }
        case SAVE_BLOCK_BACKLOG:
            if (!ParseBacklog(in, out.backlog)) return false;
            break;
        }
    }
    return true;
}

bool ParseImage(Reader& in, SAVE_SLOT& out)
{
    uint32_t size = 0;
    Reader chunk(nullptr, 0, 0);
    // The lower bound is tested first because the subtraction is unsigned and would wrap for a
    // smaller size. The largest size accepted is 16 + 259 = 275.
    if (!in.U32(size) || size < kImageFixedBytes || size - kImageFixedBytes > kSaveImageNameMaxBytes ||
        !in.Sub(size, chunk)) {
        return false;
    }
    SAVE_IMAGE image;
    uint8_t reserved = 0;
    // The && chain runs left to right, so chunk.Left() is evaluated only after the fixed fields
    // are taken and gives exactly the length of the name.
    const bool ok = chunk.U8(image.slot) && chunk.U8(image.drawn) && chunk.I16(image.x) && chunk.I16(image.y) &&
                    chunk.U16(image.width) && chunk.U16(image.height) && chunk.U8(image.rate) &&
                    chunk.U8(reserved) && chunk.I32(image.value) && chunk.Bytes(chunk.Left(), image.fileName);
    if (!ok || image.slot >= kSaveImageSlots || !AcceptableName(image.fileName)) return false;
    // The writer stores each image slot once.
    for (const SAVE_IMAGE& earlier : out.images) {
        if (earlier.slot == image.slot) return false;
    }
    out.images.push_back(std::move(image));
    return true;
}

// The frame-stack block has no size of its own: its structure tells where it ends, and its
// bytes are kept as they stand. The script control never holds more than kMaxSptFrames frames
// nor one without a script name, so a block that does was not written by it.
bool ParsePosition(const uint8_t* data, Reader& in, SAVE_POSITION& position)
{
    // The start is remembered so that the whole block, including its frame count, can be copied
    // once the walk has found its end.
    const uint64_t begin = in.Offset();
    uint32_t frames = 0;
    if (!in.U32(frames) || frames == 0 || frames > static_cast<uint32_t>(kMaxSptFrames)) return false;
    for (uint32_t i = 0; i < frames; ++i) {
        std::string name;
        uint32_t length = 0;
        // A frame is a script name, a length with that many bytes, and four more bytes. Only the
        // name is examined; the rest is stepped over and survives in the copied block.
        if (!in.Text(name) || name.empty() || !AcceptableName(name) || !in.U32(length) ||
            in.Take(length) == nullptr || in.Take(4) == nullptr) {
            return false;
        }
    }
    position.frameBlock.assign(reinterpret_cast<const char*>(data + begin), static_cast<size_t>(in.Offset() - begin));
    const uint8_t* record = in.Take(12);
    if (record == nullptr) return false;
    position.mesWndOpen = record[0];
    position.steps = static_cast<int32_t>(GetU32(record + 4));
    position.zoomAllowed = record[8];
    if (!in.Text(position.label) || !in.Text(position.text)) return false;
    // The loader shows the text again with its voice, so the voice its markup names is a file
    // name the slot carries too.
    org::CString voice;
    // Going through c_str() ends the text at its first zero byte. When GetVoiceName returns false,
    // the position is accepted without a name check.
    const std::string shown(position.text.c_str());
    return !GetVoiceName(voice, shown.c_str(), static_cast<int>(shown.size())) ||
           AcceptableName(org::ToStdString(voice));
}

bool ParseButton(Reader& in, SAVE_SLOT& out)
{
    uint32_t size = 0;
    Reader chunk(nullptr, 0, 0);
    if (!in.U32(size) || size < kButtonFixedBytes || !in.Sub(size, chunk)) return false;
    SAVE_CHOICE_BUTTON button;
    const bool ok = chunk.U8(button.index) && chunk.I16(button.x) && chunk.I16(button.y) && chunk.U8(button.enabled) &&
                    chunk.Bytes(chunk.Left(), button.caption);
    // Index 255 is refused, which leaves 0-254 and, with the duplicate test below, at most 255
    // buttons.
    if (!ok || button.index == kNoButtonIndex) return false;
    // One record per button index, as the writer makes them.
    for (const SAVE_CHOICE_BUTTON& earlier : out.choiceButtons) {
        if (earlier.index == button.index) return false;
    }
    out.choiceButtons.push_back(std::move(button));
    return true;
}

bool ParseSound(Reader& in, SAVE_SLOT& out)
{
    uint32_t size = 0;
    Reader chunk(nullptr, 0, 0);
    if (!in.U32(size) || size < kSoundFixedBytes || !in.Sub(size, chunk)) return false;
    SAVE_SOUND sound;
    const bool ok = chunk.U8(sound.slot) && chunk.U8(sound.looping) && chunk.U8(sound.playing) &&
                    chunk.U8(sound.channel) && chunk.Text(sound.file) && chunk.Text(sound.intro) &&
                    chunk.Text(sound.loop);
    // The size covers the three names exactly.
    if (!ok || !chunk.AtEnd() || sound.channel >= org::SND_CHANNEL_COUNT || !AcceptableName(sound.file) ||
        !AcceptableName(sound.intro) || !AcceptableName(sound.loop)) {
        return false;
    }
    // A sound number of a channel holds one sound.
    for (const SAVE_SOUND& earlier : out.sounds) {
        // Channel and slot together form the key: slot 3 may occur once in each channel, but not
        // twice in the same one.
        if (earlier.channel == sound.channel && earlier.slot == sound.slot) return false;
    }
    out.sounds.push_back(std::move(sound));
    return true;
}

// Unlike the other chunk parsers, this one takes the type byte itself, because the chunk is
// mandatory. Any chunk that is unknown or out of order ends up here and fails the type test.
bool ParseInput(Reader& in, SAVE_SLOT& out)
{
    uint8_t type = 0;
    if (!in.U8(type) || type != CHUNK_INPUT || !in.U8(out.choiceActive)) return false;
    if (out.choiceActive != 0) {
        uint32_t count = 0;
        // A choice has at most one option per button index (0-254).
        if (!in.U32(count) || count > kSaveMaxChoices || static_cast<uint64_t>(count) * 4 > in.Left()) return false;
        // Each label needs at least its 4 length bytes, so 10 labels need 40 bytes left. That
        // check comes before this reserve, so memory is not set aside for labels the file cannot
        // contain.
        out.choiceLabels.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::string label;
            if (!in.Text(label)) return false;
            out.choiceLabels.push_back(std::move(label));
        }
    }
    uint8_t end = 0;
    return in.U8(out.waiting) && in.U8(end) && end == CHUNK_END;
}

// The chunks in the one order they are written; each section but chunk 7 may be missing.
bool ParseBody(const uint8_t* data, Reader& in, SAVE_SLOT& out)
{
    // The slot must be freshly reset, since the parsers below detect duplicates by looking at what
    // the lists already hold.
    if (!ReadTime(in, out.bodyTime)) return false;
    uint8_t type = 0;
    // Peeking leaves a type byte that belongs to a later section in place, so an absent section
    // costs nothing. An image chunk after the position chunk, however, matches none of the
    // remaining sections and is refused by ParseInput.
    while (in.PeekU8(type) && type == CHUNK_LOCALS) {
        in.Take(1);
        std::string locals;
        // The writer stores the one array of locals, which never exceeds kMaxVariables values.
        if (!out.locals.empty() || !in.Text(locals) || locals.size() > 2 * static_cast<size_t>(kMaxVariables)) {
            return false;
        }
        out.locals.push_back(std::move(locals));
    }
    while (in.PeekU8(type) && type == CHUNK_IMAGE) {
        in.Take(1);
        if (!ParseImage(in, out)) return false;
    }
    if (in.PeekU8(type) && type == CHUNK_POSITION) {
        in.Take(1);
        out.hasPosition = true;
        if (!ParsePosition(data, in, out.position)) return false;
    }
    if (in.PeekU8(type) && type == CHUNK_CHOICE) {
        in.Take(1);
        out.hasChoice = true;
        if (!in.Text(out.choiceGraphic) || !AcceptableName(out.choiceGraphic)) return false;
        // The first chunk 3 was the button image, so each further one in a row is a button. A
        // choice without any button is accepted.
        while (in.PeekU8(type) && type == CHUNK_CHOICE) {
            in.Take(1);
            if (!ParseButton(in, out)) return false;
        }
    }
    while (in.PeekU8(type) && type == CHUNK_SOUND) {
        in.Take(1);
        if (!ParseSound(in, out)) return false;
    }
    return ParseInput(in, out);
}

}  // namespace

std::string BuildSaveSlotFile(const SAVE_SLOT& slot)
{
    std::string out;
    if (slot.hasHeader) {
        // Zero filling supplies the padding after the name as well as the offset and size 0 of
        // unwritten blocks.
        out.assign(kSaveHeaderBytes, '\0');
        std::memcpy(out.data(), kHeaderName, kHeaderNameBytes);
        for (int block = 0; block < kSaveBlockCount; ++block) {
            const size_t at = kDirectoryAt + kDirectoryEntryBytes * static_cast<size_t>(block);
            if (!slot.hasBlock[block]) {
                PutU32At(out, at, kUnwrittenBlockId);
                continue;
            }
            const std::string bytes = BuildBlock(slot, block);
            PutU32At(out, at, static_cast<uint32_t>(block));
            // The offset is taken before the bytes are appended. With all blocks present, time
            // lies at 80 with 16 bytes, the thumbnail at 96 with 30000, and the title at 30096.
            PutU32At(out, at + 4, static_cast<uint32_t>(out.size()));
            PutU32At(out, at + 8, static_cast<uint32_t>(bytes.size()));
            out += bytes;
        }
        // After the last block the current length is where the body will start, so this must come
        // before BuildBody appends anything.
        PutU32At(out, kHeaderNameField, static_cast<uint32_t>(out.size()));
    }
    BuildBody(slot, out);
    return out;
}

bool ParseSaveSlotFile(const void* data, uint64_t size, SAVE_SLOT& out)
{
    // Resetting drops what an earlier parse left behind, which would otherwise count as
    // duplicates. After a failure the slot may be partly filled and must not be used.
    out = SAVE_SLOT();
    if (data == nullptr || size == 0 || size > kSaveFileMaxBytes) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);

    uint64_t bodyOffset = 0;
    if (HasHeaderName(bytes, size)) {
        if (size < kSaveHeaderBytes) return false;
        bodyOffset = GetU32(bytes + kHeaderNameField);
        // An offset equal to size passes here but leaves no bytes for the body's time, so
        // ParseBody then returns false.
        if (bodyOffset < kSaveHeaderBytes || bodyOffset > size) return false;
        if (!ParseBlocks(bytes, size, out)) return false;
    } else {
        // A bare body: the game's state without anything for the sheet.
        out.hasHeader = false;
        // The flags default to true, so without this a bare body would seem to have all five
        // blocks.
        for (bool& has : out.hasBlock) has = false;
    }
    Reader body(bytes, bodyOffset, size);
    return ParseBody(bytes, body, out);
}

bool ReadSaveBlockBytes(const std::string& file, int block, std::string& out)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
    DIRECTORY_ENTRY entry;
    // Only this block's directory entry is checked, so a block can be read even from a file whose
    // body does not parse. On false, out keeps its old contents.
    if (!LocateBlock(data, file.size(), block, entry)) return false;
    out.assign(file, entry.offset, entry.size);
    return true;
}

bool ReplaceSaveComment(std::string& file, const std::string& comment)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
    DIRECTORY_ENTRY entry;
    if (!LocateBlock(data, file.size(), SAVE_BLOCK_COMMENT, entry)) return false;
    // The existing entry's size is used, not kSaveCommentBytes. Replacing equal lengths moves
    // nothing, so the directory and the body offset stay valid without being rewritten.
    std::string block = CutAtCharBoundary(comment, entry.size);
    block.resize(entry.size, '\0');
    file.replace(entry.offset, entry.size, block);
    return true;
}

std::string CutAtCharBoundary(const std::string& text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size()) {
        // Walks from the start because a byte's role in a double-byte character depends on those
        // before it. With two double-byte characters and maxBytes 3, end becomes 2, the next step
        // would reach 4, and 2 bytes are kept.
        const size_t next = end + plat::CharSize(text.data(), end, text.size());
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace kuv
